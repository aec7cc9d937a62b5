// The wording of a failed write that no other case tells apart: the host's text is that of the
// error given, whatever errno holds by the time the player is told.
#include "game/WriteFailure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(WriteFailure, AnyOtherErrorIsToldInTheHostsTextOfIt) {
    const struct {
        int error;
        const char* told;
    } cases[] = {
        {EIO, "its folder cannot be written (Input/output error)"},
        {EMLINK, "its folder cannot be written (Too many links)"},
    };
    for (const auto& c : cases) {
        errno = ENOSPC;
        EXPECT_EQ(WriteFailure(c.error), c.told);
        errno = 0;
        EXPECT_EQ(WriteFailure(c.error), c.told);
    }
}

} // namespace
