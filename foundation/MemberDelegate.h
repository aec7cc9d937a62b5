// MemberDelegate: a target object and one of its member operations, called with the event's
// arguments; the usual way a screen receives its controls' events.
#pragma once

#include "foundation/Delegate.h"

template <typename T>
class MemberDelegate : public Delegate {
public:
    using Operation = void (T::*)(const EventArgs& args);

    MemberDelegate(T* target, Operation operation) : m_target(target), m_operation(operation) {}

    void Invoke(const EventArgs& args) override { (m_target->*m_operation)(args); }
    Delegate* Clone() const override { return new MemberDelegate(m_target, m_operation); }

private:
    T* m_target;
    Operation m_operation;
};
