// The game's images: the plate, the button strips of the control panel and the application
// bar, the pad tiles, the board's cell and box tiles (pkgst.vfs), and the Scramble cells,
// the pop-up pad's shadows, the title picture and the splash background (pkgs.vfs).
#include "resources/art/Drawing.h"
#include "resources/art/Icons.h"
#include "resources/art/Palette.h"
#include "resources/art/SkinArt.h"
#include "tools/ArtOutput.h"

#include <cmath>
#include <numbers>

namespace {

// --- Control panel and application bar -------------------------------------------------

const Face kPanelFace{0x4A6C9E, 0x2B4569, 0x111C2E, 0.28};
const Face kActiveFace{0x6FB4FF, 0x2D73D8, 0x123C7A, 0.35};
constexpr std::uint32_t kIconLight = 0xEEF3FA;

// Level colours, as the new-game dialog's titles use them (easy green to extreme red).
constexpr std::uint32_t kLevelColours[5] = {0x64FF64, 0xAFFF64, 0xFFFF64, 0xFFAF64, 0xFF6464};

void PanelButton(Canvas& c, int cell, bool active) {
    DrawFace(c, cell * 40 + 1, 0.5, 38, 14, 4, active ? kActiveFace : kPanelFace);
}

void PanelIcon(Canvas& c, int cell, Icon icon, double size = 13) {
    DrawIcon(c, icon, cell * 40 + 20, 7.5, size, kIconLight);
}

// Level n of 5 as five rising bars, the first n lit in the level's colour.
void LevelBars(Canvas& c, int cell, int level) {
    cairo_t* cr = c.Context();
    const double x0 = cell * 40 + 11;
    for (int k = 0; k < 5; ++k) {
        const double h = 3 + k * 1.75;
        cairo_rectangle(cr, x0 + k * 3.8, 11.5 - h, 2.6, h);
        if (k < level) {
            c.SetColour(kLevelColours[level - 1]);
        } else {
            c.SetColour(0xFFFFFF, 0.22);
        }
        cairo_fill(cr);
    }
}

// Mode row: File, New, Restart/Play, Solution, Variants, Check; each normal then active.
// The row lies below the panel's background, where nothing else paints, so every cell is
// opaque: a see-through pixel would keep whatever was last drawn there (a focus ring, a
// dialog) for good.
Bitmap MenuButtons(int scale) {
    Canvas c(12 * 40, 15, scale);
    c.SetColour(kPlateBottom);
    cairo_paint(c.Context());
    const Icon icons[6] = {Icon::Folder,   Icon::NewGame,  Icon::Restart,
                           Icon::Solution, Icon::Variants, Icon::Check};
    for (int k = 0; k < 12; ++k) {
        PanelButton(c, k, k % 2 == 1);
        PanelIcon(c, k, icons[k / 2]);
    }
    return c.ToKeyed(kPlateBottom);
}

// Action row, 19 cells in the order the panel indexes them; 14 and 15 are indexed by no
// button and stay plain.
Bitmap StateButtons(int scale) {
    Canvas c(19 * 40, 15, scale);
    for (int k = 0; k < 19; ++k) {
        PanelButton(c, k, false);
    }
    PanelIcon(c, 0, Icon::Load);
    PanelIcon(c, 1, Icon::Save);
    PanelIcon(c, 2, Icon::Clear);
    PanelIcon(c, 3, Icon::Check);
    // Levels: cells 4, 16, 5, 17 and 6 are Easy, Regular, Medium, Hard and eXtreme.
    const int levelCells[5] = {4, 16, 5, 17, 6};
    for (int level = 1; level <= 5; ++level) {
        LevelBars(c, levelCells[level - 1], level);
    }
    PanelIcon(c, 7, Icon::BoxHint);
    PanelIcon(c, 8, Icon::NumberHint);
    PanelIcon(c, 9, Icon::CellHint);
    PanelIcon(c, 10, Icon::TechniqueHints);
    PanelIcon(c, 11, Icon::PencilHint);
    PanelIcon(c, 12, Icon::SolveStep);
    PanelIcon(c, 13, Icon::LeaveSolution);
    PanelIcon(c, 18, Icon::NewGame);
    return c.ToKeyed(kPlateBottom);
}

// Application bar buttons, 18 x 18: shut down, minimise, Options, About; normal, pressed.
Bitmap TaskButtons(int scale) {
    Canvas c(8 * 18, 18, scale);
    const Icon icons[4] = {Icon::Power, Icon::Minimise, Icon::Options, Icon::About};
    const Face normal{0x4F73A6, 0x2C486F, 0x142238, 0.3};
    for (int k = 0; k < 8; ++k) {
        const bool pressed = k % 2 == 1;
        DrawFace(c, k * 18 + 1, 1, 16, 16, 4.5, pressed ? kActiveFace : normal);
        const std::uint32_t colour = (k / 2 == 0) ? 0xFF8A80 : kIconLight;
        DrawIcon(c, icons[k / 2], k * 18 + 9, 9, 11, pressed ? 0xFFFFFF : colour);
    }
    return c.ToKeyed(kPlateTop);
}

// --- Pads ---------------------------------------------------------------------------------

const Face kPadValueFace{0xF1F5FB, 0xCCD8E8, 0x22324D, 0.5};
const Face kPadPencilFace{0xFBF3DF, 0xE3D2A6, 0x4A3B1C, 0.5};

// Toolbar pads and toggles, 16 x 14: value pad, pencil pad, blank (eraser), history, pause,
// solve cell, steps, colour pad, sketch.
Bitmap PadTiles(int scale) {
    Canvas c(9 * 16, 14, scale);
    for (int k = 0; k < 9; ++k) {
        DrawFace(c, k * 16 + 0.5, 0.5, 15, 13, 3, k == 1 ? kPadPencilFace : kPadValueFace);
    }
    const Icon icons[7] = {Icon::Clear, Icon::History,   Icon::Pause, Icon::SolveCell,
                           Icon::Steps, Icon::ColourPad, Icon::Sketch};
    for (int k = 2; k < 9; ++k) {
        DrawIcon(c, icons[k - 2], k * 16 + 8, 7, 10.5, kPadInk);
    }
    return c.ToKeyed(kPlateMid);
}

// Pop-up pad buttons, 20 x 20: 0 a digit (value mode), 1 pressed, 2 close, 3 erase,
// 4 spare, 5 a digit in pencil mode.
Bitmap ScratchTiles(int scale) {
    Canvas c(6 * 20, 20, scale);
    const Face faces[6] = {
        {0xFFFFFF, 0xDCE5F1, 0x5B6F8E, 0.0}, {0xCFE2FF, 0x9DBFF2, 0x2B5597, 0.0},
        {0xFFECEC, 0xF2BDBD, 0x8E3B3B, 0.0}, {0xFFFFFF, 0xDCE5F1, 0x5B6F8E, 0.0},
        {0xFFFFFF, 0xDCE5F1, 0x5B6F8E, 0.0}, {0xFFF8E6, 0xEEDDB0, 0x7A6330, 0.0},
    };
    for (int k = 0; k < 6; ++k) {
        DrawFace(c, k * 20 + 0.5, 0.5, 19, 19, 3.5, faces[k]);
    }
    DrawIcon(c, Icon::Clear, 3 * 20 + 10, 10, 12, 0x3A4A66);
    return c.ToKeyed(kPaper);
}

// The pop-up pad's shadows: a soft shadow of the 60 x 80 pad offset by 3, split into the
// strip right of the pad (16 x 80) and the strip under it (76 x 16). Black through grey
// coverage.
double ShadowAt(double x, double y) {
    auto edge = [](double t) { return 0.5 * (1 + std::erf(t / (2.2 * std::numbers::sqrt2))); };
    const double inX = edge(x - 3) - edge(x - 63);
    const double inY = edge(y - 3) - edge(y - 83);
    return 0.42 * inX * inY;
}

Bitmap ShadowCoverage(int width, int height, int left, int top, int scale) {
    Bitmap b(width * scale, height * scale);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const double a = ShadowAt(left + (x + 0.5) / scale, top + (y + 0.5) / scale);
            const auto g = static_cast<std::uint32_t>(std::lround(255 * a));
            b.Set(x, y, g << 16 | g << 8 | g);
        }
    }
    return b;
}

