// Delegate: the operations every kind of delegate shares.
#include "foundation/Delegate.h"

void Delegate::Fire(int32_t value, intptr_t data, void* sender, intptr_t data2) {
    const EventArgs args(value, data, sender, data2);
    Invoke(args);
}

void Delegate::InvokeEmpty() {
    Invoke(EventArgs::Empty());
}
