// What the program knows about its screen: size, rotation, the landscape, square and hi-res
// flags and the device profile 1 to 7. Filled once while the globals are built, before any
// window exists, and never changed afterwards; layout code everywhere reads it.
//
// The profile is computed on first request and then kept, even if the flags were detected anew
// in between.
#pragma once

#include "foundation/Object.h"

#include <cstdint>

class ScreenInfo : public Object {
public:
    // The rotation query's answer for a display turned by 90, 180 or 270 degrees.
    static constexpr int kOrientation90 = 1;
    static constexpr int kOrientation180 = 2;
    static constexpr int kOrientation270 = 4;

    // The detection steps over the platform's answers: the screen size and the orientation the
    // rotation query wrote back (any value but the three above reads as upright).
    void Detect(int width, int height, int reportedOrientation);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Rotation() const { return m_rotation; }
    // 4 until detection, 0 afterwards; the application copies it into the kit's settings.
    int DisplayOrientationCode() const { return m_displayOrientation; }
    bool IsLandscape() const { return m_landscape; }
    bool IsSquare() const { return m_square; }
    bool IsHiRes() const { return m_hiRes; }

    // 1: 240x240, 2: 240x320, 3: 320x240, 4: 320x320, 5: 480x480, 6: 480x640, 7: 640x480.
    int GetProfile();

private:
    int m_width = 0;
    int m_height = 0;
    int m_rotation = 0;
    int m_displayOrientation = 4;
    bool m_landscape = false;
    bool m_square = false;
    bool m_hiRes = false;
    int m_profile = 0;
    bool m_profileComputed = false;
};
