// BoardCell: the layers of one cell and their rectangles. Every inset doubles on hi-res screens
// except the candidate squares, which keep their low-resolution offsets.
#include "game/screens/BoardCell.h"

#include "framework/CVxTheme.h"
#include "game/ColourPalette.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"

#include <cmath>

namespace {

// One per shown number 0..9; a number outside that range (the pop-up pad's row of tools shows
// 10) never flashes.
int g_blackoutCounts[10] = {};

// Indexed by the shown number and shared by all cells, so a paint of one cell moves the fade on
// for every other cell with that number.
float g_flash[10] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100};

constexpr uint32_t kFlashColour = 0x5A5A5A;
constexpr uint32_t kCandidateOtherColour = 0x969696;
constexpr uint32_t kCandidateCurrentColour = 0x0032FF;

// By display state; the states no hint sets (1, 4 and above 8) share the fewest-candidates
// grey.
uint32_t StateColour(int state) {
    switch (state) {
    case CellState::kAnswer:
        return 0x78FF78;
    case CellState::kCovered:
        return 0x4678FF;
    case CellState::kKey:
        return 0x28FAFA;
    case CellState::kSubset:
        return 0xFFFF64;
    case CellState::kFormation:
        return 0xFF64FF;
    default:
        return 0x969696;
    }
}

} // namespace

// Keeps references to the play state and the options, so both must outlive the cell. The scale is
// read once, here, and does not follow a later change of screen.
BoardCell::BoardCell(const CVxFrameImageButtonParams& params, const PlayState& play,
                     const Options& options)
    : CVxFrameImageButton(params), m_play(play), m_options(options),
      m_scale(Graphics::Instance().Screen().IsHiRes() ? 2 : 1) {
    m_own.Reset();
    if (GameSkin* skin = GameSkin::Instance()) {
        m_pencilFont.BindTo(skin->CellStyle().m_pencilFont, false);
    }
    // Label k carries the number k + 1, the same pairing as bit k of the pencil and candidate
    // sets.
    char16_t digit[2] = {u'1', 0};
    for (Text& label : m_pencilLabels) {
        label.Set(digit);
        ++digit[0];
    }
}

BoardCell::~BoardCell() = default;

void BoardCell::SetCoordinates(int x, int y) {
    m_x = static_cast<int16_t>(x);
    m_y = static_cast<int16_t>(y);
}

void BoardCell::ShowGridCell(bool given, int value, uint16_t excludedPencil) {
    m_own.m_given = given ? 1 : 0;
    Style().m_font.SetColour(given ? 0 : m_options.m_numberColour);
    // The caption is rewritten only when the number differs. Code that writes the number through
    // OwnState must therefore set the caption itself, or a later call with the same value leaves
    // the old text.
    if (value != m_own.m_number) {
        m_own.m_number = static_cast<int16_t>(value);
        m_own.ValueText(Caption());
    }
    // Turns excluded numbers into shown ones within nine bits: 507 excludes all but bit 2, so 511
    // & ~507 is 4 and only the 3 is pencilled. 511 gives 0, no marks.
    m_own.m_pencil = static_cast<uint16_t>(511u & ~excludedPencil);
    Invalidate();
}

int BoardCell::BlackoutCount(int value) {
    return value >= 0 && value <= 9 ? g_blackoutCounts[value] : 0;
}

void BoardCell::SetBlackoutCounts(const int counts[10]) {
    for (int i = 0; i < 10; ++i) {
        g_blackoutCounts[i] = counts[i];
    }
}

float BoardCell::FlashValue(int number) {
    return number >= 0 && number <= 9 ? g_flash[number] : kFlashStart;
}

void BoardCell::ResetFlashValues() {
    for (float& value : g_flash) {
        value = kFlashStart;
    }
}

// The flag spares the nine labels a new font at every paint. OnReleaseResources clears it, and the
// next PaintNumber binds them again.
void BoardCell::BindPencilFont() {
    if (m_labelsBound) {
        return;
    }
    for (Text& label : m_pencilLabels) {
        label.SetFont(m_pencilFont);
    }
    m_labelsBound = true;
}

void BoardCell::OnReleaseResources() {
    // The labels are given an empty reference first, so that they no longer hold the pencil font
    // when the cell releases its own.
    const ResourceRef none;
    for (Text& label : m_pencilLabels) {
        label.SetFont(none);
    }
    m_labelsBound = false;
    m_pencilFont.Release();
    Strip().Release();
}

// Nine empty cells would also count as 9 for the number 0, so PaintNumber asks this only for a
// number other than 0.
bool BoardCell::IsBlackedOut(int number) const {
    return m_play.m_blackoutActive != 0 && m_play.m_mode == kPlayMode && BlackoutCount(number) == 9;
}

void BoardCell::PaintFocus(Image* image, const Rect& clip, int alpha) {
    if (!HasFocus()) {
        return;
    }
    const CVxTheme* theme = CVxTheme::Instance();
    const uint32_t colour = theme != nullptr ? theme->Focus().m_focusColour : 0x64FF64;
    const Rect& r = GetRect();
    // Two nested outlines, the second one pixel further in, make a thicker border. These offsets
    // do not use m_scale.
    image->DrawRect(clip, alpha, r.left + 1, r.top + 1, r.right, r.bottom, colour);
    image->DrawRect(clip, alpha, r.left + 2, r.top + 2, r.right - 1, r.bottom - 1, colour);
}

