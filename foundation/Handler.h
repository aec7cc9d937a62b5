// Handler: a receiver of events, named by a (source, event) pair, that owns the delegate it
// invokes. Remove it with HandlerRegistry::RemoveHandler, which first deletes every link to it.
#pragma once

#include <memory>

#include "foundation/Delegate.h"
#include "foundation/EventName.h"

class Handler {
public:
    // Copies the names (a null name stays absent) and takes ownership of the delegate.
    Handler(const char16_t* source, const char16_t* event, Delegate* delegate);
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
    virtual ~Handler();

    // True only when both names exist and equal the texts exactly.
    virtual bool Matches(const char16_t* source, const char16_t* event) const;

    Delegate* GetDelegate() const { return m_delegate.get(); }

private:
    std::unique_ptr<Delegate> m_delegate;
    EventName m_name;
};
