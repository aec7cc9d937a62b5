// EventName: the (source, event) name pair of a signal or a handler, by which the few that must
// be found are looked up. A name given as null is absent and never matches; the empty text
// matches the empty text. Comparison is exact and case-sensitive.
#pragma once

#include <memory>

#include "foundation/String.h"

class EventName {
public:
    EventName(const char16_t* source, const char16_t* event);

    bool Matches(const char16_t* source, const char16_t* event) const;

private:
    std::unique_ptr<String> m_source;
    std::unique_ptr<String> m_event;
};
