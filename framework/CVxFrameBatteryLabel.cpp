// CVxFrameBatteryLabel: the power status turned into the label's text.
#include "framework/CVxFrameBatteryLabel.h"

#include "platform/System.h"

// Turns a power reading into text that each paint stores and the outside-state check compares, so
// news is judged by what the label would show.
String CVxFrameBatteryLabel::TextFor(const PowerStatus& power) {
    // Any reading outside 0 to 100 gives one fixed text, whatever the charging flag says.
    if (power.batteryPercent < 0 || power.batteryPercent > 100) {
        return String(u"\u00AC??%");
    }
    String text(power.charging ? u"\u00A6" : u"\u00AC");
    text.Append(FormatAscii("%d%%", static_cast<int>(power.batteryPercent)));
    return text;
}

void CVxFrameBatteryLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    JoinOutsideList();
    Text().Assign(TextFor(System::Power()));
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}

bool CVxFrameBatteryLabel::ShowsNewOutsideState() {
    return !HoldsText(TextFor(System::Power()));
}

CVxFrameBatteryLabel* CreateBatteryLabel(const ResourceRef* font, CVxFrame* parent) {
    return CreateTickingLabel<CVxFrameBatteryLabel>(font, parent);
}
