// LZ77 compression into the stream format that DecompressLz (foundation/Lz.h) expands.
//
// The escape byte is the least frequent byte of the input (the lowest such value on a tie),
// so literal escapes, which cost two bytes ("E 00"), are as rare as they can be. A copy is
// written only where it is shorter than the literals it replaces; its length is never 0 and
// its distance never reaches before the start of the output.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class LzCompressor {
public:
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
    // The same with a given escape byte, for callers that want a particular one.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data,
                                              std::uint8_t escape);
    static std::uint8_t ChooseEscape(std::span<const std::uint8_t> data);
};
