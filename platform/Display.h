// The display: an RGB565 back buffer of the screen's size, the rasterizer that draws on it, and
// its presentation in the window. After Release the back buffer stays readable (so that a
// rasterizer still held somewhere never points at freed memory) but nothing is presented.
#pragma once

#include "platform/Rasterizer.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

#include <memory>
#include <string>

class Display {
public:
    // Null when the back buffer cannot be allocated.
    static std::unique_ptr<Display> Create(int width, int height);

    int Width() const { return m_backBuffer->Width(); }
    int Height() const { return m_backBuffer->Height(); }
    Surface& BackBuffer() { return *m_backBuffer; }
    Rasterizer& GetRasterizer() { return m_rasterizer; }

    // Shows the back buffer in the window.
    void Update();
    void Release() { m_released = true; }
    bool IsReleased() const { return m_released; }

    // One pixel of the back buffer; 0 outside it.
    std::uint16_t ReadPixel(int x, int y) const;
    // Saves the area as a 16-bit BMP named path + ".bmp".
    bool SaveScreenArea(const Rect& area, const std::string& path) const;

private:
    explicit Display(std::unique_ptr<Surface> backBuffer);

    std::unique_ptr<Surface> m_backBuffer;
    Rasterizer m_rasterizer;
    bool m_released = false;
};
