// Fuzzes the LZ expansion. Input: a mode byte, then (expansion) a 16-bit little-endian output
// size and the stream, or (round trip, odd mode) data to compress. Expansion may succeed or
// fail, but never touches a byte outside its two exactly sized buffers; a round trip must give
// the data back.
#include "foundation/Lz.h"
#include "tools/LzCompressor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool roundTrip = (data[0] & 1) != 0;
    ++data;
    --size;
    if (roundTrip) {
        const std::vector<std::uint8_t> original(data, data + size);
        const std::vector<std::uint8_t> stored = LzCompressor::Compress(original);
        std::vector<std::uint8_t> expanded(original.size());
        if (!DecompressLz(stored.data(), expanded.data(), static_cast<std::uint32_t>(stored.size()),
                          static_cast<std::uint32_t>(expanded.size())) ||
            expanded != original) {
            std::abort();
        }
        return 0;
    }
    if (size < 2) {
        return 0;
    }
    const std::uint32_t outputSize = data[0] | data[1] << 8;
    // Heap copies of exactly the right sizes, so that AddressSanitizer sees any stray access.
    const std::vector<std::uint8_t> stream(data + 2, data + size);
    std::vector<std::uint8_t> output(outputSize);
    DecompressLz(stream.data(), output.data(), static_cast<std::uint32_t>(stream.size()),
                 outputSize);
    return 0;
}
