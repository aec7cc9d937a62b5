// Shared drawing steps of the skins: button faces, gradients and the variants of the
// screens, so that every control shares one look.
#pragma once

#include "tools/Canvas.h"
#include "tools/VfsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct Face {
    std::uint32_t top;
    std::uint32_t bottom;
    std::uint32_t border;
    double highlight = 0.22; // opacity of the inner highlight along the top edge
};

// A rounded button face with a vertical gradient, a 1-pixel border and a top highlight.
void DrawFace(Canvas& c, double x, double y, double w, double h, double radius, const Face& f);
void VerticalGradient(Canvas& c, double x, double y, double w, double h, std::uint32_t top,
                      std::uint32_t bottom);
// A chevron pointing up, down, left or right, centred at (cx, cy).
enum class Direction { Up, Down, Left, Right };
void DrawChevron(Canvas& c, double cx, double cy, double size, Direction d, std::uint32_t colour);

// One screen variant: its archive flags, its size in pixels and a label.
struct Screen {
    VfsVariant variant;
    int width;
    int height;
};
// Every screen the lookup serves: 240x320, 320x240, 240x240, 320x320, and the hi-res ones.
const std::vector<Screen>& Screens();

std::uint32_t MixColour(std::uint32_t a, std::uint32_t b, double t);

namespace fonts {
extern const std::string kLatoBlack;
extern const std::string kLatoBold;
extern const std::string kDejaVuBold;
} // namespace fonts
