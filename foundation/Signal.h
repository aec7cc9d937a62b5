// Signal: an event source named by a (source, event) pair. Firing it hands one EventArgs to the
// delegate of every linked handler, in link order, one call per link.
//
// A dispatch walks the links by index up to the count it found when it began. A one-shot handler
// disconnects itself as the last link; should a handler remove links that are still to come, the
// dispatch stops at the end of what remains instead of running off it.
#pragma once

#include <cstdint>

#include "foundation/EventArgs.h"
#include "foundation/EventName.h"
#include "foundation/PtrArray.h"
#include "foundation/SignalLink.h"

class Handler;

class Signal {
public:
    // Copies the names; a null name stays absent and never matches.
    Signal(const char16_t* source, const char16_t* event);
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Deletes the links; the linked handlers stay.
    virtual ~Signal();

    // True only when both names exist and equal the texts exactly.
    virtual bool Matches(const char16_t* source, const char16_t* event) const;
    virtual void Dispatch(const EventArgs& args);
    // Dispatches the arguments in this order, the way controls fire: Fire(0, 0, control, 0).
    virtual void Fire(int32_t value, intptr_t data, void* sender, intptr_t data2);
    // Dispatches the global empty arguments.
    virtual void FireEmpty();

    // Appends a link; the same handler may be linked more than once.
    void Connect(Handler* handler);
    // Deletes every link of this signal to the handler.
    void Disconnect(Handler* handler);
    int LinkCount() const { return m_links.Count(); }

private:
    PtrArray<SignalLink> m_links;
    EventName m_name;
};
