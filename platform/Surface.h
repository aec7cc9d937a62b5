// An RGB565 pixel buffer: red in bits 11-15, green in bits 5-10, blue in bits 0-4.
// Rows are Pitch() pixels apart (at least Width()); an optional colour key names the one value
// that keyed blits leave out. Surfaces are made only through Create, so a live surface always
// has a positive size and its pixels.
#pragma once

#include <cstdint>
#include <memory>

class Surface {
public:
    // Larger than any screen or skin strip by far; keeps width * height well inside memory.
    static constexpr int kMaxSide = 16384;

    // Null for a size of 0 or below or one too large to allocate.
    static std::unique_ptr<Surface> Create(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }

    // Unique among the surfaces of the process, for those who keep a note of what one held.
    std::uint64_t Serial() const { return m_serial; }
    // Counts the accesses that may write the pixels (Lock, Row and SetPixel of a non-const
    // surface, and each drawing operation of the rasterizer onto it): a note taken with the count
    // still stands while the count is unchanged, as long as no pointer is kept from an earlier
    // access and written through later.
    std::uint64_t Writes() const { return m_writes; }

    // The pixels stay where they are for the surface's lifetime; Unlock is a no-op kept for
    // callers that pair the two.
    std::uint16_t* Lock() {
        ++m_writes;
        return m_pixels.get();
    }
    void Unlock() {}
    std::uint16_t* Row(int y) {
        ++m_writes;
        return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_pitch;
    }
    const std::uint16_t* Row(int y) const {
        return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_pitch;
    }

    // Unchecked: the caller keeps (x, y) inside the surface.
    std::uint16_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, std::uint16_t value) { Row(y)[x] = value; }

    bool HasColorKey() const { return m_hasKey; }
    std::uint16_t ColorKey() const { return m_key; }
    void SetColorKey(std::uint16_t key) {
        m_hasKey = true;
        m_key = key;
    }
    void ClearColorKey() { m_hasKey = false; }

private:
    // The rasterizer counts one write for each drawing operation and then walks the rows
    // uncounted, since a count in its loops slows them.
    friend class Rasterizer;
    void CountWrite() { ++m_writes; }
    std::uint16_t* UncountedRow(int y) {
        return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_pitch;
    }

    Surface(int width, int height, std::unique_ptr<std::uint16_t[]> pixels);

    int m_width;
    int m_height;
    int m_pitch;
    bool m_hasKey = false;
    std::uint16_t m_key = 0;
    std::uint64_t m_serial;
    std::uint64_t m_writes = 0;
    std::unique_ptr<std::uint16_t[]> m_pixels;
};
