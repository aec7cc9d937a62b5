// CVxFrameRoot: the framework's default root frame, a plain frame whose content the game builds
// by overriding CreateContent.
#pragma once

#include "framework/CVxFrame.h"

class CVxFrameRoot : public CVxFrame {
public:
    explicit CVxFrameRoot(const CVxFrameParams& params) : CVxFrame(params) {}

    // Empty here; the application calls it once, right after construction.
    virtual void CreateContent(int flags);
};
