// SignalLink: one connection from a signal to a handler. The signal owns its links; a link
// does not own its handler.
#pragma once

#include "foundation/Object.h"

class Handler;

class SignalLink : public Object {
public:
    explicit SignalLink(Handler* handler) : m_handler(handler) {}

    Handler* GetHandler() const { return m_handler; }

private:
    Handler* m_handler;
};
