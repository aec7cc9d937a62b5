// The program's own resources, compiled into the executable: the sound effects (PCM WAVE or Ogg
// Vorbis bytes) and the window icon (103, a 24-bit BMP), found by the resource id the game
// loads them with.
#pragma once

#include <cstdint>
#include <span>

// The bytes of resource id, or an empty span when the program has no such resource.
std::span<const std::uint8_t> EmbeddedResource(int id);
