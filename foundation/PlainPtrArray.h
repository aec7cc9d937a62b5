// PlainPtrArray: a pointer array of plain records (no destructor to run), freed as they are
// removed: the deferred-call queue, glyph rectangles, per-character positions.
#pragma once

#include <type_traits>

#include "foundation/PtrArray.h"

template <typename T>
class PlainPtrArray : public PtrArray<T> {
    static_assert(std::is_trivially_destructible_v<T>,
                  "a plain pointer array frees its records without running a destructor");
};
