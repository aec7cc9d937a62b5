// PointsPopup: the last change of the Scramble score, shown for a moment in the control
// panel's top-left corner on light green for a gain and light red for a loss; it then fades
// and hides itself.
//
// The frame's opacity value is the countdown: every show sets it to 2550 and every paint takes
// a tenth of it away, so the popup stays opaque while the value is above 255 (the label draws
// any value above 255 as 255), fades over the next paints and hides once it falls below 25,
// during its 47th paint. The fade follows the rate at which the screen repaints; as each paint
// takes the countdown on, each notes a change, so that no repaint of the screen is left out
// while the popup shows.
#pragma once

#include "framework/CVxFrameLabel.h"

class PointsPopup : public CVxFrameLabel {
public:
    static constexpr int kFadeStart = 2550;
    static constexpr int kHideBelow = 25;
    static constexpr uint32_t kGainColour = 0x64FF64;
    static constexpr uint32_t kLossColour = 0x6464FF;

    explicit PointsPopup(const CVxFrameLabelParams& params);

    // The popup as the control panel makes it: "0" centred in the game skin's digit font on
    // yellow, ticking, added to the parent hidden.
    static PointsPopup* Create(CVxFrame* parent);
    // The digits of |delta| on the gain or loss colour, the fade started again.
    void ShowPoints(int delta);

    int OnVisibleChange(bool visible) override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
};
