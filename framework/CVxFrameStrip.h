// CVxFrameStrip: a plain container whose children all lie over its whole rectangle.
#pragma once

#include "framework/CVxFrame.h"

class CVxFrameStrip : public CVxFrame {
public:
    explicit CVxFrameStrip(const CVxFrameParams& params) : CVxFrame(params) {}
    ~CVxFrameStrip() override;

    void LayoutChildren(int left, int top, int right, int bottom) override;
};
