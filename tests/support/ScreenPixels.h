// ScreenPixels: what an X server's screen shows, read and disturbed by an X client of the test's
// own, for the tests of what the game's window draws again: an area's pixels, a window of one
// colour laid over an area and taken away, the moves of the windows at the top of the screen
// after they were mapped, and whether a window manager frames a window. Built apart from the
// game's headers, whose Display the X library's would clash with.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screen_pixels {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool Holds(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// The pixels of the area as the screen shows them, 0xRRGGBB row by row; empty where the display
// cannot be opened or the area is not wholly on the screen.
std::vector<std::uint32_t> Read(const std::string& displayName, const Area& area);

// Lays a window of that colour over the area (override-redirect, so that no window manager moves
// or frames it) until the screen shows it, then destroys it: whatever it covered is uncovered.
// False where that could not be done.
bool CoverAndUncover(const std::string& displayName, const Area& area, std::uint32_t colour);

// Whether a window mapped now is put in a frame (by a window manager at work) within the limit.
bool FramesANewWindow(const std::string& displayName, std::chrono::milliseconds limit);

// The pixels at which two pictures of the area differ, leaving out those in the hole.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
              const Area& area, const Area& hole);

// Watches the windows at the top of the screen from the moment it is made on: where each was
// mapped, and where it was moved to after that.
class TopWindowMoves {
public:
    explicit TopWindowMoves(const std::string& displayName);
    ~TopWindowMoves();
    TopWindowMoves(const TopWindowMoves&) = delete;
    TopWindowMoves& operator=(const TopWindowMoves&) = delete;

    bool Ok() const;
    // For the window at the top that holds the window (itself, or a window manager's frame),
    // where it was when it was last mapped and each place it was moved to after that, as told so
    // far; empty where it was not seen mapped.
    std::vector<std::pair<int, int>> PlacesSinceMapped(unsigned long window);

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace screen_pixels
