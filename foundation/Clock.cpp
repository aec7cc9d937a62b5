// Clock: the reading shared by every time source.
#include "foundation/Clock.h"

uint32_t Clock::GetNow(uint32_t& now) const {
    now = Now();
    return now;
}
