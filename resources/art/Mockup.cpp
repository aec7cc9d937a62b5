// Mock screens: the portrait game screen at both resolutions, a dialog over the board and
// the splash. Coordinates are the 240 x 320 layout's, doubled on hi-res.
#include "resources/art/Mockup.h"

#include "resources/art/FontArt.h"
#include "resources/art/Palette.h"
#include "tools/ArtOutput.h"
#include "tools/Compositor.h"

#include <stdexcept>
#include <string>

namespace {

// Composes preview pictures of whole screens by copying cells, skins and text from art entries
// already held by the ArtOutput, which must therefore be filled before MakeMockups runs. For both
// scales it builds a game screen and a splash, each on its own Screen, which ties together the
// picture, the compositor painting on it and the variant used for lookups. Drawing goes from back
// to front, so the order of calls decides what covers what. Positions are layout units until R or
// a multiplication by the scale turns them into pixels, and that must happen exactly once.
class Screen {
public:
    // m_c is built on m_picture, so m_picture has to stay declared before it: members are
    // initialised in declaration order. Only scale 2 sets the variant's first flag; any other
    // scale would stretch the coordinates but look up the same entries as scale 1.
    Screen(ArtOutput& out, int scale, int width, int height)
        : m_out(out), m_s(scale), m_picture(width * scale, height * scale, 0x000000),
          m_c(m_picture), m_v{scale == 2, false, false} {}

    Bitmap& Picture() { return m_picture; }
    Compositor& C() { return m_c; }
    int S() const { return m_s; }
    VfsVariant V() const { return m_v; }
    // Layout units in, pixels out: R(78, 18, 81, 258) at scale 2 is {156, 36, 162, 516}. Do not
    // pass it a rectangle that is already in pixels.
    Rect R(int l, int t, int r, int b) const { return {l * m_s, t * m_s, r * m_s, b * m_s}; }
    const Bitmap& P(const std::string& name) const { return m_out.Picture(name, m_v); }
    const Bitmap& Cover(const std::string& name) const { return m_out.CoverageOf(name, m_v); }

