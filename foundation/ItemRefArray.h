// ItemRefArray: a pointer array of ItemRef records. It owns the records, not the objects they
// refer to: removing an element or deleting them all leaves the objects alive.
//
// IndexOf compares the records themselves; IndexOfObject finds the record of an object.
#pragma once

#include "foundation/ItemRef.h"
#include "foundation/PtrArray.h"

template <typename T>
class ItemRefArray : public PtrArray<ItemRef<T>> {
public:
    // Appends a new reference to the object.
    void AddRef(T* object) { this->Add(new ItemRef<T>(object)); }

    // Index of the first record that refers to the object, -1 when there is none.
    int IndexOfObject(const T* object) const {
        int index = 0;
        for (const ItemRef<T>* ref : *this) {
            if (ref != nullptr && ref->Get() == object) {
                return index;
            }
            ++index;
        }
        return -1;
    }
};
