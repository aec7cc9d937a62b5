// A cairo drawing surface at a given scale, and the conversions from what was drawn to the
// forms the archives hold: keyed pictures (edges blended with a matte colour, the rest
// magenta), opaque pictures, grey alpha companions and glyph coverage.
//
// Drawing code works in low-resolution pixels; the canvas scales by 1 or 2, so the hi-res
// entry is the exact double of the low-resolution one in size and layout.
#pragma once

#include "tools/Bitmap.h"
#include "tools/Coverage.h"

#include <cairo.h>

#include <cstdint>
#include <string>

class Canvas {
public:
    // width and height in low-resolution pixels.
    Canvas(int width, int height, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() { return m_cairo; }
    int Scale() const { return m_scale; }
    int PixelWidth() const { return m_width * m_scale; }
    int PixelHeight() const { return m_height * m_scale; }

    // Pixels at least half covered keep their colour, blended over matte by their coverage;
    // the others become magenta. A kept pixel never lands on the key colour in RGB565.
    Bitmap ToKeyed(std::uint32_t matte) const;
    // Every pixel composited over background.
    Bitmap ToOpaque(std::uint32_t background) const;
    // Colour only (unpremultiplied, black where nothing was drawn) and coverage as grey.
    Bitmap ToColour() const;
    Bitmap ToAlphaGrey() const;
    Coverage ToCoverage(int baselineRow) const;

    // Text set with FreeType at size pixels (low-resolution units), its pen starting at
    // (x, baseline), in the current colour. TextWidth measures it the same way.
    void Text(const std::string& fontPath, double size, const std::u32string& text, double x,
              double baseline);
    double TextWidth(const std::string& fontPath, double size, const std::u32string& text) const;

    // Sets a colour 0xRRGGBB with an opacity 0..1.
    void SetColour(std::uint32_t rgb, double alpha = 1.0);
    void RoundedRect(double x, double y, double w, double h, double r);

private:
    std::uint32_t Pixel(int x, int y) const; // premultiplied ARGB
    int m_width;
    int m_height;
    int m_scale;
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
};
