// EventArgs: what a fired event hands to every handler: a value, two data words (numbers or
// pointers) and the object that fired.
#pragma once

#include <cstdint>

class EventArgs {
public:
    EventArgs() = default;
    EventArgs(int32_t value, intptr_t data, void* sender, intptr_t data2)
        : m_value(value), m_data(data), m_data2(data2), m_sender(sender) {}
    virtual ~EventArgs() = default;

    // All fields 0 and no sender; lives for the whole run.
    static const EventArgs& Empty();

    // The arguments in the order Fire takes them.
    virtual void Set(int32_t value, intptr_t data, void* sender, intptr_t data2);
    virtual bool Matches(const void* sender, int32_t value) const;

    int32_t Value() const { return m_value; }
    intptr_t Data() const { return m_data; }
    intptr_t Data2() const { return m_data2; }
    void* Sender() const { return m_sender; }

private:
    int32_t m_value = 0;
    intptr_t m_data = 0;
    intptr_t m_data2 = 0;
    void* m_sender = nullptr;
};