// --- Board --------------------------------------------------------------------------------

// Cell strip, 26 x 26: 0 an ordinary cell (clear, the box tile shows), 1 a cell that scores
// nothing or whose tier is blinking, 2 to 9 the Scramble tiers from 10 points to 1000 and
// more, 10 as 9.
constexpr std::uint32_t kTierColours[11] = {0,        0xE2E5EA, 0xDDF3D6, 0xC6EBC2,
                                            0xBFE6EC, 0xC8D9F7, 0xD9CEF4, 0xF4CDE4,
                                            0xFFDDB5, 0xFFCF73, 0xFFCF73};

Bitmap CellTiles(int scale) {
    Canvas c(11 * 26, 26, scale);
    for (int k = 1; k < 11; ++k) {
        const std::uint32_t fill = kTierColours[k];
        DrawFace(c, k * 26 + 1, 1, 24, 24, 3.5,
                 {MixColour(fill, 0xFFFFFF, 0.35), fill, MixColour(fill, 0x000000, 0.28), 0.0});
    }
    return c.ToKeyed(0xF4F6F9);
}

struct BoxStyle {
    std::uint32_t top;
    std::uint32_t bottom;
    std::uint32_t line;
    int pattern; // 0 plain, 1 fine paper grain, 2 graph paper, 3 wood grain, 4 dots
};

