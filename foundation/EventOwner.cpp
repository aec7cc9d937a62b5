// EventOwner: creation and teardown of an owner's signals and handlers.
//
// Teardown looks each record up in its registry rather than deleting it outright: after the
// registries have been emptied at exit the records are gone already, and nothing is deleted
// twice.
#include "foundation/EventOwner.h"

#include "foundation/HandlerRegistry.h"
#include "foundation/SignalRegistry.h"

EventOwner::~EventOwner() {
    SignalRegistry& signals = SignalRegistry::Instance();
    for (int i = m_createdSignals.Count() - 1; i >= 0; --i) {
        signals.RemoveAt(signals.IndexOf(m_createdSignals.GetAt(i)->Get()));
    }
    for (int i = m_createdHandlers.Count() - 1; i >= 0; --i) {
        HandlerRegistry::RemoveHandler(m_createdHandlers.GetAt(i)->Get());
    }
}

Signal* EventOwner::CreateSignal(const char16_t* source, const char16_t* event) {
    Signal* signal = new Signal(source, event);
    SignalRegistry::RegisterSignal(signal);
    m_createdSignals.AddRef(signal);
    return signal;
}

Handler* EventOwner::CreateHandler(const char16_t* source, const char16_t* event,
                                   Delegate* delegate) {
    Handler* handler = new Handler(source, event, delegate);
    HandlerRegistry::RegisterHandler(handler);
    m_createdHandlers.AddRef(handler);
    return handler;
}
