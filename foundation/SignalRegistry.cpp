// SignalRegistry: a registry that outlives every static object that may still look into it.
#include "foundation/SignalRegistry.h"

SignalRegistry& SignalRegistry::Instance() {
    static SignalRegistry* const registry = new SignalRegistry;
    static const struct Emptier {
        ~Emptier() { registry->DeleteAll(); }
    } emptier;
    return *registry;
}

void SignalRegistry::RegisterSignal(Signal* signal) {
    Instance().Add(signal);
}

Signal* SignalRegistry::FindSignal(const char16_t* source, const char16_t* event) {
    if (source[0] == u'\0' || event[0] == u'\0') {
        return nullptr;
    }
    for (Signal* signal : Instance()) {
        if (signal != nullptr && signal->Matches(source, event)) {
            return signal;
        }
    }
    return nullptr;
}
