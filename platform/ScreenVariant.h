// Which of the device screens the program pretends to run on, and how large its window is.
// Chosen by "--screen WxH" (or "--screen=WxH") on the command line, else the ORVILANE_SCREEN
// environment variable, else 480x640; the window scale by "--scale N" or ORVILANE_SCALE, else
// fitted to the desktop. Chosen() reads /proc/self/cmdline, so it answers correctly from static
// constructors that run before main.
#pragma once

#include <string>
#include <vector>

class ScreenVariant {
public:
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 640;
    static constexpr int kMaxScale = 8;

    static const ScreenVariant& Chosen();
    // args excludes the program name; either environment value may be null.
    static ScreenVariant FromArguments(const std::vector<std::string>& args, const char* screenEnv,
                                       const char* scaleEnv);
    // The seven device screens: 240x320, 320x240, 240x240, 320x320, 480x640, 640x480, 480x480.
    static bool IsSupported(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Whole window pixels per screen pixel; 0 means fit the desktop.
    int Scale() const { return m_scale; }
    // Empty, or why an option was ignored. Chosen() reports nothing itself: it runs before
    // main, where the program cannot yet say how to go on.
    const std::string& Problem() const { return m_problem; }

private:
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    int m_scale = 0;
    std::string m_problem;
};
