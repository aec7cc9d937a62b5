// CVxFrameBatteryLabel: the battery's charge, read afresh on every paint: "¦57%" while
// charging, "¬57%" otherwise, and "¬??%" when the system gives no percentage (no battery).
// The two symbols are glyphs of the theme's white font.
#pragma once

#include "framework/CVxFrameLabel.h"

struct PowerStatus;

class CVxFrameBatteryLabel : public CVxFrameLabel {
public:
    using CVxFrameLabel::CVxFrameLabel;

    static String TextFor(const PowerStatus& power);

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    bool ShowsNewOutsideState() override;
};

CVxFrameBatteryLabel* CreateBatteryLabel(const ResourceRef* font, CVxFrame* parent);
