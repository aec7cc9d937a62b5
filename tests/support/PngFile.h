// PngFile: writes an RGB565 picture as an 8-bit RGB PNG, for people to look at what a test saw.
// The image data is deflated as stored blocks: larger files, but no compression library.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class PngFile {
public:
    // pixels: width * height RGB565 values, row by row. False when the file cannot be written.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<std::uint16_t>& pixels) {
        std::vector<std::uint8_t> raw;
        raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
        for (int y = 0; y < height; ++y) {
            raw.push_back(0); // no filter
            for (int x = 0; x < width; ++x) {
                const std::uint16_t p = pixels[static_cast<std::size_t>(y) * width + x];
                // Widen 5 and 6 bits to 8 by repeating the high bits, so white stays white.
                const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
                raw.push_back(static_cast<std::uint8_t>(r << 3 | r >> 2));
                raw.push_back(static_cast<std::uint8_t>(g << 2 | g >> 4));
                raw.push_back(static_cast<std::uint8_t>(b << 3 | b >> 2));
            }
        }
        std::vector<std::uint8_t> header;
        Put32(header, static_cast<std::uint32_t>(width));
        Put32(header, static_cast<std::uint32_t>(height));
        header.insert(header.end(),
                      {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace

        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Chunk(png, "IHDR", header);
        Chunk(png, "IDAT", Stored(raw));
        Chunk(png, "IEND", {});
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        return static_cast<bool>(out);
    }

private:
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                    static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    }

    static std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
        static const std::array<std::uint32_t, 256> table = [] {
            std::array<std::uint32_t, 256> t{};
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int k = 0; k < 8; ++k) {
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                }
                t[n] = c;
            }
            return t;
        }();
        for (std::size_t i = 0; i < size; ++i) {
            crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
        }
        return crc;
    }

    static void Chunk(std::vector<std::uint8_t>& png, const char* type,
                      const std::vector<std::uint8_t>& data) {
        Put32(png, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = Crc(png.data() + start, png.size() - start, 0xFFFFFFFFu);
        Put32(png, crc ^ 0xFFFFFFFFu);
    }

    // A zlib stream of stored deflate blocks (at most 65535 bytes each) and its Adler-32.
    static std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
        std::vector<std::uint8_t> z = {0x78, 0x01};
        std::size_t at = 0;
        do {
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            const bool last = at + n == raw.size();
            z.push_back(last ? 1 : 0);
            z.push_back(static_cast<std::uint8_t>(n));
            z.push_back(static_cast<std::uint8_t>(n >> 8));
            z.push_back(static_cast<std::uint8_t>(~n));
            z.push_back(static_cast<std::uint8_t>(~n >> 8));
            z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                     raw.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        } while (at < raw.size());
        std::uint32_t a = 1, b = 0;
        for (const std::uint8_t byte : raw) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        Put32(z, b << 16 | a);
        return z;
    }
};
