// DeferredCall: the global queue of deferred calls.
#include "foundation/DeferredCall.h"

void QueueDeferredCall(DeferredCall* call) {
    DeferredCalls().Add(call);
}

PlainPtrArray<DeferredCall>& DeferredCalls() {
    static PlainPtrArray<DeferredCall> queue;
    return queue;
}
