// BMP reading and writing by hand, RLE BMP and JPEG through SDL2_image. Every header is checked
// against the bytes it came in, and its picture size against the largest surface, before any
// pixel is read or any picture allocated.
#include "platform/ImageCodec.h"

#include "platform/DeviceFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace {

// Turns BMP and JPEG bytes into 16-bit surfaces and writes surfaces out as 16-bit BMP. DecodeFile
// opens the file, DecodeOpenFile reads it and Decode picks the decoder: DecodeBmp comes first, and
// its result either ends the work, passes the bytes to SDL2_image as a BMP, or leads on to the
// JPEG test, where JpegSize must find an acceptable size before SDL2_image runs. Read16 and Read32
// take little-endian values and check no bounds themselves. In the other direction EncodeBmp565
// builds the whole file in memory and SaveBmp565 writes it.
std::uint32_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// One channel of a bit-field pixel, widened to 8 bits by repeating its top bits.
int Channel8(std::uint32_t value, std::uint32_t mask) {
    // An empty mask has no set bit for the loop below to stop at, so it has to leave here.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) {
        ++bits;
    }
    std::uint32_t v = (value & mask) >> shift;
    // A wide channel just loses its low bits: ten bits are shifted down by two.
    if (bits >= 8) {
        return static_cast<int>(v >> (bits - 8));
    }
    int out = 0;
    for (int filled = 0; filled < 8; filled += bits) {
        out = (out << bits) | static_cast<int>(v);
    }
    // Drops the surplus of the last repeat. Five bits 10110 (22) are repeated to 1011010110, and
    // the shift by 2 * 5 - 8 = 2 leaves 10110101 (181). Full intensity thus widens to 255.
    return (out >> (((8 + bits - 1) / bits) * bits - 8)) & 0xFF;
}

bool FitsASurface(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= ImageCodec::kMaxSide &&
           height <= ImageCodec::kMaxSide;
}

// NotBmp also covers damaged bitmaps, and Decode then goes on to the JPEG test. Unsupported means
// a bitmap whose size was accepted but whose pixel format is left to SDL2_image.
enum class BmpResult { Decoded, NotBmp, Unsupported };

