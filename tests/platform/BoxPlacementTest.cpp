// Where the box program puts the game window's box along each side of the screen: centred on
// the window, moved in to lie on the screen, and at the screen's corner where it is larger.
#include "platform/box/BoxPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxPlacementTest, TheBoxIsCentredOnItsWindowAndKeptOnTheScreen) {
    const struct {
        const char* name;
        int ownerStart, ownerLength, boxLength, screenLength;
        int expected;
    } cases[] = {
        {"centred where it fits", 100, 240, 100, 1024, 170},
        {"centred on a window smaller than it", 400, 240, 300, 1024, 370},
        {"the whole screen long", 0, 1024, 1024, 1024, 0},
        {"moved in from past the far edge", 900, 240, 200, 1024, 824},
        {"moved in from before the near edge", -200, 240, 100, 1024, 0},
        {"larger than the screen, its window at the near edge", 0, 240, 1100, 1024, 0},
        {"larger than the screen, its window at the far edge", 900, 240, 1100, 1024, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoxPlacement::Along(c.ownerStart, c.ownerLength, c.boxLength, c.screenLength),
                  c.expected)
            << c.name;
    }
}

} // namespace
