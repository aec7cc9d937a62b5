// Delegate: a small callable bound to a receiving object; a handler owns one and invokes it for
// every event that reaches it. A pointer array's sort order is a delegate too: it reads the
// array's left and right elements and answers through the array's greater flag.
#pragma once

#include "foundation/EventArgs.h"

class Delegate {
public:
    virtual void Invoke(const EventArgs& args) = 0;
    // Invokes with the global empty arguments.
    virtual void InvokeEmpty();

    virtual ~Delegate() = default;
};