BmpResult DecodeBmp(std::span<const std::uint8_t> b, std::unique_ptr<Surface>& out) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        return BmpResult::NotBmp;
    }
    const std::uint32_t dataOffset = Read32(b, 10);
    const std::uint32_t headerSize = Read32(b, 14);
    if (headerSize < 12 || 14u + headerSize > b.size()) {
        return BmpResult::NotBmp;
    }
    std::int64_t width, height;
    std::uint32_t bpp, compression = 0, paletteCount = 0;
    std::size_t paletteEntry = 4;
    // The 12-byte header holds 16-bit sizes, has no compression field, and goes with palette
    // entries of three bytes instead of four.
    if (headerSize == 12) {
        width = Read16(b, 18);
        height = static_cast<std::int16_t>(Read16(b, 20));
        bpp = Read16(b, 24);
        paletteEntry = 3;
    } else {
        if (headerSize < 40) {
            return BmpResult::NotBmp;
        }
        width = static_cast<std::int32_t>(Read32(b, 18));
        height = static_cast<std::int32_t>(Read32(b, 22));
        bpp = Read16(b, 28);
        compression = Read32(b, 30);
        paletteCount = Read32(b, 46);
    }
    const bool topDown = height < 0;
    if (topDown) {
        // Done in 64 bits, because the lowest 32-bit height, -2147483648, has no positive 32-bit
        // counterpart. FitsASurface judges the result.
        height = -height;
    }
    if (width <= 0 || height <= 0) {
        return BmpResult::NotBmp;
    }
    if (!FitsASurface(width, height)) {
        return BmpResult::NotBmp;
    }
    // RLE and embedded JPEG/PNG bitmaps are left to SDL2_image.
    if (compression != 0 && compression != 3 && compression != 6) {
        return BmpResult::Unsupported;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return BmpResult::Unsupported;
    }

    std::uint32_t masks[3] = {0, 0, 0};
    // Layouts used when the file gives no masks: five bits a channel for 16-bit pixels, eight for
    // 32-bit ones.
    if (bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    if (compression == 3 || compression == 6) {
        if (bpp != 16 && bpp != 32) {
            return BmpResult::NotBmp;
        }
        // Masks follow a 40-byte header, or sit inside a larger one at the same place.
        if (14u + 40u + 12u > b.size()) {
            return BmpResult::NotBmp;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = Read32(b, 54 + 4 * static_cast<std::size_t>(i));
        }
    }

    // Starts zeroed, so a pixel whose index lies beyond a short palette gets 0. With 256 entries
    // every 8-bit index has a place.
    std::array<std::uint16_t, 256> palette{};
    if (bpp <= 8) {
        const std::uint32_t maxEntries = 1u << bpp;
        // Zero stands for a full palette. Larger counts are cut to what the depth can address, 16
        // for 4 bits, which also keeps i inside the array.
        if (paletteCount == 0 || paletteCount > maxEntries) {
            paletteCount = maxEntries;
        }
        std::size_t at = 14u + headerSize;
        if (headerSize == 40 && compression == 3) {
            at += 12;
        }
        for (std::uint32_t i = 0; i < paletteCount; ++i, at += paletteEntry) {
            // Only the three colour bytes must be present; the fourth byte of the last entry is
            // never read.
            if (at + 3 > b.size()) {
                return BmpResult::NotBmp;
            }
            palette[i] = ImageCodec::ToRgb565(b[at + 2], b[at + 1], b[at]);
        }
    }

    // Rows are padded to four bytes: three pixels of 24 bits are 72 bits, which round up to 12
    // bytes.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap.
    if (dataOffset > b.size() ||
        rowBytes * static_cast<std::uint64_t>(height) > b.size() - dataOffset) {
        return BmpResult::NotBmp;
    }
    auto surface = Surface::Create(static_cast<int>(width), static_cast<int>(height));
    if (!surface) {
        return BmpResult::NotBmp;
    }
    // Such pixels already have the surface's layout and are copied as they are, which is the case
    // for files from EncodeBmp565.
    const bool exact565 =
        bpp == 16 && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = b.data() + dataOffset + rowBytes * static_cast<std::uint64_t>(y);
        // Bitmaps normally store the bottom row first: with a height of 10, file row 0 lands in
        // surface row 9.
        std::uint16_t* d = surface->Row(static_cast<int>(topDown ? y : height - 1 - y));
        for (std::int64_t x = 0; x < width; ++x) {
            std::uint16_t p = 0;
            switch (bpp) {
            case 1:
                // The leftmost pixel is in the top bit: x = 10 reads byte 1 and shifts it by 5.
                p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                p = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                p = palette[row[x]];
                break;
            case 16: {
                const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                p = exact565 ? static_cast<std::uint16_t>(v)
                             : ImageCodec::ToRgb565(Channel8(v, masks[0]), Channel8(v, masks[1]),
                                                    Channel8(v, masks[2]));
                break;
            }
            case 24:
                p = ImageCodec::ToRgb565(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32: {
                // The top byte is widened before its shift, as 24 places could push it into the
                // sign bit of an int.
                const std::uint32_t v = row[4 * x] | (row[4 * x + 1] << 8) |
                                        (row[4 * x + 2] << 16) |
                                        (static_cast<std::uint32_t>(row[4 * x + 3]) << 24);
                p = ImageCodec::ToRgb565(Channel8(v, masks[0]), Channel8(v, masks[1]),
                                         Channel8(v, masks[2]));
                break;
            }
            }
            d[x] = p;
        }
    }
    out = std::move(surface);
    return BmpResult::Decoded;
}

// The frame size from a JPEG's start-of-frame marker, so that a damaged header cannot make the
// decoder allocate a picture far larger than any surface; false when there is none.
bool JpegSize(std::span<const std::uint8_t> b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            return false;
        }
        const std::uint8_t marker = b[at + 1];
        // Extra FF bytes may pad a marker. Moving by one byte lets the second FF be tried as the
        // marker's start.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone without a length field, so reading one would misplace the
        // walk.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // The length is big-endian and includes its own two bytes, hence the minimum of 2.
        const std::size_t length = (static_cast<std::size_t>(b[at + 2]) << 8) | b[at + 3];
        if (length < 2 || at + 2 + length > b.size()) {
            return false;
        }
        // C4, C8 and CC lie within the range of the frame markers but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two length bytes, one of precision and two each for height and width make 7, so the
            // reads up to at + 8 stay inside the segment.
            if (length < 7) {
                return false;
            }
            height = (b[at + 5] << 8) | b[at + 6];
            width = (b[at + 7] << 8) | b[at + 8];
            return true;
        }
        // The scan or the end of the image came before any frame header, so no size can be given.
        if (marker == 0xDA || marker == 0xD9) {
            return false;
        }
        at += 2 + length;
    }
    return false;
}