// Tier 0 (no Scramble) shows the button's own cells; a blinking tier (tier + 10) shows cell 1.
void BoardCell::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const int tier = m_global != nullptr ? m_global->m_tier : 0;
    Graphic* strip = Strip().Get();
    if (tier == 0 || strip == nullptr || strip->GetWidth() <= 0) {
        CVxFrameImageButton::PaintBackground(image, clip, alpha);
        return;
    }
    // Tiers 1 to 10 pick the strip cell of the same index, while a tier such as 13 falls back to
    // cell 1.
    const int cell = tier <= 10 ? tier : 1;
    const int opacity = IsPressed() ? Style().m_pressedOpacity : Style().m_normalOpacity;
    const Rect& r = GetRect();
    strip->Blit(clip, Image::CombineOpacity(opacity, alpha), CellWidth() * cell, 0,
                CellWidth() * (cell + 1), CellHeight(), r.left, r.top, image);
}

void BoardCell::PaintCaption(Image* image, const Rect& clip, int alpha) {
    // In Blackout play the numbers-over-highlights option is not asked: the flash lies at the
    // bottom and the number on top. Otherwise the option decides whether the number is painted
    // last or lies under the translucent marks.
    if (m_play.m_blackoutActive != 0 && m_play.m_mode == kPlayMode) {
        PaintFlash(image, clip, alpha);
        PaintHintMarks(image, clip, alpha);
        PaintColourMark(image, clip, alpha);
        PaintCandidates(image, clip, alpha);
        PaintNumber(image, clip, alpha);
    } else if (m_options.m_numbersOverHighlights != 0) {
        PaintHintMarks(image, clip, alpha);
        PaintColourMark(image, clip, alpha);
        PaintCandidates(image, clip, alpha);
        PaintNumber(image, clip, alpha);
    } else {
        PaintNumber(image, clip, alpha);
        PaintHintMarks(image, clip, alpha);
        PaintColourMark(image, clip, alpha);
        PaintCandidates(image, clip, alpha);
    }
}

// The opacity grows from 0 to alpha as the flash value falls from 100 toward 0.
void BoardCell::PaintFlash(Image* image, const Rect& clip, int alpha) {
    const int n = m_own.m_number;
    if (n < 0 || n > 9) {
        return;
    }
    // An incomplete number puts its fade back to the start, so completing it again flashes from
    // the beginning.
    if (n == 0 || BlackoutCount(n) != 9) {
        g_flash[n] = kFlashStart;
        return;
    }
    float& flash = g_flash[n];
    // At alpha 255, a flash value of 100 gives k = 0 and opacity 0. At 50, k is -127 and the
    // opacity is (128 * 256 >> 8) - 1 = 127.
    const int k = static_cast<int>(-255.0 * (100.0 - flash) * 0.01);
    const Rect& r = GetRect();
    image->FillRect(clip, ((1 - k) * (alpha + 1) >> 8) - 1, r.left + m_scale, r.top + m_scale,
                    r.right, r.bottom, kFlashColour);
    // Nine cells painted once each take the shared value from 100 to about 63. After some 135
    // paints it drops below 0.1 and the cells stop asking for repaints, but the nearly opaque fill
    // is still painted whenever they are.
    flash *= 0.95f;
    if (flash > 0.1f) {
        Invalidate();
    }
}

// The side bars run only between the top and bottom ones, so no corner is blended twice at a
// partial opacity. Each bar is 4 * s thick.
void BoardCell::PaintBars(Image* image, const Rect& clip, int opacity, uint32_t colour) {
    const Rect& r = GetRect();
    const int s = m_scale;
    image->FillRect(clip, opacity, r.left + s, r.top + s, r.right, r.top + 5 * s, colour);
    image->FillRect(clip, opacity, r.left + s, r.bottom - 4 * s, r.right, r.bottom, colour);
    image->FillRect(clip, opacity, r.left + s, r.top + 5 * s, r.left + 5 * s, r.bottom - 4 * s,
                    colour);
    image->FillRect(clip, opacity, r.right - 4 * s, r.top + 5 * s, r.right, r.bottom - 4 * s,
                    colour);
}

void BoardCell::PaintColourMark(Image* image, const Rect& clip, int alpha) {
    if (m_global == nullptr || m_global->m_colour == 0) {
        return;
    }
    PaintBars(image, clip, Image::CombineOpacity(alpha, 200),
              ColourPalette::Colour(m_global->m_colour));
}

