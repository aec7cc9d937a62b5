// Delegate: the operations every kind of delegate shares.
#include "foundation/Delegate.h"

void Delegate::InvokeEmpty() {
    Invoke(EventArgs::Empty());
}
