// EventArgs: the one empty record that FireEmpty and InvokeEmpty deliver.
#include "foundation/EventArgs.h"

const EventArgs& EventArgs::Empty() {
    static const EventArgs empty;
    return empty;
}

void EventArgs::Set(int32_t value, intptr_t data, void* sender, intptr_t data2) {
    m_value = value;
    m_data = data;
    m_sender = sender;
    m_data2 = data2;
}

bool EventArgs::Matches(const void* sender, int32_t value) const {
    return m_sender == sender && m_value == value;
}