void BoardCell::PaintNumber(Image* image, const Rect& clip, int alpha) {
    BindPencilFont();
    for (Text& label : m_pencilLabels) {
        // Colours are set at every paint, so a changed option shows at the next one. A given is
        // left out below and keeps the black that ShowGridCell set.
        label.SetStyle(m_options.m_pencilColour);
    }
    if (m_own.m_given == 0) {
        Style().m_font.SetColour(m_options.m_numberColour);
    }
    const int n = m_own.m_number;
    if (n != 0) {
        // A blacked-out number leaves the cell without a digit, and the return keeps pencil marks
        // out of any cell that has a number.
        if (!IsBlackedOut(n)) {
            CVxFrameImageButton::PaintCaption(image, clip, alpha);
        }
        return;
    }
    // The 3 x 3 grid lies inside the tile's frame, centred; a grid of a third of the whole cell
    // from 1 (2) pixel(s) in would run its lowest marks over the cell's bottom edge.
    const Rect& r = GetRect();
    // For a cell 28 pixels wide at scale 1, inner is 26, e is 8 and the offset is 2, so the
    // columns start at 2, 10 and 18 and end at 26. The width also sets the row height, which
    // expects square cells.
    const int inner = r.right - r.left - 2 * m_scale;
    const int e = inner / 3;
    const int offset = m_scale + (inner - 3 * e) / 2;
    // A highlighted candidate is shown even if the player has not pencilled it.
    const unsigned shown = m_own.m_pencil | (m_global != nullptr ? m_global->m_highlighted : 0u);
    for (int k = 0; k < 9; ++k) {
        if ((shown & (1u << k)) == 0) {
            continue;
        }
        const int left = r.left + offset + (k % 3) * e;
        const int top = r.top + offset + (k / 3) * e;
        m_pencilLabels[k].Draw(clip, alpha, left, top, left + e, top + e, 0, 0,
                               CVxTheme::ScratchText(), image, true, true);
    }
}

void BoardCell::PaintHintMarks(Image* image, const Rect& clip, int alpha) {
    if (m_global == nullptr) {
        return;
    }
    const int opacity = Image::CombineOpacity(alpha, 125);
    const uint16_t flags = m_global->m_drawFlags;
    const Rect& r = GetRect();
    const bool hiRes = m_scale == 2;
    // The display state gives the colour of the marks in this block, so without a state none of
    // them is painted. The frames further down have their own colours and depend on their flags
    // alone.
    if (m_global->m_displayState != CellState::kNoState) {
        const uint32_t colour = StateColour(m_global->m_displayState);
        if (flags & CellState::kMarked) {
            const int in = hiRes ? 10 : 5;
            const int out = hiRes ? 8 : 4;
            image->FillRect(clip, opacity, r.left + in, r.top + in, r.right - out, r.bottom - out,
                            colour);
        }
        // In a cell 26 pixels wide the column band spans 9 to 17, and in a hi-res one of 52 it
        // spans 19 to 35, twice as wide. With both band flags set, the crossing is blended twice.
        const int bandIn = hiRes ? 19 : 9;
        const int bandOut = hiRes ? 17 : 9;
        if (flags & CellState::kColumnBand) {
            image->FillRect(clip, opacity, r.left + bandIn, r.top + m_scale, r.right - bandOut,
                            r.bottom, colour);
        }
        if (flags & CellState::kRowBand) {
            image->FillRect(clip, opacity, r.left + m_scale, r.top + bandIn, r.right,
                            r.bottom - bandOut, colour);
        }
        if (flags & CellState::kKeyMark) {
            image->FillRect(clip, opacity, r.left + m_scale, r.top + m_scale, r.right, r.bottom,
                            colour);
        }
        if (flags & CellState::kNakedMark) {
            PaintBars(image, clip, opacity, colour);
        }
    }
    const struct {
        uint16_t flag;
        uint32_t colour;
    } frames[] = {
        {CellState::kCornerFrame, 0x0000FF},
        {CellState::kXYWingFrame, 0x00FF00},
        {CellState::kSwordfishFrame, 0xFF0000},
        {CellState::kJellyfishFrame, 0xFFFF00},
    };
    // All frames cover the same bars, so with several flags set they blend over one another in
    // table order.
    for (const auto& frame : frames) {
        if (flags & frame.flag) {
            PaintBars(image, clip, opacity, frame.colour);
        }
    }
}

void BoardCell::PaintCandidates(Image* image, const Rect& clip, int alpha) {
    if (m_global == nullptr) {
        return;
    }
    const int opacity = Image::CombineOpacity(alpha, 180);
    const Rect& r = GetRect();
    // A third of the whole cell, unlike the inner grid of PaintNumber: at 28 pixels e is 9, and
    // the middle square spans 11 to 19 where the pencil mark spans 10 to 18.
    const int e = (r.right - r.left) / 3;
    for (int k = 0; k < 9; ++k) {
        const unsigned bit = 1u << k;
        uint32_t colour;
        // Tested first, so a candidate in both sets gets the grey colour.
        if (m_global->m_redOther & bit) {
            colour = kCandidateOtherColour;
        } else if (m_global->m_redCurrent & bit) {
            colour = kCandidateCurrentColour;
        } else {
            continue;
        }
        const int column = k % 3;
        const int row = k / 3;
        const int left = r.left + 2 + column * e;
        const int top = r.top + 2 + row * e;
        image->FillRect(clip, opacity, left, top, left + e - 1, r.top + (row + 1) * e + 1, colour);
    }
}
