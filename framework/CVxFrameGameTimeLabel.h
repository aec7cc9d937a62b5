// CVxFrameGameTimeLabel: the game clock's elapsed play time as "hh:mm:ss". Whole days are not
// shown: 25 hours of play read 01:00:00.
#pragma once

#include "framework/CVxFrameLabel.h"
#include "platform/System.h"

class CVxFrameGameTimeLabel : public CVxFrameLabel {
public:
    using CVxFrameLabel::CVxFrameLabel;

    // Year and month 0, the day counting whole days of play.
    virtual SystemTime GetTime();

    static SystemTime TimeFor(uint32_t milliseconds);

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    bool ShowsNewOutsideState() override;
};

CVxFrameGameTimeLabel* CreateGameTimeLabel(const ResourceRef* font, CVxFrame* parent);