std::unique_ptr<Surface> DecodeWithSdlImage(std::span<const std::uint8_t> bytes, const char* type) {
    // Reads straight from the caller's bytes without a copy, so they must last until the load is
    // done. Decode has already limited the size to what an int holds.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        return nullptr;
    }
    // The 1 makes SDL2_image close rw, on failure as well, so it must not be closed here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded) {
        return nullptr;
    }
    // RGBA32 fixes the byte order in memory whatever the machine's endianness, so the loop finds
    // red, green and blue at 0, 1 and 2. Alpha is dropped.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return nullptr;
    }
    auto surface = Surface::Create(rgba->w, rgba->h);
    if (surface && SDL_LockSurface(rgba) == 0) {
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, which can be larger than four times the width.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            std::uint16_t* d = surface->Row(y);
            for (int x = 0; x < rgba->w; ++x) {
                d[x] = ImageCodec::ToRgb565(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
            }
        }
        SDL_UnlockSurface(rgba);
    } else {
        // A failed lock would otherwise return a surface without the picture. Both branches go on
        // to free rgba.
        surface.reset();
    }
    SDL_FreeSurface(rgba);
    return surface;
}

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

std::unique_ptr<Surface> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return nullptr;
    }
    std::unique_ptr<Surface> surface;
    switch (DecodeBmp(bytes, surface)) {
    case BmpResult::Decoded:
        return surface;
    case BmpResult::Unsupported:
        return DecodeWithSdlImage(bytes, "BMP");
    case BmpResult::NotBmp:
        break;
    }
    int width = 0, height = 0;
    if (JpegSize(bytes, width, height) && FitsASurface(width, height)) {
        return DecodeWithSdlImage(bytes, "JPG");
    }
    return nullptr;
}

// The size is taken first and only that much is read, so a file that is too large is refused
// unread and one that grows while it is read is not followed.
std::unique_ptr<Surface> ImageCodec::DecodeFile(const std::string& path) {
    const int file = DeviceFiles::OpenRegular(path, O_RDONLY);
    if (file < 0) {
        return nullptr;
    }
    struct stat info {};
    std::unique_ptr<Surface> surface;
    // Measures the open descriptor rather than the path, so the size belongs to the very file that
    // is read.
    if (::fstat(file, &info) == 0) {
        surface = DecodeOpenFile(file, info.st_size);
    }
    ::close(file);
    return surface;
}

std::unique_ptr<Surface> ImageCodec::DecodeOpenFile(int file, std::int64_t size) {
    if (size <= 0 || size > kMaxFileBytes) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    // A read may deliver less than asked, so it repeats until the buffer is full, the file ends,
    // or an error other than an interruption occurs.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file, bytes.data() + filled, bytes.size() - filled);
        if (got == 0) {
            break; // it shrank
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return nullptr;
        }
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the unfilled tail, so a file that shrank is judged by its real bytes and not by
    // trailing zeros.
    bytes.resize(filled);
    return Decode(bytes);
}

std::vector<std::uint8_t> ImageCodec::EncodeBmp565(const Surface& surface, const Rect& area) {
    // Clips the area to the surface. One that lies wholly outside gives an empty result, which
    // SaveBmp565 reports as failure.
    const Rect r = area.Intersect({0, 0, surface.Width(), surface.Height()});
    if (r.IsEmpty()) {
        return {};
    }
    // Rounds up to a multiple of four: three pixels are 6 bytes and take 8.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(r.Width()) * 2 + 3) & ~3u;
    const std::uint32_t headers = 14 + 40 + 12;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(r.Height());
    std::vector<std::uint8_t> b;
    b.reserve(headers + imageBytes);
    b.push_back('B');
    b.push_back('M');
    Put32(b, headers + imageBytes);
    Put32(b, 0);
    Put32(b, headers);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(r.Width()));
    // A positive height declares the rows bottom-up, so the loop below has to run from the last
    // row to the first.
    Put32(b, static_cast<std::uint32_t>(r.Height()));
    Put16(b, 1);
    Put16(b, 16);
    Put32(b, 3); // bit fields
    Put32(b, imageBytes);
    Put32(b, 2835); // 72 dpi, in pixels per metre
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    // The three masks sit right behind the 40-byte header, at offset 54, where DecodeBmp looks for
    // them.
    Put32(b, 0xF800);
    Put32(b, 0x07E0);
    Put32(b, 0x001F);
    for (int y = r.bottom - 1; y >= r.top; --y) {
        const std::uint16_t* row = surface.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            Put16(b, row[x]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(r.Width()) * 2; pad < rowBytes; ++pad) {
            b.push_back(0);
        }
    }
    return b;
}

bool ImageCodec::SaveBmp565(const Surface& surface, const Rect& area, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeBmp565(surface, area);
    if (bytes.empty()) {
        return false;
    }
    // The extension is added here, so path comes without it. An existing file is overwritten.
    std::FILE* f = std::fopen((path + ".bmp").c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test so that it also happens after a short write. Its result
    // counts because buffered bytes may only reach the disk then.
    return std::fclose(f) == 0 && written;
}
