// A 24-bit picture in memory and its BMP file form (uncompressed, bottom-up rows), the form
// the archives store every skin and font in. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr std::uint32_t kMagenta = 0xFF00FF;

// The RGB565 value the game's surfaces hold for a colour (truncating each channel).
constexpr std::uint16_t To565(std::uint32_t rgb) {
    return static_cast<std::uint16_t>(((rgb >> 19) & 0x1F) << 11 | ((rgb >> 10) & 0x3F) << 5 |
                                      ((rgb >> 3) & 0x1F));
}

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, std::uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t At(int x, int y) const { return m_pixels[Index(x, y)]; }
    void Set(int x, int y, std::uint32_t rgb) { m_pixels[Index(x, y)] = rgb; }
    void Fill(int left, int top, int right, int bottom, std::uint32_t rgb);
    // Copies all of source with its top-left corner at (x, y); parts outside are cut.
    void Paste(const Bitmap& source, int x, int y);
    Bitmap Crop(int left, int top, int right, int bottom) const;

    std::vector<std::uint8_t> EncodeBmp() const;
    // Throws std::runtime_error unless the bytes are an uncompressed 24-bit BMP.
    static Bitmap DecodeBmp(std::span<const std::uint8_t> bytes);

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
