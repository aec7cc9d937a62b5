// The application of the test benches: the frame step as it is, with a plain top frame that
// shows the root over the whole screen in place of the main window, whose bars, browser and
// start-up repaints the tests of single controls and screens do not want.
#pragma once

#include "framework/CVxApplication.h"
#include "framework/CVxFrame.h"

inline CVxFrame* CreatePlainTopFrame(CVxFrame* root) {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    CVxFrame* top = new CVxFrame(params);
    top->SetClient(root);
    return top;
}

class BenchApplication : public CVxApplication {
public:
    CVxFrame* CreateTopFrame() override { return CreatePlainTopFrame(Root()); }
};