    // Cell k of a strip of w x h cells, keyed, at (x, y).
    void Cell(const std::string& strip, int k, int w, int h, int x, int y, int opacity = 255) {
        // The source goes through R as well, because the hi-res strip is itself twice as large:
        // cell 6 of an 18-wide strip is read from pixel 216 to 252 at scale 2.
        m_c.Keyed(P(strip), R(k * w, 0, (k + 1) * w, h), x * m_s, y * m_s, opacity);
    }
    // The definition supplies the character list and alpha setting that belong to the entry's
    // picture. A name without a definition throws, which ends the whole mock-up run.
    BitmapFont Font(const std::string& entry) const {
        for (const FontDefinition& f : FontDefinitions()) {
            if (f.entry == entry) {
                return BitmapFont(m_out.Picture(entry, m_v), f.characters, f.style.alpha);
            }
        }
        throw std::runtime_error("no font " + entry);
    }

private:
    ArtOutput& m_out;
    int m_s;
    Bitmap m_picture;
    Compositor m_c;
    VfsVariant m_v;
};

// A sliced skin drawn over r as the skin buttons draw it: corners and ends at natural size,
// middles tiled.
void DrawSliced(Compositor& c, const Bitmap& colour, const Bitmap& coverage, Rect r) {
    int colStart[5] = {}, colWidth[5] = {}, rowStart[5] = {}, rowHeight[5] = {};
    // Splits one edge into five runs divided by four key-coloured pixels. With K as the key,
    // AAKBKCCKDKE gives starts 0, 3, 5, 8, 10 and sizes 2, 1, 2, 1, 1. Missing separators leave
    // the later sizes at zero, and a fifth one counts as an ordinary pixel.
    auto parse = [](int length, auto magentaAt, int* start, int* size) {
        int run = 0, j = 0;
        for (int i = 0; i < length; ++i) {
            if (run == 0 && j < 5) {
                start[j] = i;
            }
            if (magentaAt(i) && j < 4) {
                size[j++] = run;
                run = 0;
            } else {
                ++run;
            }
        }
        size[j] = run;
    };
    // Compared as 16-bit values, so a colour that rounds to the same value as the key also
    // separates.
    const std::uint16_t key = To565(kMagenta);
    // Columns are read along the top row and rows down the left column, so the separators must be
    // present there.
    parse(
        colour.Width(), [&](int x) { return To565(colour.At(x, 0)) == key; }, colStart, colWidth);
    parse(
        colour.Height(), [&](int y) { return To565(colour.At(0, y)) == key; }, rowStart, rowHeight);
    // Slices 0 and 1 are placed from the left, 3 and 4 from the right. With r from 12 to 82 and
    // widths 5, 1, 1, 5 around the middle, they land at 12, 17, 76 and 77. Entry 2 is a
    // placeholder, as the middle gets its own limits below.
    int colAt[5] = {r.left, r.left + colWidth[0], 0, r.right - colWidth[4] - colWidth[3],
                    r.right - colWidth[4]};
    int rowAt[5] = {r.top, r.top + rowHeight[0], 0, r.bottom - rowHeight[4] - rowHeight[3],
                    r.bottom - rowHeight[4]};
    // Colour and coverage are read at the same place, so both pictures must share one layout.
    auto piece = [&](int i, int j, int x, int y, int w, int h) {
        c.Alpha(colour, coverage, {colStart[i], rowStart[j], colStart[i] + w, rowStart[j] + h}, x,
                y);
    };
    for (int i : {0, 1, 3, 4}) {
        for (int j : {0, 1, 3, 4}) {
            piece(i, j, colAt[i], rowAt[j], colWidth[i], rowHeight[j]);
        }
    }
    const int midLeft = r.left + colWidth[0] + colWidth[1];
    const int midRight = r.right - colWidth[4] - colWidth[3];
    const int midTop = r.top + rowHeight[0] + rowHeight[1];
    const int midBottom = r.bottom - rowHeight[4] - rowHeight[3];
    // Draws the nine pieces in the middle column or middle row; the other sixteen are already in
    // place.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (i != 2 && j != 2) {
                continue;
            }
            const int x0 = i == 2 ? midLeft : colAt[i];
            const int x1 = i == 2 ? midRight : colAt[i] + colWidth[i];
            const int y0 = j == 2 ? midTop : rowAt[j];
            const int y1 = j == 2 ? midBottom : rowAt[j] + rowHeight[j];
            const int tw = i == 2 ? colWidth[2] : colWidth[i];
            const int th = j == 2 ? rowHeight[2] : rowHeight[j];
            // The size test also prevents an endless loop, since a step of zero would never
            // advance. The last tile is cut to fit: a middle of 58 with a tile of 20 is filled as
            // 20, 20, 18.
            for (int y = y0; tw > 0 && th > 0 && y < y1; y += th) {
                for (int x = x0; x < x1; x += tw) {
                    piece(i, j, x, y, std::min(tw, x1 - x), std::min(th, y1 - y));
                }
            }
        }
    }
}

