// 24-bit pictures and their BMP encoding; see Bitmap.h.
#include "tools/Bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Holds pictures as one 32-bit value per pixel, row by row from the top, and converts them to and
// from BMP bytes. The byte helpers write and read little-endian values, and EncodeBmp and
// DecodeBmp both flip the row order, because the file stores its bottom row first. Fill and Paste
// clip to the picture, whereas Crop, like At and Set beneath it, relies on the caller for
// coordinates inside it.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Does no bounds check; DecodeBmp first makes sure the 54 header bytes are there. The top byte is
// cast before its shift so that it cannot run into the sign bit of an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

} // namespace

Bitmap::Bitmap(int width, int height, std::uint32_t fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Bitmap::Fill(int left, int top, int right, int bottom, std::uint32_t rgb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Set(x, y, rgb);
        }
    }
}

// Clips pixel by pixel, so x and y may be negative or place the source wholly outside.
void Bitmap::Paste(const Bitmap& source, int x, int y) {
    for (int sy = 0; sy < source.m_height; ++sy) {
        for (int sx = 0; sx < source.m_width; ++sx) {
            const int tx = x + sx;
            const int ty = y + sy;
            if (tx >= 0 && ty >= 0 && tx < m_width && ty < m_height) {
                Set(tx, ty, source.At(sx, sy));
            }
        }
    }
}

// right and bottom are exclusive. The rectangle must lie inside the picture with right >= left and
// bottom >= top, since nothing is clamped here.
Bitmap Bitmap::Crop(int left, int top, int right, int bottom) const {
    Bitmap out(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            out.Set(x - left, y - top, At(x, y));
        }
    }
    return out;
}

std::vector<std::uint8_t> Bitmap::EncodeBmp() const {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16, so one zero byte follows each row.
    const std::uint32_t rowSize = (static_cast<std::uint32_t>(m_width) * 3 + 3) & ~3u;
    const std::uint32_t dataSize = rowSize * static_cast<std::uint32_t>(m_height);
    std::vector<std::uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The fields must keep this order and size: a 14-byte file header, then the 40-byte info
    // header, which puts the pixels at offset 54.
    PutU32(out, 54 + dataSize);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(m_width));
    PutU32(out, static_cast<std::uint32_t>(m_height));
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0); // BI_RGB
    PutU32(out, dataSize);
    PutU32(out, 2835); // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t c = At(x, y);
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(m_width) * 3; pad < rowSize; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

Bitmap Bitmap::DecodeBmp(std::span<const std::uint8_t> b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        throw std::runtime_error("not a BMP file");
    }
    const std::uint32_t offset = U32(b, 10);
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    const std::uint32_t bits = b[28] | (b[29] << 8);
    // A top-down BMP has a negative height and is refused here. The upper limits keep the size
    // products below far from overflow.
    if (bits != 24 || U32(b, 30) != 0 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384) {
        throw std::runtime_error("BMP is not an uncompressed 24-bit bottom-up picture");
    }
    const std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // The offset is compared first because b.size() - offset is unsigned and would wrap to a huge
    // value if the offset were past the end.
    if (offset > b.size() || b.size() - offset < rowSize * static_cast<std::size_t>(height)) {
        throw std::runtime_error("BMP pixel data is truncated");
    }
    Bitmap out(width, height);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = offset + rowSize * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + static_cast<std::size_t>(x) * 3;
            out.Set(x, y, b[p] | (b[p + 1] << 8) | (static_cast<std::uint32_t>(b[p + 2]) << 16));
        }
    }
    return out;
}
