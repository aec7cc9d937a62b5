// CallbackDelegate: a plain function and the object it is called with, usually a one-line stub
// that calls one virtual operation of the object.
#pragma once

#include "foundation/Delegate.h"

class CallbackDelegate : public Delegate {
public:
    using Function = void (*)(void* object, const EventArgs& args);

    CallbackDelegate(Function function, void* object) : m_function(function), m_object(object) {}

    void Invoke(const EventArgs& args) override;
    Delegate* Clone() const override;

private:
    Function m_function;
    void* m_object;
};
