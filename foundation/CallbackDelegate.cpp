// CallbackDelegate: calls its function with its object.
#include "foundation/CallbackDelegate.h"

void CallbackDelegate::Invoke(const EventArgs& args) {
    m_function(m_object, args);
}

Delegate* CallbackDelegate::Clone() const {
    return new CallbackDelegate(m_function, m_object);
}
