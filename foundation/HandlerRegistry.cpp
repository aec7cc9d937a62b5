// HandlerRegistry: a registry that outlives every static object that may still look into it.
#include "foundation/HandlerRegistry.h"

#include "foundation/SignalRegistry.h"

// Owns the registered handlers and looks them up by event. The registry is allocated once and
// never freed; the static Emptier deletes its handlers at exit, so later destructors can still
// call Instance.
HandlerRegistry& HandlerRegistry::Instance() {
    static HandlerRegistry* const registry = new HandlerRegistry;
    static const struct Emptier {
        ~Emptier() { registry->Items().DeleteAll(); }
    } emptier;
    return *registry;
}

void HandlerRegistry::RegisterHandler(Handler* handler) {
    Instance().Items().Add(handler);
}

void HandlerRegistry::RemoveHandler(Handler* handler) {
    // Links go first, while the handler is still alive, so no signal is left pointing to a deleted
    // one.
    for (Signal* signal : SignalRegistry::Instance()) {
        if (signal != nullptr) {
            signal->Disconnect(handler);
        }
    }
    PtrArray<Handler>& handlers = Instance().Items();
    handlers.RemoveAt(handlers.IndexOf(handler));
}

Handler* HandlerRegistry::FindApplicationHandler(const char16_t* event) {
    if (event[0] == u'\0') {
        return nullptr;
    }
    for (Handler* handler : Instance().Items()) {
        if (handler != nullptr && handler->Matches(u"Application", event)) {
            return handler;
        }
    }
    return nullptr;
}
