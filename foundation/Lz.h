// Expansion of the LZ77 streams that archive entries are stored in.
//
// A stream starts with its escape byte E. Every other byte is a literal; E 00 is a literal E;
// E followed by two big-endian base-128 numbers (length, then distance) copies length bytes
// starting distance bytes back in the output, one at a time, so a copy may overlap itself.
#pragma once

#include <cstdint>

// Expands storedSize bytes of input into output, which holds outputSize bytes. Answers true
// when the stream was well formed and filled the output exactly; false when it was damaged
// (it would read past its end, copy from before the output's start or write past outputSize)
// or came out shorter. Nothing outside the two buffers is read or written either way.
bool DecompressLz(const std::uint8_t* input, std::uint8_t* output, std::uint32_t storedSize,
                  std::uint32_t outputSize);
