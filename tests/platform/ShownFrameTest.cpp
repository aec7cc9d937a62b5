// The copy of the shown frame: the rectangle of what differs from it, over a run of frames that
// change in places, not at all, or in size.
#include "platform/ShownFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

struct Pixel {
    int x;
    int y;
};

// The pixels changed (each to a value it never had) and the rectangle the next Take gives.
struct Step {
    const char* what;
    std::vector<Pixel> changed;
    Rect expected;
};

TEST(ShownFrameTest, EachFrameGivesTheRectangleOfWhatDiffersFromTheLast) {
    auto frame = Surface::Create(240, 320);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            frame->SetPixel(x, y, static_cast<std::uint16_t>(x * 7 + y * 13));
        }
    }
    const Step steps[] = {
        {"the first frame is all new", {}, {0, 0, 240, 320}},
        {"the same frame again differs nowhere", {}, {}},
        {"one pixel", {{5, 7}}, {5, 7, 6, 8}},
        {"two pixels far apart, in opposite corners", {{0, 319}, {239, 0}}, {0, 0, 240, 320}},
        {"a pixel at the right edge and one at the bottom",
         {{239, 100}, {50, 319}},
         {50, 100, 240, 320}},
        {"pixels on one row", {{30, 12}, {90, 12}, {60, 12}}, {30, 12, 91, 13}},
        {"the left edge found on a later row", {{100, 40}, {101, 41}, {20, 42}}, {20, 40, 102, 43}},
        {"nothing changed after a change", {}, {}},
    };
    ShownFrame shown;
    std::uint16_t fresh = 0xFFFF;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Pixel& p : step.changed) {
            frame->SetPixel(p.x, p.y, fresh--);
        }
        EXPECT_EQ(step.expected, shown.Take(*frame));
        EXPECT_TRUE(shown.Take(*frame).IsEmpty()) << "the copy holds the frame now";
    }
}

TEST(ShownFrameTest, AfterForgetOrAtAnotherSizeTheFrameIsAllNew) {
    auto small = Surface::Create(4, 3);
    auto large = Surface::Create(5, 3);
    ShownFrame shown;
    EXPECT_EQ((Rect{0, 0, 4, 3}), shown.Take(*small));
    EXPECT_EQ((Rect{0, 0, 5, 3}), shown.Take(*large));
    EXPECT_EQ((Rect{0, 0, 4, 3}), shown.Take(*small));
    shown.Forget();
    EXPECT_EQ((Rect{0, 0, 4, 3}), shown.Take(*small));
    EXPECT_TRUE(shown.Take(*small).IsEmpty());
}

} // namespace