void Board(Screen& s, int top) {
    Compositor& c = s.C();
    for (int by = 0; by < 3; ++by) {
        for (int bx = 0; bx < 3; ++bx) {
            // Boxes are 78 wide with gaps of 3, hence the step of 81 and a board of 3 * 78 + 2 * 3
            // = 240.
            s.Cell("Skin_BACKGROUND_SELECT.bmp", 0, 78, 78, bx * 81, top + by * 81);
        }
    }
    const BitmapFont digits = s.Font("Skin_FONT_BLUNT_FAC.bmp");
    const BitmapFont pencil = s.Font("Skin_FONT_SCRATCH_FAC.bmp");
    const char* givens =
        "5.3..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    const char* entered =
        "..4......7...........2...........5...................................4..........";
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Every third column adds a 3-unit gap: column 7 starts at 182 + 6 = 188.
            const int l = x * 26 + 3 * (x / 3);
            const int t = top + y * 26 + 3 * (y / 3);
            const int tier = (x == 7 && y == 1) ? 5 : (x == 8 && y == 2) ? 9 : 0;
            s.Cell("Skin_TILES.bmp", tier, 26, 26, l, t);
            const char g = givens[y * 9 + x];
            const char e = entered[y * 9 + x];
            // A given takes precedence over an entered digit in the same cell, and also decides
            // the colour.
            if (g != '.' || e != '.') {
                const std::u32string text(1, static_cast<char32_t>(g != '.' ? g : e));
                digits.DrawCentred(c, text, s.R(l, t, l + 26, t + 26),
                                   g != '.' ? 0x000000 : 0x2050C8);
            } else if ((x + y) % 4 == 1) {
                for (int k = 0; k < 9; ++k) {
                    // As 7 leaves 1 when divided by 3, this keeps three marks, all in one column
                    // of the cell. For x + y = 1, k is 2, 5 and 8, so 3, 6 and 9 appear at the
                    // right.
                    if ((k * 7 + x + y) % 3 != 0) {
                        continue;
                    }
                    // Whole division gives 8, so three slots take 24 of the 26 units and the
                    // offsets 1 and 2 share out the rest. It is worked out before scaling, so
                    // hi-res slots are exactly twice as large.
                    const int e3 = 26 / 3;
                    const int pl = l + 1 + (k % 3) * e3;
                    const int pt = t + 2 + (k / 3) * e3;
                    pencil.DrawCentred(c, std::u32string(1, static_cast<char32_t>(U'1' + k)),
                                       s.R(pl, pt, pl + e3, pt + e3), 0x5A6E8C);
                }
            }
        }
    }
    const std::uint32_t grid = 0x646464;
    // The bars fill the gaps between boxes, at 78 to 81 and 159 to 162.
    c.Fill(s.R(78, top, 81, top + 240), grid);
    c.Fill(s.R(159, top, 162, top + 240), grid);
    c.Fill(s.R(0, top + 78, 240, top + 81), grid);
    c.Fill(s.R(0, top + 159, 240, top + 162), grid);
    c.Outline(s.R(0, top, 241, top + 240), grid);
}

