// The stylus record the application keeps for each event, and the stylus auto-repeat timing.
#include "media/StylusState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CVxFrame* Frame(int n) {
    return reinterpret_cast<CVxFrame*>(static_cast<std::uintptr_t>(n * 16));
}

TEST(StylusStateTest, StartsHandledWithNothingPressed) {
    StylusState s;
    // The record starts out handled; a down or a move clears the flag.
    EXPECT_TRUE(s.Handled());
    EXPECT_FALSE(s.Pressed());
    EXPECT_FALSE(s.IsDown() || s.IsUp() || s.IsMove() || s.IsSecondTap());
    EXPECT_EQ(nullptr, s.Capture());
}

TEST(StylusStateTest, DownMoveUpRecordThePositions) {
    StylusState s;
    s.RecordDown(10, 20);
    EXPECT_TRUE(s.IsDown());
    EXPECT_TRUE(s.Pressed());
    EXPECT_FALSE(s.Handled());
    // A down sets all four positions to the same point, so the deltas start at 0. Only the first
    // pair spells out its type; the others take it from there.
    for (auto [x, y] : {std::pair{s.CurrentX(), s.CurrentY()},
                        {s.LastX(), s.LastY()},
                        {s.PreviousX(), s.PreviousY()},
                        {s.DownX(), s.DownY()}}) {
        EXPECT_EQ(10, x);
        EXPECT_EQ(20, y);
    }
    EXPECT_EQ(0, s.DeltaX());

    // Marks the down as handled so that the later check proves the move clears the flag again.
    s.SetHandled(true);
    EXPECT_TRUE(s.RecordMove(13, 16));
    EXPECT_TRUE(s.IsMove());
    EXPECT_FALSE(s.IsDown());
    EXPECT_FALSE(s.Handled());
    // The deltas run from the down at 10,20 to the move at 13,16: 13 - 10 = 3 and 16 - 20 = -4.
    EXPECT_EQ(3, s.DeltaX());
    EXPECT_EQ(-4, s.DeltaY());
    EXPECT_EQ(13, s.CurrentX());
    EXPECT_EQ(10, s.DownX());

    s.RecordUp(15, 18);
    EXPECT_TRUE(s.IsUp());
    EXPECT_FALSE(s.Pressed());
    // An up changes the last and previous positions but not the current one, which stays at the
    // move's 13.
    EXPECT_EQ(15, s.LastX());
    EXPECT_EQ(18, s.PreviousY());
    EXPECT_EQ(13, s.CurrentX()) << "the current position keeps the last move";

    // With the stylus up a move is refused: it returns false and leaves both the event kind and
    // the current position as they were.
    EXPECT_FALSE(s.RecordMove(30, 30));
    EXPECT_TRUE(s.IsUp());
    EXPECT_EQ(13, s.CurrentX());
}

TEST(StylusStateTest, EachMoveIsMeasuredFromTheOneBefore) {
    StylusState s;
    s.RecordDown(10, 20);
    // The second move gives 20 - 13 = 7 and 10 - 16 = -6, measured from the first move and not
    // from the down. Repeating a position is still accepted as a move, with deltas of 0.
    const struct {
        int x, y;
        int deltaX, deltaY;
    } moves[] = {
        {13, 16, 3, -4},
        {20, 10, 7, -6},
        {20, 10, 0, 0},
        {5, 30, -15, 20},
    };
    for (const auto& move : moves) {
        ASSERT_TRUE(s.RecordMove(move.x, move.y));
        EXPECT_EQ(move.deltaX, s.DeltaX()) << "to " << move.x << "," << move.y;
        EXPECT_EQ(move.deltaY, s.DeltaY()) << "to " << move.x << "," << move.y;
        EXPECT_EQ(10, s.DownX()) << "the down position stays";
    }
}

