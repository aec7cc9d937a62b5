// CVxFrameClockLabel: the local time as "hh:mm:ss", read afresh on every paint.
#pragma once

#include "framework/CVxFrameLabel.h"
#include "platform/System.h"

class CVxFrameClockLabel : public CVxFrameLabel {
public:
    using CVxFrameLabel::CVxFrameLabel;

    virtual SystemTime GetTime();

    // "%02d:%02d:%02d" of the hour, minute and second.
    static String TextFor(const SystemTime& time);

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    bool ShowsNewOutsideState() override;
};

CVxFrameClockLabel* CreateClockLabel(const ResourceRef* font, CVxFrame* parent);