// The choices of board tile: each a 3 x 3 box of cells with its own inner grid lines.
const BoxStyle kBoxes[] = {
    {0xFFFFFF, 0xF1F4F8, 0xC3CBD6, 0}, // paper
    {0xFFFBF0, 0xF6EDD7, 0xD8C9A6, 1}, // ivory
    {0xEEF5FF, 0xDCE9FB, 0xAFC3E0, 0}, // sky
    {0xEEFAF1, 0xDDF1E3, 0xA9CCB3, 1}, // mint
    {0xF6F0FF, 0xE9E0FA, 0xC3B5E0, 4}, // lavender
    {0xF8EEDC, 0xEBD9B8, 0xC7AD80, 3}, // maple
    {0xFFFFFF, 0xF7F9FB, 0xB8C7DA, 2}, // graph paper
    {0xFFF2EE, 0xF9DFD6, 0xDDB3A5, 4}, // blush
};

void DrawBox(Canvas& c, int index) {
    cairo_t* cr = c.Context();
    const BoxStyle& s = kBoxes[index];
    const double x0 = index * 78;
    VerticalGradient(c, x0, 0, 78, 78, s.top, s.bottom);
    std::uint32_t seed = 1234567u + static_cast<std::uint32_t>(index) * 7919u;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    switch (s.pattern) {
    case 1: // paper grain: faint random specks
        for (int k = 0; k < 260; ++k) {
            const double x = x0 + random() * 78;
            const double y = random() * 78;
            c.SetColour(s.line, 0.10 + 0.08 * random());
            cairo_rectangle(cr, x, y, 0.7, 0.7);
            cairo_fill(cr);
        }
        break;
    case 2: // graph paper: a fine grid inside each cell
        for (int k = 1; k < 9 * 2; ++k) {
            if (k % 2 == 0) {
                continue;
            }
            const double at = k * 13.0 / 3.0 * 1.5;
            c.SetColour(s.line, 0.25);
            cairo_rectangle(cr, x0 + at, 0, 0.5, 78);
            cairo_rectangle(cr, x0, at, 78, 0.5);
            cairo_fill(cr);
        }
        break;
    case 3: // wood: wavy grain lines
        for (int k = 0; k < 16; ++k) {
            const double y = 2 + k * 4.9 + random() * 2;
            cairo_move_to(cr, x0, y);
            for (double x = 0; x <= 78; x += 6) {
                cairo_line_to(cr, x0 + x, y + 1.2 * std::sin(x / 11 + k));
            }
            c.SetColour(s.line, 0.22 + 0.1 * random());
            cairo_set_line_width(cr, 0.6 + 0.5 * random());
            cairo_stroke(cr);
        }
        break;
    case 4: // a soft dot in each cell's corner pattern
        for (int gy = 0; gy < 6; ++gy) {
            for (int gx = 0; gx < 6; ++gx) {
                cairo_arc(cr, x0 + 6.5 + gx * 13, 6.5 + gy * 13, 0.9, 0, 2 * std::numbers::pi);
                c.SetColour(s.line, 0.35);
                cairo_fill(cr);
            }
        }
        break;
    default:
        break;
    }
    // Inner grid lines between the three cells each way.
    c.SetColour(s.line);
    for (int k = 1; k < 3; ++k) {
        cairo_rectangle(cr, x0 + k * 26, 0, 1, 78);
        cairo_rectangle(cr, x0, k * 26, 78, 1);
    }
    cairo_fill(cr);
}

Bitmap BoxTiles(int scale) {
    const int count = static_cast<int>(std::size(kBoxes));
    Canvas c(count * 78, 78, scale);
    for (int k = 0; k < count; ++k) {
        DrawBox(c, k);
    }
    return c.ToKeyed(0xFFFFFF);
}

// --- Plate --------------------------------------------------------------------------------