// Plays the part of a control that asks for a repeat on each down, and returns the frames, counted
// from 1, on which a repeat fell due.
std::vector<int> RepeatFrames(int interval, int frames) {
    StylusState s;
    s.RecordDown(5, 5);
    s.RequestRepeat(Frame(1), interval);
    std::vector<int> due;
    for (int frame = 1; frame <= frames; ++frame) {
        s.StepRepeat();
        if (s.RepeatDue()) {
            due.push_back(frame);
            // The flag has to be cleared by the caller, or the next frame would report the same
            // repeat again.
            s.ClearRepeatDue();
            // The frame step re-delivers the down, which the control answers by asking again.
            s.RecordDown(s.CurrentX(), s.CurrentY());
            // Asking again with the same frame keeps the repeat going at the short interval. A
            // different frame would bring back the long first wait.
            s.RequestRepeat(Frame(1), interval);
        }
    }
    return due;
}

TEST(StylusStateTest, RepeatsCome21FramesAfterTheRequestThenEveryIntervalPlusOne) {
    struct Case {
        const char* name;
        int interval;
        std::vector<int> due;
    };
    // The first wait is a period of 20, due on frame 21. After that an interval of 2 fires every 3
    // frames, and an interval of 10 fires 11 frames later, on frame 32, the last one run.
    const Case cases[] = {{"on-screen keyboard", 2, {21, 24, 27, 30}},
                          {"image view arrows", 10, {21, 32}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.due, RepeatFrames(c.interval, 32)) << c.name;
    }
}

TEST(StylusStateTest, UpEndsTheRepeatAndANewControlStartsAfresh) {
    StylusState s;
    s.RecordDown(1, 1);
    s.RequestRepeat(Frame(1), 2);
    // Fifteen steps stay short of the first repeat at 21 but leave a partly used count, which the
    // request from another frame must reset to 0.
    for (int i = 0; i < 15; ++i) {
        s.StepRepeat();
    }
    s.RequestRepeat(Frame(2), 10);
    EXPECT_EQ(Frame(2), s.Repeater());
    EXPECT_EQ(0, s.RepeatCount());
    EXPECT_EQ(20, s.RepeatPeriod());
    EXPECT_EQ(10, s.RepeatInterval());
    s.RecordUp(1, 1);
    EXPECT_FALSE(s.RepeatEnabled());
    EXPECT_EQ(nullptr, s.Repeater());
    // Forty steps are well past the 21 that a live repeat would need, so a repeat surviving the up
    // would show here.
    for (int i = 0; i < 40; ++i) {
        s.StepRepeat();
    }
    EXPECT_FALSE(s.RepeatDue());
    EXPECT_EQ(0, s.RepeatCount());
}

TEST(StylusStateTest, ARepeatBelongsToThePressThatAskedForIt) {
    StylusState s;
    s.RecordDown(1, 1);
    s.RecordUp(1, 1);
    s.RequestRepeat(Frame(1), 2);
    EXPECT_FALSE(s.RepeatEnabled()) << "a request made after the up, from a click, is ignored";
    EXPECT_EQ(nullptr, s.Repeater());

    // A new press is needed first, because the request made after the up was ignored.
    s.RecordDown(1, 1);
    s.RequestRepeat(Frame(1), 2);
    s.ClearRepeatRequest();
    EXPECT_EQ(Frame(1), s.Repeater()) << "withdrawing keeps the repeater and its timing";
    // Unlike withdrawing the request, cancelling also forgets the repeater, so a later request has
    // no timing to continue.
    s.CancelRepeat();
    EXPECT_FALSE(s.RepeatEnabled());
    EXPECT_EQ(nullptr, s.Repeater());
    EXPECT_FALSE(s.RepeatDue());
}

TEST(StylusStateTest, CaptureAndActiveTextAreKeptUntilReleased) {
    StylusState s;
    s.SetCapture(Frame(3));
    s.SetActiveText(Frame(4));
    // The up ends the press but clears neither pointer. Releasing the capture afterwards leaves
    // the active text in place.
    s.RecordUp(0, 0);
    EXPECT_EQ(Frame(3), s.Capture()) << "the application releases the capture after the up";
    s.ReleaseCapture();
    EXPECT_EQ(nullptr, s.Capture());
    EXPECT_EQ(Frame(4), s.ActiveText());
}

} // namespace
