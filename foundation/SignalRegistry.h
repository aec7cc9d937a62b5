// SignalRegistry: the global array of every registered signal, which it owns, and the lookup of
// a signal by its (source, event) name.
//
// At exit the registry is emptied, deleting every signal still registered, but never destroyed:
// an event owner destroyed later (a global built before it) finds it empty and deletes only its
// own references.
#pragma once

#include "foundation/PtrArray.h"
#include "foundation/Signal.h"

class SignalRegistry : public PtrArray<Signal> {
public:
    static SignalRegistry& Instance();

    // For signals built without EventOwner::CreateSignal; the registry takes ownership.
    static void RegisterSignal(Signal* signal);
    // The first signal registered under exactly this pair; null when either name is empty.
    // Neither name may be null.
    static Signal* FindSignal(const char16_t* source, const char16_t* event);

private:
    SignalRegistry() = default;
};
