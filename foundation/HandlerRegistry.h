// HandlerRegistry: the global list of every registered handler, which it owns, with the removal
// that unlinks a handler from every signal and the lookup of the application's handlers.
//
// Like the signal registry it is emptied at exit but never destroyed, so event owners destroyed
// after it find it empty.
#pragma once

#include "foundation/Handler.h"
#include "foundation/PtrList.h"

class HandlerRegistry : public PtrList<Handler> {
public:
    static HandlerRegistry& Instance();

    // The registry takes ownership.
    static void RegisterHandler(Handler* handler);
    // Deletes every link to the handler in every registered signal; then, when the handler is
    // registered, deletes it. One that is not registered is left alone.
    static void RemoveHandler(Handler* handler);
    // The first handler registered as ("Application", event); null for an empty event name.
    // The name may not be null.
    static Handler* FindApplicationHandler(const char16_t* event);

private:
    HandlerRegistry() = default;
};
