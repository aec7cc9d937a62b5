// CVxFrameBatteryLabel: the power status turned into the label's text.
#include "framework/CVxFrameBatteryLabel.h"

#include "platform/System.h"

#include <string>

String CVxFrameBatteryLabel::TextFor(const PowerStatus& power) {
    std::u16string text;
    if (power.batteryPercent >= 0 && power.batteryPercent <= 100) {
        text = power.charging ? u"\u00A6" : u"\u00AC";
        for (char c : std::to_string(power.batteryPercent)) {
            text += static_cast<char16_t>(c);
        }
        text += u'%';
    } else {
        text = u"\u00AC??%";
    }
    return String(text.c_str());
}

void CVxFrameBatteryLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    Text().Assign(TextFor(System::Power()));
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}

CVxFrameBatteryLabel* CreateBatteryLabel(const ResourceRef* font, CVxFrame* parent) {
    return CreateTickingLabel<CVxFrameBatteryLabel>(font, parent);
}
