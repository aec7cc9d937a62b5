// Image bytes in and out of RGB565 surfaces. BMP files are read here (1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed or with bit fields); RLE BMP and JPEG go through SDL2_image once their
// headers show a size that fits a surface. Nothing else is read. Colours reduce by truncation
// (red >> 3, green >> 2, blue >> 3), so 24-bit white gives 0xFFFF and magenta 0xF81F exactly.
// Decoded surfaces have no colour key.
// Screenshots are written as 16-bit BMP with RGB565 bit fields and rows bottom up.
#pragma once

#include "platform/Rect.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ImageCodec {
public:
    // The largest side a decoded image may have; larger headers are refused before decoding.
    static constexpr int kMaxSide = Surface::kMaxSide;
    // The largest file DecodeFile reads: the pixels of the largest surface at 32 bits each, with
    // room for headers and a palette. A larger file is refused before anything is read.
    static constexpr std::int64_t kMaxFileBytes =
        4 * static_cast<std::int64_t>(kMaxSide) * kMaxSide + 64 * 1024;

    // Null when the bytes are not an image we can read.
    static std::unique_ptr<Surface> Decode(std::span<const std::uint8_t> bytes);
    // A host path; null as for Decode, for anything but a regular file, and for a file larger
    // than kMaxFileBytes. Only as many bytes as the file held when opened are read.
    static std::unique_ptr<Surface> DecodeFile(const std::string& path);
    // What DecodeFile does once the file is open and its size taken: reads from the file's
    // offset no more than size bytes, and decodes only those it got when the file ends sooner.
    // Null as for Decode, for a failed read, and for a size of 0 or more than kMaxFileBytes.
    static std::unique_ptr<Surface> DecodeOpenFile(int file, std::int64_t size);

    // The area is cut to the surface; an area with nothing left gives no bytes.
    static std::vector<std::uint8_t> EncodeBmp565(const Surface& surface, const Rect& area);
    // Writes the area to path + ".bmp"; false when there is nothing to write or the file fails.
    static bool SaveBmp565(const Surface& surface, const Rect& area, const std::string& path);

    static std::uint16_t ToRgb565(int red, int green, int blue) {
        return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    }
};
