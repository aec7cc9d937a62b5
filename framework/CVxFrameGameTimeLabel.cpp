// CVxFrameGameTimeLabel: the elapsed milliseconds split into a time of day.
#include "framework/CVxFrameGameTimeLabel.h"

#include "foundation/GameClock.h"
#include "framework/CVxFrameClockLabel.h"

// Shows the game clock's elapsed milliseconds as a time of day, in the clock label's format, set
// just before each paint.
SystemTime CVxFrameGameTimeLabel::GetTime() {
    return TimeFor(GameClock::Instance().Elapsed());
}

// 90061001 ms gives day 1, hour 1, minute 1, second 1 and millisecond 1. The label's text leaves
// out the day, so it reads "01:01:01" and starts again from zero every 24 hours.
SystemTime CVxFrameGameTimeLabel::TimeFor(uint32_t ms) {
    SystemTime t;
    t.millisecond = static_cast<uint16_t>(ms % 1000);
    t.day = static_cast<uint16_t>(ms / 86400000);
    t.hour = static_cast<uint16_t>((ms / 3600000) % 24);
    t.minute = static_cast<uint16_t>((ms / 60000) % 60);
    t.second = static_cast<uint16_t>((ms / 1000) % 60);
    return t;
}

void CVxFrameGameTimeLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    JoinOutsideList();
    Text().Assign(CVxFrameClockLabel::TextFor(GetTime()));
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}

bool CVxFrameGameTimeLabel::ShowsNewOutsideState() {
    return !HoldsText(CVxFrameClockLabel::TextFor(GetTime()));
}

CVxFrameGameTimeLabel* CreateGameTimeLabel(const ResourceRef* font, CVxFrame* parent) {
    return CreateTickingLabel<CVxFrameGameTimeLabel>(font, parent);
}
