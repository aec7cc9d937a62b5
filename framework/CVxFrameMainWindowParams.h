// CVxFrameMainWindowParams: the creation record of the main window. The content frame is not
// owned; it is shown only when useContent is set as well.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameMainWindowParams : public CVxFrameParams {
public:
    // Show the content frame as the client; otherwise the "Select Document" browser.
    bool m_useContent = false;
    bool m_showBars = false;
    bool m_hasKeyboard = false;
    bool m_keyboardShown = false;
    CVxFrame* m_content = nullptr;
};
