// PtrList: a polymorphic holder of one owning pointer array, so a list of lists can delete each
// one through a base pointer (the lines of a text layout, the handler registry).
#pragma once

#include "foundation/PtrArray.h"

template <typename T>
class PtrList {
public:
    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    virtual ~PtrList() = default;

    PtrArray<T>& Items() { return m_items; }
    const PtrArray<T>& Items() const { return m_items; }

private:
    PtrArray<T> m_items;
};
