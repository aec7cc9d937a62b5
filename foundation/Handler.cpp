// Handler: a named owner of one delegate.
#include "foundation/Handler.h"

Handler::Handler(const char16_t* source, const char16_t* event, Delegate* delegate)
    : m_delegate(delegate), m_name(source, event) {}

Handler::~Handler() = default;

bool Handler::Matches(const char16_t* source, const char16_t* event) const {
    return m_name.Matches(source, event);
}