// The plate serves twice: its top 18 rows lie behind the application bar across the screen,
// and its cell 0 (the screen width by 61 rows; 80 by the screen height in landscape) is the
// control panel's background. So it is a calm gradient with a fine texture.
Bitmap Plate(int width, int height, int scale) {
    Canvas c(width, height, scale);
    cairo_t* cr = c.Context();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    auto stop = [p](double at, std::uint32_t rgb) {
        cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                         ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    };
    stop(0, kPlateTop);
    stop(0.5, kPlateMid);
    stop(1, kPlateBottom);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Brushed texture: faint diagonal lines.
    for (int k = -height; k < width; k += 3) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + height, height);
    }
    c.SetColour(0xFFFFFF, 0.035);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, width, 1);
    c.SetColour(0xFFFFFF, 0.22);
    cairo_fill(cr);
    return c.ToKeyed(kPlateMid);
}

// --- Title picture and splash -------------------------------------------------------------

constexpr int kLogoWidth = 216;
constexpr int kLogoHeight = 176;

// A 3 x 3 block of tiles over the name. The bottom-right corner is kept clear for the
// version label the splash puts there (60 wide, from 130 below the top to 20 above the
// bottom).
void DrawLogo(Canvas& c) {
    cairo_t* cr = c.Context();
    const double tile = 26;
    const double gap = 4;
    const double block = 3 * tile + 2 * gap;
    const double x0 = (kLogoWidth - block) / 2;
    const double y0 = 8;
    const char32_t digits[9] = {U'2', 0, U'7', 0, U'5', 0, U'9', 0, U'1'};
    const std::uint32_t warm[3] = {0xFFC65C, 0xFF9A3C, 0xF0642E};
    // Shadow of the block.
    c.RoundedRect(x0 + 2, y0 + 4, block, block, 7);
    c.SetColour(0x000000, 0.35);
    cairo_fill(cr);
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            const double x = x0 + col * (tile + gap);
            const double y = y0 + r * (tile + gap);
            const std::uint32_t fill = warm[(r + col) % 3];
            DrawFace(c, x, y, tile, tile, 5,
                     {MixColour(fill, 0xFFFFFF, 0.3), fill, MixColour(fill, 0x000000, 0.45), 0.35});
            const char32_t d = digits[r * 3 + col];
            if (d) {
                const std::u32string s(1, d);
                const double w = c.TextWidth(fonts::kLatoBlack, 20, s);
                c.SetColour(0x5A1E0A, 0.55);
                c.Text(fonts::kLatoBlack, 20, s, x + (tile - w) / 2 + 0.6, y + 21.4);
                c.SetColour(0xFFFFFF);
                c.Text(fonts::kLatoBlack, 20, s, x + (tile - w) / 2, y + 20.6);
            }
        }
    }
    const std::u32string name = U"Orvilane";
    const double size = 36;
    const double w = c.TextWidth(fonts::kLatoBlack, size, name);
    const double x = (kLogoWidth - w) / 2;
    // A dark halo keeps the white name legible on the bright splash and on white dialogs.
    for (auto [dx, dy] : {std::pair{-1.0, 0.0},
                          {1.0, 0.0},
                          {0.0, -1.0},
                          {0.0, 1.0},
                          {1.0, 2.0},
                          {0.0, 2.5},
                          {-1.0, 1.0},
                          {1.0, 1.0}}) {
        c.SetColour(0x3A0E04, 0.6);
        c.Text(fonts::kLatoBlack, size, name, x + dx, 127 + dy);
    }
    c.SetColour(0xFFFFFF);
    c.Text(fonts::kLatoBlack, size, name, x, 127);
    const std::u32string tag = U"S U D O K U";
    const double tw = c.TextWidth(fonts::kLatoBold, 11, tag);
    c.SetColour(0x3A0E04, 0.6);
    c.Text(fonts::kLatoBold, 11, tag, (kLogoWidth - tw) / 2 + 1, 171);
    c.SetColour(0xFFE2B0);
    c.Text(fonts::kLatoBold, 11, tag, (kLogoWidth - tw) / 2, 170);
}