void GameScreen(ArtOutput& out, int scale) {
    Screen s(out, scale, 240, 320);
    Compositor& c = s.C();
    const BitmapFont white = s.Font("Skin_FONT_RGB_28_WHITE.bmp");
    const BitmapFont strip = s.Font("Skin_FONT_STRIP.bmp");
    // Application bar.
    c.Keyed(s.P("Skin_PLATE.bmp"), s.R(0, 0, 240, 18), 0, 0);
    s.Cell("Skin_TASKBUTTONS.bmp", 6, 18, 18, 0, 0, 220);
    s.Cell("Skin_TASKBUTTONS.bmp", 4, 18, 18, 18, 0, 220);
    s.Cell("Skin_TASKBUTTONS.bmp", 2, 18, 18, 204, 0);
    s.Cell("Skin_TASKBUTTONS.bmp", 0, 18, 18, 222, 0);
    white.DrawCentred(c, U"\u00AC82%", s.R(50, 0, 110, 15), 0);
    white.DrawCentred(c, U"12:45", s.R(136, 0, 185, 15), 0);
    Board(s, 18);
    // Control panel.
    c.Keyed(s.P("Skin_PLATE.bmp"), s.R(0, 7, 240, 54), 0, 258 * scale);
    for (int j = 0; j < 10; ++j) {
        const bool selected = j == 4;
        // Ten tiles of 16 run from 79 to 239. The first has its own cell and no digit; the
        // selected one is drawn at full opacity.
        s.Cell("Skin_SCRATCHTILES2.bmp", j == 0 ? 2 : 0, 16, 14, 79 + 16 * j, 260,
               selected ? 255 : 125);
        if (j > 0) {
            strip.DrawCentred(c, std::u32string(1, static_cast<char32_t>(U'0' + j)),
                              s.R(79 + 16 * j, 260, 95 + 16 * j, 274), 0);
        }
        if (j > 0) {
            s.Cell("Skin_SCRATCHTILES2.bmp", 1, 16, 14, 79 + 16 * j, 275, 125);
            strip.DrawCentred(c, std::u32string(1, static_cast<char32_t>(U'0' + j)),
                              s.R(79 + 16 * j, 275, 95 + 16 * j, 289), 0);
        }
    }
    s.Cell("Skin_SCRATCHTILES2.bmp", 7, 16, 14, 79, 275, 125);
    s.Cell("Skin_SCRATCHTILES2.bmp", 8, 16, 14, 63, 275, 125);
    s.Cell("Skin_SCRATCHTILES2.bmp", 4, 16, 14, 1, 260, 125);
    s.Cell("Skin_SCRATCHTILES2.bmp", 5, 16, 14, 1, 275, 125);
    s.Cell("Skin_SCRATCHTILES2.bmp", 3, 16, 14, 17, 275, 255);
    s.Cell("Skin_SCRATCHTILES2.bmp", 6, 16, 14, 33, 275, 125);
    white.DrawCentred(c, U"00:04:12", s.R(26, 259, 75, 274), 0);
    white.DrawCentred(c, U"1250", s.R(26, 275, 75, 290), 0);
    const int play[6] = {7, 8, 9, 10, 11, 12};
    const int modes[6] = {0, 2, 4, 6, 8, 10};
    for (int k = 0; k < 6; ++k) {
        s.Cell("Skin_STATEBUTTONS.bmp", play[k], 40, 15, 40 * k, 290);
        // The third button takes the odd cell next to its even one, 5 instead of 4.
        s.Cell("Skin_MENUBUTTONS.bmp", modes[k] + (k == 2 ? 1 : 0), 40, 15, 40 * k, 305);
    }
    // Must come before the dialog, which is painted over the same bitmap.
    out.Preview(ArtOutput::Label("mock-up: game screen", s.V()), s.Picture());

    // The same screen with the new-game dialog and the pop-up pad over the board.
    const BitmapFont text = s.Font("Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    const BitmapFont bold = s.Font("Skin_FONT_FAC_20_XCELSION_BOLD.bmp");
    // At opacity 200 of 255 the board stays faintly visible through the panel.
    c.Fill(s.R(10, 40, 230, 236), 0xFFFFFF, 200);
    c.Outline(s.R(10, 40, 230, 236), 0x000000);
    c.Fill(s.R(60, 48, 180, 68), kPlateBottom);
    bold.DrawCentred(c, U"HARD", s.R(60, 48, 180, 68), 0xFFAF64);
    text.DrawCentred(c, U"Enter Board Seed:", s.R(20, 70, 220, 87), 0x000000);
    for (int k = 0; k < 6; ++k) {
        const int x = 60 + 20 * k;
        const int y = 92;
        c.Keyed(s.P("Skin_SPINVUP.bmp"), s.R(0, 0, 20, 10), x * scale, y * scale);
        // (k * 3 + 1) % 10 gives the digits 1, 4, 7, 0, 3, 6, and each selects a 20-wide cell: for
        // k = 1 that is 80 to 100. The arrows above and below are 10 high, so a spinner covers y
        // 92 to 132.
        c.Keyed(s.P("Skin_SPINDIGITS.bmp"),
                s.R((k * 3 + 1) % 10 * 20, 0, ((k * 3 + 1) % 10 + 1) * 20, 20), x * scale,
                (y + 10) * scale);
        c.Keyed(s.P("Skin_SPINOVERLAY.bmp"), s.R(0, 0, 20, 20), x * scale, (y + 10) * scale, 100);
        c.Outline(s.R(x, y + 10, x + 20, y + 30), 0x000000);
        c.Keyed(s.P("Skin_SPINVDOWN.bmp"), s.R(0, 0, 20, 10), x * scale, (y + 30) * scale);
    }
    text.DrawCentred(c, U"Games Solved: 12", s.R(20, 140, 220, 157), 0x000000);
    text.DrawCentred(c, U"Best Time: 00:06:31", s.R(20, 157, 220, 174), 0x000000);
    const char32_t* captions[3] = {U"Cancel", U"Random", U"OK"};
    for (int k = 0; k < 3; ++k) {
        // r is in pixels already, so the skin and the caption both use it as it is. The buttons
        // are 70 wide in steps of 72 and end at 226, inside the panel's edge at 230.
        const Rect r = s.R(12 + k * 72, 200, 82 + k * 72, 225);
        DrawSliced(c, s.P("Plindor02.bmp"), s.Cover("Plindor02.bmp"), r);
        text.DrawCentred(c, captions[k], r, 0x000000);
    }
    c.Keyed(s.P("Skin_CHECKBOX.bmp"), s.R(17, 0, 34, 17), 20 * scale, 178 * scale);
    c.Keyed(s.P("Skin_CHECKBOX.bmp"), s.R(0, 0, 17, 17), 40 * scale, 178 * scale);
    // Pop-up pad at the right.
    const int px = 150, py = 120;
    // The pad is 3 by 4 tiles of 20, so the shadows start at its right edge, 60, and its lower
    // edge, 80. The lower one is 76 wide, 60 + 16, to cover the corner as well.
    c.Alpha(s.P("Skin_SCRATCHSHADOWR.bmp"), s.Cover("Skin_SCRATCHSHADOWR.bmp"), s.R(0, 0, 16, 80),
            (px + 60) * scale, py * scale);
    c.Alpha(s.P("Skin_SCRATCHSHADOWB.bmp"), s.Cover("Skin_SCRATCHSHADOWB.bmp"), s.R(0, 0, 76, 16),
            px * scale, (py + 80) * scale);
    const BitmapFont digits = s.Font("Skin_FONT_BLUNT_FAC.bmp");
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 3; ++col) {
            // The bottom row uses cells 3, 0 and 2; its first tile gets no text, the others a
            // question mark and an X.
            const int cell = r < 3 ? 0 : col == 0 ? 3 : col == 1 ? 0 : 2;
            s.Cell("Skin_SCRATCHTILES.bmp", cell, 20, 20, px + 20 * col, py + 20 * r);
            const Rect box = s.R(px + 20 * col, py + 20 * r, px + 20 * col + 20, py + 20 * r + 20);
            if (r < 3) {
                digits.DrawCentred(c, std::u32string(1, static_cast<char32_t>(U'1' + r * 3 + col)),
                                   box, 0x2050C8);
            } else if (col > 0) {
                digits.DrawCentred(c, col == 1 ? U"?" : U"X", box, 0x2050C8);
            }
        }
    }
    out.Preview(ArtOutput::Label("mock-up: dialog and pop-up pad", s.V()), s.Picture());
}

