// Signal: links to handlers and their dispatch.
#include "foundation/Signal.h"

#include "foundation/Handler.h"

Signal::Signal(const char16_t* source, const char16_t* event) : m_name(source, event) {}

Signal::~Signal() = default;

bool Signal::Matches(const char16_t* source, const char16_t* event) const {
    return m_name.Matches(source, event);
}

void Signal::Dispatch(const EventArgs& args) {
    // The count is taken once, so a link that a handler connects during this dispatch waits for
    // the next one.
    const int count = m_links.Count();
    for (int i = 0; i < count; ++i) {
        SignalLink* link = m_links.GetAt(i);
        if (link == nullptr) {
            // A handler disconnected links while this dispatch ran.
            break;
        }
        // The handler may disconnect itself here, which deletes the link, so the link must not be
        // used after this call.
        link->GetHandler()->GetDelegate()->Invoke(args);
    }
}

void Signal::Fire(int32_t value, intptr_t data, void* sender, intptr_t data2) {
    const EventArgs args(value, data, sender, data2);
    Dispatch(args);
}

void Signal::FireEmpty() {
    Dispatch(EventArgs::Empty());
}

void Signal::Connect(Handler* handler) {
    m_links.Add(new SignalLink(handler));
}

void Signal::Disconnect(Handler* handler) {
    // Backwards, because RemoveAt shifts later links down: removing index 2 leaves 1 and 0, still
    // to be visited, where they were.
    for (int i = m_links.Count() - 1; i >= 0; --i) {
        if (m_links.GetAt(i)->GetHandler() == handler) {
            m_links.RemoveAt(i);
        }
    }
}
