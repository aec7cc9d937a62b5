// CVxFrameClockLabel: the local time turned into the label's text.
#include "framework/CVxFrameClockLabel.h"

#include <cstdio>
#include <string>

SystemTime CVxFrameClockLabel::GetTime() {
    return System::LocalTime();
}

String CVxFrameClockLabel::TextFor(const SystemTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    std::u16string wide;
    for (const char* c = text; *c != '\0'; ++c) {
        wide += static_cast<char16_t>(*c);
    }
    return String(wide.c_str());
}

void CVxFrameClockLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    Text().Assign(TextFor(GetTime()));
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}

CVxFrameClockLabel* CreateClockLabel(const ResourceRef* font, CVxFrame* parent) {
    return CreateTickingLabel<CVxFrameClockLabel>(font, parent);
}
