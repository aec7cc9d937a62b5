// EventOwner: the base of everything that creates signals and handlers (frames, the radio group,
// the game board). It remembers what it created and, when it is destroyed, deletes those signals
// and handlers and every link to its handlers from other owners' signals.
#pragma once

#include "foundation/Delegate.h"
#include "foundation/Handler.h"
#include "foundation/ItemRefArray.h"
#include "foundation/Object.h"
#include "foundation/Signal.h"
#include "foundation/String.h"

class EventOwner : public Object {
public:
    EventOwner() = default;
    EventOwner(const EventOwner&) = delete;
    EventOwner& operator=(const EventOwner&) = delete;
    ~EventOwner() override;

    // A new signal with copies of the names, registered and recorded as this owner's.
    Signal* CreateSignal(const char16_t* source, const char16_t* event);
    // A new handler that takes ownership of the delegate, registered and recorded as this owner's.
    Handler* CreateHandler(const char16_t* source, const char16_t* event, Delegate* delegate);

private:
    ItemRefArray<Signal> m_createdSignals;
    ItemRefArray<Handler> m_createdHandlers;
    // Created empty and never set.
    String m_name;
};
