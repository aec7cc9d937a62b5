// The application of the demo programs: the root fills a main window, Escape quits, and with
// "--frames N" the framework's own screenshot ("\sre.bmp" in the user's data folder) is taken on
// frame N and the program quits on the next.
#pragma once

#include "framework/CVxApplication.h"
#include "framework/CVxFrameMainWindow.h"
#include "platform/HardwareKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

class DemoApplication : public CVxApplication {
public:
    // Reads "--frames N"; each demo reads its own options besides.
    void ReadFrames(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::strcmp(argv[i], "--frames") == 0) {
                m_framesLeft = std::atoi(argv[i + 1]);
            }
        }
    }

    // Runs the demo and says where its screenshot went.
    int RunAndReport() {
        const int result = Run();
        if (result == 0 && m_screenshotTaken) {
            std::printf("screenshot: %s.bmp\n", ScreenshotHostPath().c_str());
        }
        return result;
    }

    CVxFrame* CreateTopFrame() override {
        CVxFrameMainWindowParams params;
        params.m_notStylusTarget = true;
        params.m_useContent = true;
        params.m_content = Root();
        return new CVxFrameMainWindow(params);
    }
    void OnKeyDown(int key) override {
        if (key == HardwareKeys::kEscape) {
            RequestQuit();
            return;
        }
        CVxApplication::OnKeyDown(key);
    }
    void OnFrame() override {
        if (m_framesLeft == 1) {
            RequestScreenshot();
            m_screenshotTaken = true;
        } else if (m_framesLeft == 0) {
            RequestQuit();
        }
        if (m_framesLeft >= 0) {
            --m_framesLeft;
        }
        CVxApplication::OnFrame();
    }

private:
    int m_framesLeft = -1;
    bool m_screenshotTaken = false;
};