// The splash background: a warm glow rising from below, embers and a faint grid.
Bitmap Splash(int width, int height, int scale) {
    Canvas c(width, height, scale);
    cairo_t* cr = c.Context();
    // The fire burns below the picture, so the middle, where the title sits, is a deep red
    // that the title's warm tiles and white name stand out from.
    const double cx = width / 2.0;
    const double cy = height * 1.08;
    const double radius = std::max(width, height) * 1.05;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(glow, 0.0, 1.00, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(glow, 0.18, 1.00, 0.55, 0.18);
    cairo_pattern_add_color_stop_rgb(glow, 0.42, 0.62, 0.13, 0.05);
    cairo_pattern_add_color_stop_rgb(glow, 0.75, 0.24, 0.04, 0.05);
    cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.07, 0.02, 0.04);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // A faint board grid, lines of three.
    const double cell = 20;
    for (double x = std::fmod(cx, cell); x < width; x += cell) {
        cairo_rectangle(cr, x, 0, 0.6, height);
    }
    for (double y = std::fmod(cy, cell); y < height; y += cell) {
        cairo_rectangle(cr, 0, y, width, 0.6);
    }
    c.SetColour(0xFFFFFF, 0.05);
    cairo_fill(cr);
    // Embers: small glowing sparks, denser low in the picture.
    std::uint32_t seed = 20240611u;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    const int embers = width * height / 700;
    for (int k = 0; k < embers; ++k) {
        const double x = random() * width;
        const double y = height * std::pow(random(), 0.55);
        const double r = 0.6 + 1.6 * random();
        cairo_pattern_t* spark = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.5);
        const double a = 0.35 + 0.5 * random();
        cairo_pattern_add_color_stop_rgba(spark, 0, 1.0, 0.93, 0.7, a);
        cairo_pattern_add_color_stop_rgba(spark, 0.4, 1.0, 0.6, 0.2, a * 0.5);
        cairo_pattern_add_color_stop_rgba(spark, 1, 1.0, 0.4, 0.1, 0);
        cairo_arc(cr, x, y, r * 2.5, 0, 2 * std::numbers::pi);
        cairo_set_source(cr, spark);
        cairo_fill(cr);
        cairo_pattern_destroy(spark);
    }
    return c.ToOpaque(0x000000);
}

} // namespace

void MakeGameSkins(ArtOutput& out) {
    out.Section("Game skin (pkgst.vfs, pkgs.vfs)");
    for (int scale : {1, 2}) {
        const VfsVariant v{scale == 2, false, false};
        out.Keyed("pkgst.vfs", "Skin_MENUBUTTONS.bmp", v, MenuButtons(scale));
        out.Keyed("pkgst.vfs", "Skin_STATEBUTTONS.bmp", v, StateButtons(scale));
        out.Keyed("pkgst.vfs", "Skin_TASKBUTTONS.bmp", v, TaskButtons(scale));
        out.Keyed("pkgst.vfs", "Skin_SCRATCHTILES2.bmp", v, PadTiles(scale));
        out.Keyed("pkgst.vfs", "Skin_SCRATCHTILES.bmp", v, ScratchTiles(scale));
        out.Keyed("pkgst.vfs", "Skin_BACKGROUND_SELECT.bmp", v, BoxTiles(scale));
        out.Keyed("pkgs.vfs", "Skin_TILES.bmp", v, CellTiles(scale));
        const Bitmap black16x80(16 * scale, 80 * scale, 0x000000);
        const Bitmap black76x16(76 * scale, 16 * scale, 0x000000);
        out.AlphaPair("pkgs.vfs", "Skin_SCRATCHSHADOWR.bmp", "Skin_SCRATCHSHADOWR_A.bmp", v,
                      black16x80, ShadowCoverage(16, 80, 60, 0, scale));
        out.AlphaPair("pkgs.vfs", "Skin_SCRATCHSHADOWB.bmp", "Skin_SCRATCHSHADOWB_A.bmp", v,
                      black76x16, ShadowCoverage(76, 16, 0, 80, scale));
        Canvas logo(kLogoWidth, kLogoHeight, scale);
        DrawLogo(logo);
        out.AlphaPair("pkgs.vfs", "Skin_SUDOKU.bmp", "Skin_SUDOKU_A.bmp", v, logo.ToColour(),
                      logo.ToAlphaGrey());
    }
    // The plate: the portrait one serves 240-wide screens (portrait and square); landscape
    // and the 320 square screen have their own widths and layouts.
    const struct {
        VfsVariant v;
        int width, height;
    } plates[] = {
        {{false, false, false}, 240, 64}, {{false, false, true}, 320, 240},
        {{false, true, true}, 320, 64},   {{true, false, false}, 240, 64},
        {{true, false, true}, 320, 240},
    };
    for (const auto& p : plates) {
        out.Keyed("pkgst.vfs", "Skin_PLATE.bmp", p.v, Plate(p.width, p.height, p.v.hiRes ? 2 : 1));
    }
    for (const Screen& s : Screens()) {
        const int scale = s.variant.hiRes ? 2 : 1;
        out.Jpeg("pkgs.vfs", "Skin_LOGO_fire.jpg", s.variant,
                 Splash(s.width / scale, s.height / scale, scale), 90);
    }
}
