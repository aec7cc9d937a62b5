// The colours the art shares, 0xRRGGBB: the plate's blues, the paper of dialogs and the
// faces of the pads. Keyed pictures blend their edges with the colour they are mostly drawn
// on, so those colours live here once.
#pragma once

#include <cstdint>

constexpr std::uint32_t kPlateTop = 0x34507A;
constexpr std::uint32_t kPlateMid = 0x263C5E;
constexpr std::uint32_t kPlateBottom = 0x1B2B45;
constexpr std::uint32_t kPaper = 0xEEF0F3;
constexpr std::uint32_t kKeyBlue = 0x9696FF; // the keyboard's keys (the button colour)
constexpr std::uint32_t kPadFace = 0xDDE6F2;
constexpr std::uint32_t kPadInk = 0x1B2A4A;
