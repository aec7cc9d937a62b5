// A small program that shows the platform layer working in a real window: a tiled background,
// a board grid of keyed cells, soft alpha skins, a stretched and a rotated picture, and a marker
// that follows the stylus (the mouse). Keys are shown as a row of lit squares; Escape quits.
//
//   platform_demo [--screen 240x320] [--scale N] [--frames N] [--shot PATH]
//
// With --frames it ends by itself after that many frames; --shot saves the last frame as
// PATH.bmp through the display's screenshot.
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "platform/Game.h"
#include "platform/HardwareKeys.h"
#include "platform/ScreenVariant.h"
#include "platform/System.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A clip that cuts nothing off. The limits are halved so that right minus left still fits an int:
// 1073741823 + 1073741824 is exactly INT_MAX.
const Rect kAll{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// The stylus and key handlers only record state, and Paint draws the whole picture anew from that
// state on each frame, so no handler has to draw.
class DemoGame : public Game {
public:
    // Counts down only while positive: -1, and also 0, leave the demo running until it is closed.
    int framesLeft = -1;
    std::string shot;

    bool OnInit() override {
        Display* display = GetDisplay();
        // Graphics is lent the display's rasterizer by pointer, and OnEnd sets it back to null so
        // that the pointer is not kept after the run.
        Graphics::Instance().SetRasterizer(&display->GetRasterizer());
        Keyboard::Instance().SetKeyList(HardwareKeys::DefaultList());
        MakePictures();
        return true;
    }
    void OnEnd() override { Graphics::Instance().SetRasterizer(nullptr); }

    void OnFrame() override {
        Paint();
        GetDisplay()->Update();
        ++m_frame;
        // The test follows Paint and Update, so the saved picture is the last frame shown. With 3
        // the third call brings the count to 0, saves and shuts down, skipping the sleep.
        if (framesLeft > 0 && --framesLeft == 0) {
            if (!shot.empty()) {
                GetDisplay()->SaveScreenArea({0, 0, Config().width, Config().height}, shot);
            }
            Shutdown();
            return;
        }
        System::Sleep(16);
    }
    void OnStylusDown(int x, int y) override { MoveMarker(x, y, true); }
    void OnStylusMove(int x, int y) override { MoveMarker(x, y, true); }
    void OnStylusUp(int x, int y) override { MoveMarker(x, y, false); }
    void OnKeyDown(int key) override {
        // Recorded before the Escape test, because Paint reads the lit squares from Keyboard and
        // not from this class.
        Keyboard::Instance().KeyDown(static_cast<std::uint32_t>(key));
        if (key == HardwareKeys::kEscape) {
            Shutdown();
        }
    }
    void OnKeyUp(int key) override { Keyboard::Instance().KeyUp(static_cast<std::uint32_t>(key)); }

private:
    // A release keeps the position, so the marker stays where the stylus left the screen and is
    // only drawn fainter.
    void MoveMarker(int x, int y, bool pressed) {
        m_markerX = x;
        m_markerY = y;
        m_pressed = pressed;
    }

    void MakePictures() {
        m_tile.Create(16, 16);
        // Squares of 8 pixels: (0, 0) and (8, 8) give an even sum and the darker colour, (8, 0) an
        // odd one and the lighter.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                m_tile.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0x3186 : 0x2945);
        m_cell.Create(24, 24);
        // 0xF81F is the 16-bit form of 0xFF00FF, the colour key set below. What the disc does not
        // cover therefore stays transparent, and the two values must change together.
        m_cell.FillRect565(kAll, 255, 0, 0, 24, 24, 0xF81F);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // The disc reaches 9 pixels either side of (12, 12), so x runs from 3 to 21. The
                // shift adds 4x to the green byte, at most 0xA0 + 84 = 244, so it never carries
                // into red.
                const int dx = x - 12, dy = y - 12;
                if (dx * dx + dy * dy < 100)
                    m_cell.SetPixel(x, y, Image::ToRgb565(0x30A0F0 + (x * 4 << 8)));
            }
        m_cell.SetColorKey(0xFF00FF);
        m_glow.Create(64, 24);
        m_glowAlpha.Create(64, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 64; ++x) {
                m_glow.SetPixel(x, y, Image::ToRgb565(0x40FFFF));
                // The mask holds plain levels, not colours: 31 at x = 32, falling by one a pixel
                // to 0 at x = 1 and x = 63. Without the max, x = 0 would give -1 and wrap to a
                // large unsigned value.
                m_glowAlpha.SetPixel(
                    x, y, static_cast<std::uint16_t>(std::max(0, 31 - std::abs(x - 32))));
            }
    }

    // Draws from back to front, so the order of the blocks decides what covers what; the marker
    // comes last to stay on top.
    void Paint() {
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        Rasterizer& kit = GetDisplay()->GetRasterizer();
        const int w = Config().width, h = Config().height;
        const int unit = w >= 480 ? 2 : 1;
        screen->FillRect(kAll, 255, 0, 0, w, h, 0x101010);
        m_tile.TileFill(kAll, 255, screen, 0, 0, w, h);

        // On 240x320 the side is 232, a cell is 25 and the grid 225 wide, so left is 7. Centring
        // shares out what the division by 9 drops.
        const int side = std::min(w, h) - 8 * unit;
        const int cellSize = side / 9;
        const int left = (w - cellSize * 9) / 2, top = 4 * unit;
        screen->FillRect(kAll, 230, left, top, left + cellSize * 9, top + cellSize * 9, 0xF0F0F0);
        for (int i = 0; i <= 9; ++i) {
            const std::uint32_t colour = i % 3 == 0 ? 0x000000 : 0x909090;
            screen->DrawLine(kAll, 255, left + i * cellSize, top, left + i * cellSize,
                             top + 9 * cellSize, colour);
            screen->DrawLine(kAll, 255, left, top + i * cellSize, left + 9 * cellSize,
                             top + i * cellSize, colour);
        }
        // Every fourth cell, counted row by row: 12 is column 3 of row 1. The last is 80, the
        // bottom right corner.
        for (int i = 0; i < 81; i += 4) {
            const int cx = left + (i % 9) * cellSize + cellSize / 2;
            const int cy = top + (i / 9) * cellSize + cellSize / 2;
            // The scale leaves 2 pixels free on each side of the cell: with cells of 25 it is 21 /
            // 24 = 0.875.
            const ScaledPlacement p{{0, 0, 24, 24}, cx,   cy,
                                    screen,         kAll, static_cast<float>(cellSize - 4) / 24.0f};
            Rect drawn;
            m_cell.BlitScaledCentred(&drawn, kAll, 255, p);
        }
        screen->DrawRect(kAll, 255, left - 1, top - 1, left + cellSize * 9 + 2,
                         top + cellSize * 9 + 2, 0x0000FF);

        const int below = top + cellSize * 9 + 6 * unit;
        for (int i = 0; i < 3; ++i) {
            // Opacity is set on the rasterizer and not passed with the call, so it is set again
            // before each stretch.
            kit.SetOpacity(255);
            kit.StretchAlpha(*m_glow.GetSurface(), *m_glowAlpha.GetSurface(), {0, 0, 64, 24},
                             {8 * unit + i * 70 * unit, below, 8 * unit + i * 70 * unit + 64 * unit,
                              below + 24 * unit});
        }
        // The angle grows with the frame count and not with the clock, so a given frame always
        // shows the same turn.
        m_cell.BlitRotated(kAll, 255, w - 24 * unit, below + 12 * unit, screen,
                           static_cast<float>(m_frame) * 0.05f);
        m_cell.StretchBlit(kAll, 160, 0, 0, 24, 24, w - 90 * unit, below, w - 50 * unit,
                           below + 24 * unit, screen);

        const Keyboard& keys = Keyboard::Instance();
        const bool lit[] = {keys.Up(),
                            keys.Down(),
                            keys.Left(),
                            keys.Right(),
                            keys.Action(),
                            keys.Shift(),
                            keys.CharacterAvailable() && keys.Held()};
        // The bound must match the number of entries in lit, and their order is the order of the
        // squares from the left.
        for (int i = 0; i < 7; ++i) {
            screen->FillRect(kAll, 255, 8 * unit + i * 14 * unit, h - 14 * unit,
                             18 * unit + i * 14 * unit, h - 4 * unit, lit[i] ? 0x00FF00 : 0x303030);
        }
        // The position starts at -1, so no marker is drawn until the stylus has first been used.
        if (m_markerX >= 0) {
            const int r = 6 * unit;
            screen->FillRect(kAll, m_pressed ? 200 : 90, m_markerX - r, m_markerY - r,
                             m_markerX + r + 1, m_markerY + r + 1, 0x0000FF);
            screen->DrawRect(kAll, 255, m_markerX - r, m_markerY - r, m_markerX + r + 1,
                             m_markerY + r + 1, 0xFFFFFF);
        }
    }

    PlainImage m_tile, m_cell, m_glow, m_glowAlpha;
    int m_markerX = -1, m_markerY = -1;
    bool m_pressed = false;
    int m_frame = 0;
};

} // namespace

int main(int argc, char** argv) {
    // A problem with the chosen screen is only reported; the demo still runs.
    if (const std::string& problem = ScreenVariant::Chosen().Problem(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], problem.c_str());
    }
    DemoGame game;
    // An option in last place has no value and is ignored. Both fields are filled before Run,
    // since OnFrame reads them from the first frame on.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            game.framesLeft = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--shot") == 0) {
            game.shot = argv[i + 1];
        }
    }
    game.SetTitle("Orvilane platform demo");
    return game.Run();
}
