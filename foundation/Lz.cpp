// Expansion of the LZ77 streams that archive entries are stored in; see Lz.h for the format.
#include "foundation/Lz.h"

namespace {

// Reads one big-endian base-128 number at input[i]; false when the stream ends inside it
// or the number does not fit 32 bits.
bool ReadNumber(const std::uint8_t* input, std::uint32_t storedSize, std::uint32_t& i,
                std::uint32_t& value) {
    // 64 bits wide because five groups carry 35 bits, which would overflow 32 before the range
    // test. The bytes 81 00 give 1 << 7 | 0 = 128.
    std::uint64_t v = 0;
    for (int groups = 0; groups < 5; ++groups) {
        if (i >= storedSize) {
            return false;
        }
        const std::uint8_t b = input[i++];
        v = (v << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) {
            if (v > UINT32_MAX) {
                return false;
            }
            value = static_cast<std::uint32_t>(v);
            return true;
        }
    }
    // Five bytes all had the continuation bit set, so the number is too long.
    return false;
}

} // namespace

bool DecompressLz(const std::uint8_t* input, std::uint8_t* output, std::uint32_t storedSize,
                  std::uint32_t outputSize) {
    // Without even an escape byte, only an empty output can match.
    if (storedSize == 0) {
        return outputSize == 0;
    }
    const std::uint8_t escape = input[0];
    std::uint32_t i = 1;
    std::uint32_t o = 0;
    while (i < storedSize) {
        const std::uint8_t b = input[i++];
        if (b != escape) {
            if (o >= outputSize) {
                return false;
            }
            output[o++] = b;
            continue;
        }
        if (i >= storedSize) {
            return false;
        }
        if (input[i] == 0) {
            if (o >= outputSize) {
                return false;
            }
            output[o++] = escape;
            ++i;
            continue;
        }
        std::uint32_t length = 0;
        std::uint32_t distance = 0;
        if (!ReadNumber(input, storedSize, i, length) ||
            !ReadNumber(input, storedSize, i, distance)) {
            return false;
        }
        // A zero length can still arrive in padded form, such as 80 00. Its distance has been
        // consumed by now and is ignored.
        if (length == 0) {
            continue;
        }
        // o never exceeds outputSize, so the subtraction cannot wrap, whereas o + length could.
        if (distance == 0 || distance > o || length > outputSize - o) {
            return false;
        }
        // Must run forward byte by byte, since a copy may read what it has just written: after a
        // literal "a", length 4 and distance 1 give "aaaaa". A block copy would break this.
        for (std::uint32_t k = 0; k < length; ++k, ++o) {
            output[o] = output[o - distance];
        }
    }
    return o == outputSize;
}
