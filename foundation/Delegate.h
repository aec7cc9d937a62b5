// Delegate: a small callable bound to a receiving object; a handler owns one and invokes it for
// every event that reaches it. A pointer array's sort order is a delegate too: it reads the
// array's left and right elements and answers through the array's greater flag.
#pragma once

#include <cstdint>

#include "foundation/EventArgs.h"

class Delegate {
public:
    virtual void Invoke(const EventArgs& args) = 0;
    // Invokes with the arguments in this order, the way controls fire: Fire(0, 0, control, 0).
    virtual void Fire(int32_t value, intptr_t data, void* sender, intptr_t data2);
    // Invokes with the global empty arguments.
    virtual void InvokeEmpty();
    // A new delegate of the same kind bound to the same receiver; the caller owns it.
    virtual Delegate* Clone() const = 0;

    virtual ~Delegate() = default;
};
