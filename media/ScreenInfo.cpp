// Screen detection and the device profile table.
#include "media/ScreenInfo.h"

void ScreenInfo::Detect(int width, int height, int reportedOrientation) {
    m_landscape = false;
    m_square = false;
    m_hiRes = false;
    m_displayOrientation = 0;
    m_width = width;
    m_height = height;
    switch (reportedOrientation) {
    case kOrientation90:
        m_rotation = 90;
        break;
    case kOrientation180:
        m_rotation = 180;
        break;
    case kOrientation270:
        m_rotation = 270;
        break;
    default:
        m_rotation = 0;
        break;
    }
    // The width is compared as an unsigned number, as the device's metrics are.
    m_hiRes = static_cast<std::uint32_t>(m_width) >= 480u;
    if (height == width) {
        m_square = true;
    } else if (height < width) {
        m_landscape = true;
    }
    // The 320x320 square uses the landscape layouts.
    if (m_square && m_width == 320) {
        m_landscape = true;
    }
}

int ScreenInfo::GetProfile() {
    if (m_profileComputed) {
        return m_profile;
    }
    if (m_landscape && m_square) {
        m_profile = 4;
    } else if (m_landscape) {
        m_profile = m_hiRes ? 7 : 3;
    } else if (m_square) {
        m_profile = m_hiRes ? 5 : (m_width == 320 ? 4 : 1);
    } else {
        m_profile = m_hiRes ? 6 : 2;
    }
    m_profileComputed = true;
    return m_profile;
}
