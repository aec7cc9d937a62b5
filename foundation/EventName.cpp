// EventName: copies of the two names, either of which may be absent.
#include "foundation/EventName.h"

namespace {

std::unique_ptr<String> CopyName(const char16_t* name) {
    return name == nullptr ? nullptr : std::make_unique<String>(name);
}

bool NameIs(const std::unique_ptr<String>& name, const char16_t* text) {
    return name != nullptr && text != nullptr && name->Equals(text);
}

} // namespace

EventName::EventName(const char16_t* source, const char16_t* event)
    : m_source(CopyName(source)), m_event(CopyName(event)) {}

bool EventName::Matches(const char16_t* source, const char16_t* event) const {
    return NameIs(m_source, source) && NameIs(m_event, event);
}
