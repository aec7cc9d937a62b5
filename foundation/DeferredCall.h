// DeferredCall: work that a frame queues during a frame step, run by the application once the
// step is over: with a target, the target removes and deletes the object (one of its
// children); without one, the object is deleted.
//
// The queue is a plain pointer array of these records; the application runs it from the last
// record to the first and frees each.
#pragma once

#include "foundation/Object.h"
#include "foundation/PlainPtrArray.h"

struct DeferredCall {
    Object* m_target;
    Object* m_object;
};

// Appends the record; the queue owns it from then on.
void QueueDeferredCall(DeferredCall* call);
// The global queue, filled during a frame step and emptied after it.
PlainPtrArray<DeferredCall>& DeferredCalls();