void SplashScreen(ArtOutput& out, int scale) {
    Screen s(out, scale, 240, 320);
    Compositor& c = s.C();
    c.Opaque(s.P("Skin_LOGO_fire.jpg"), s.R(0, 0, 240, 320), 0, 0);
    const Bitmap& logo = s.P("Skin_SUDOKU.bmp");
    // The logo's size is already in pixels, so only the screen size is multiplied by the scale.
    const int l = (240 * scale - logo.Width()) / 2;
    const int t = (320 * scale - logo.Height()) / 2;
    c.Alpha(logo, s.Cover("Skin_SUDOKU.bmp"), {0, 0, logo.Width(), logo.Height()}, l, t);
    const BitmapFont text = s.Font("Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp");
    const int r = l + logo.Width();
    const int b = t + logo.Height();
    // This box hangs from the logo's right edge, 130 units below its top and 20 above its bottom,
    // so the logo must be more than 150 units high for the text to have room.
    text.DrawCentred(c, U"V2.00", {r - 60 * scale, t + 130 * scale, r, b - 20 * scale}, 0xFFFFFF);
    out.Preview(ArtOutput::Label("mock-up: splash", s.V()), s.Picture());
}

} // namespace

void MakeMockups(ArtOutput& out) {
    out.Section("Mock-ups (composed from the entries above, as the game lays them out)");
    for (int scale : {1, 2}) {
        GameScreen(out, scale);
        SplashScreen(out, scale);
    }
}
