// PtrArray: the program's one container, a growable array of element pointers that owns its
// elements and deletes each one when it is removed or when the array goes.
//
// Capacity starts at 8 and doubles; it never shrinks. The cursor is the index of the element
// last reached through GetAt or SetAt (-1 for none) and follows removals, so a walk that removes
// the element under the cursor stays on the element after it.
//
// Sort is a Shell sort with the gaps 3 and then 1. It is not stable, and the order it gives equal
// elements is part of what callers see (stored lists come back in that order), so it must stay
// exactly this sort.
#pragma once

#include "foundation/Delegate.h"

template <typename T>
class PtrArray {
public:
    PtrArray() : m_items(new T*[kInitialCapacity]()) {}
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    virtual ~PtrArray() {
        DeleteAll();
        delete[] m_items;
    }

    // Index of the first element with exactly this pointer, -1 when absent.
    virtual int IndexOf(const T* element) const;

    // Null is stored like any other element.
    void Add(T* element);
    // Null, and the cursor unchanged, for an index outside the array.
    T* GetAt(int index);
    // Stores without deleting what was there; does nothing outside the array.
    void SetAt(int index, T* element);
    // Deletes the element and closes the gap; does nothing outside the array.
    void RemoveAt(int index);
    // Moves an element already in the array to the index, the others keeping their order.
    bool Move(T* element, int index);
    // Deletes every element, last first; the capacity is kept.
    void DeleteAll();
    // Does nothing without a comparator.
    void Sort();

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    int Cursor() const { return m_cursor; }
    int LastAdded() const { return m_lastAdded; }

    // Not owned. While Sort runs the comparator is invoked with no arguments; it compares Left()
    // with Right() and calls SetGreater(true) when Left() must come after Right().
    void SetComparator(Delegate* comparator) { m_comparator = comparator; }
    Delegate* Comparator() const { return m_comparator; }
    T* Left() const { return m_left; }
    T* Right() const { return m_right; }
    void SetGreater(bool greater) { m_greater = greater; }

    // Walks the elements without moving the cursor.
    T* const* begin() const { return m_items; }
    T* const* end() const { return m_items + m_count; }

private:
    static constexpr int kInitialCapacity = 8;

    // Slots from m_count to m_capacity - 1 are null.
    T** m_items;
    int m_count = 0;
    // Sort's scratch: the comparator reads m_left and m_right and writes m_greater.
    T* m_left = nullptr;
    T* m_right = nullptr;
    T* m_moving = nullptr;
    bool m_greater = false;
    int m_cursor = -1;
    int m_lastAdded = -1;
    int m_capacity = kInitialCapacity;
    Delegate* m_comparator = nullptr;
};

template <typename T>
int PtrArray<T>::IndexOf(const T* element) const {
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i] == element) {
            return i;
        }
    }
    return -1;
}

template <typename T>
void PtrArray<T>::Add(T* element) {
    if (m_count == m_capacity) {
        T** grown = new T*[2 * m_capacity]();
        for (int i = 0; i < m_count; ++i) {
            grown[i] = m_items[i];
        }
        delete[] m_items;
        m_items = grown;
        m_capacity *= 2;
    }
    m_items[m_count] = element;
    m_lastAdded = m_count;
    ++m_count;
}

template <typename T>
T* PtrArray<T>::GetAt(int index) {
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    m_cursor = index;
    return m_items[index];
}

template <typename T>
void PtrArray<T>::SetAt(int index, T* element) {
    if (index < 0 || index >= m_count) {
        return;
    }
    m_cursor = index;
    m_items[index] = element;
}

template <typename T>
void PtrArray<T>::RemoveAt(int index) {
    if (index < 0 || index >= m_count) {
        return;
    }
    // Out of the array before it is deleted, so its destructor never finds itself here.
    T* element = m_items[index];
    if (m_cursor >= index) {
        --m_cursor;
    }
    for (int i = index; i < m_count - 1; ++i) {
        m_items[i] = m_items[i + 1];
    }
    --m_count;
    m_items[m_count] = nullptr;
    delete element;
}

template <typename T>
bool PtrArray<T>::Move(T* element, int index) {
    if (index < 0 || index > m_count - 1) {
        return false;
    }
    const int from = IndexOf(element);
    if (from < 0) {
        return false;
    }
    for (int i = from; i < m_count - 1; ++i) {
        m_items[i] = m_items[i + 1];
    }
    for (int i = m_count - 1; i > index; --i) {
        m_items[i] = m_items[i - 1];
    }
    m_items[index] = element;
    return true;
}

template <typename T>
void PtrArray<T>::DeleteAll() {
    while (m_count > 0) {
        T* element = m_items[m_count - 1];
        if (m_cursor >= m_count - 1) {
            --m_cursor;
        }
        --m_count;
        m_items[m_count] = nullptr;
        delete element;
    }
}

template <typename T>
void PtrArray<T>::Sort() {
    if (m_comparator == nullptr) {
        return;
    }
    for (int gap = 3; gap > 0; gap /= 2) {
        for (int i = 0; i < m_count; ++i) {
            m_moving = m_items[i];
            int j = i;
            while (j >= gap) {
                m_left = m_items[j - gap];
                m_right = m_moving;
                m_greater = false;
                m_comparator->InvokeEmpty();
                if (!m_greater) {
                    break;
                }
                SetAt(j, m_left);
                j -= gap;
            }
            // Through SetAt, so the cursor ends at the index of the last store.
            SetAt(j, m_moving);
        }
    }
}
