// CVxFrameClockLabel: the local time turned into the label's text.
#include "framework/CVxFrameClockLabel.h"

// Formats the local time into the label's text just before each paint, and compares a freshly
// formatted time with the text held to tell whether the label is out of date.
SystemTime CVxFrameClockLabel::GetTime() {
    return System::LocalTime();
}

String CVxFrameClockLabel::TextFor(const SystemTime& time) {
    // Single digits are padded: 9:05:03 gives "09:05:03".
    return FormatAscii("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

void CVxFrameClockLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    JoinOutsideList();
    Text().Assign(TextFor(GetTime()));
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}

bool CVxFrameClockLabel::ShowsNewOutsideState() {
    return !HoldsText(TextFor(GetTime()));
}

CVxFrameClockLabel* CreateClockLabel(const ResourceRef* font, CVxFrame* parent) {
    return CreateTickingLabel<CVxFrameClockLabel>(font, parent);
}
