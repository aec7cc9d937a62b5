// BoardView: the cells and their layout, the board's own painting under and over the cells,
// the history marks, the tier clock and the cell tap.
#include "game/screens/BoardView.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"
#include "engine/Hint.h"
#include "engine/HintList.h"
#include "foundation/EventArgs.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/String.h"
#include "framework/CVxFrameSketch.h"
#include "framework/CVxTheme.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/BoardCell.h"
#include "game/screens/ColourPad.h"
#include "game/screens/PencilPad.h"
#include "game/screens/ValuePad.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

// Draws the board around, under and over its 81 cells and turns a tap on one of them into a call
// on BoardActions. The constructor reads the sizes from the skin, then creates the cells, which
// share one click handler. A tap goes through OnCellClicked, which finds the cell, to
// OnCellChosen, which picks the action from the toggles, the play mode and the pads. Grid values
// reach the cells through RefreshCell, and this code reads the grid but does not write it. Cells,
// grid arrays and cell states share the index x * 9 + y, so a change of that order has to be made
// everywhere at once.
constexpr uint32_t kTintColour = 0x646464;
constexpr int kTintOpacity = 25;
constexpr uint32_t kSignColour = 0x000000;
constexpr uint32_t kPreviousMoveColour = 0x5050FF;
constexpr uint32_t kNextMoveColour = 0x00FF00;
constexpr int kTickTag = 1;

// The lowest digit 1..9 of a selection (bit n-1 for n), 0 for none.
int LowestDigit(uint16_t selection) {
    // Scans upwards, so a selection of 3 and 6 (bits 2 and 5) gives 3.
    for (int n = 1; n <= 9; ++n) {
        if (selection & (1u << (n - 1))) {
            return n;
        }
    }
    return 0;
}

bool HasHintOfType(int32_t type) {
    HintList& hints = HintList::Instance();
    for (int i = 0; i < hints.Count(); ++i) {
        if (hints.At(i)->Type() == type) {
            return true;
        }
    }
    return false;
}

} // namespace

BoardView::BoardView(const CVxFrameParams& params, BoardActions& actions, GameBoard& board,
                     PlayState& play, Options& options)
    : CVxFrame(params), m_scale(Graphics::Instance().Screen().IsHiRes() ? 2 : 1),
      m_actions(actions), m_board(board), m_play(play), m_options(options) {
    // Without a skin the defaults from the class stay in force: 26-pixel cells, 3-pixel gaps, no
    // tile. This has to come before CreateCells, which copies the cell size into each button's
    // record.
    if (GameSkin* skin = GameSkin::Instance()) {
        const BoardViewStyle& style = skin->BoardStyle();
        m_boardTile.BindTo(style.m_boardTile, false);
        m_signFont.BindTo(style.m_signFont, false);
        m_cellWidth = style.m_cellWidth;
        m_cellHeight = style.m_cellHeight;
        m_boxGap = style.m_boxGap;
        m_gridColour = style.m_gridColour;
        m_gridOpacity = style.m_gridOpacity;
    }
    m_signs.SetColour(kSignColour);
    // Has to exist before CreateCells, which connects it to each cell's click signal.
    m_cellClicked =
        CreateHandler(u"", u"", new MemberDelegate<BoardView>(this, &BoardView::OnCellClicked));
    // CreateCells and CreateSketchLayer are virtual, but called from a constructor they run
    // BoardView's own versions, not those of a derived class. The cells are added first and the
    // sketch layer after them, as it lies over them.
    CreateCells();
    CreateSketchLayer();
    m_historyMarks = false;
}

BoardView::~BoardView() = default;

void BoardView::SetPads(ValuePad* valuePad, PencilPad* pencilPad, ColourPad* colourPad) {
    m_valuePad = valuePad;
    m_pencilPad = pencilPad;
    m_colourPad = colourPad;
}

void BoardView::RefreshCells() {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            RefreshCell(x, y);
        }
    }
}

void BoardView::RefreshCell(int x, int y) {
    const Board& grid = m_board.Grid();
    // Columns come first in the index: cell (2, 5) is entry 23.
    const int i = x * 9 + y;
    m_cells[i]->ShowGridCell(grid.m_givens[i] != 0, grid.m_values[i], grid.m_pencil[i]);
}

void BoardView::CreateCells() {
    GameSkin* skin = GameSkin::Instance();
    CVxFrameImageButtonParams record;
    record.m_normalCell = 0;
    record.m_pressedCell = 0;
    record.m_caption.Set(u"0");
    record.m_cellWidth = m_cellWidth;
    record.m_cellHeight = m_cellHeight;
    if (skin != nullptr) {
        record.m_image.BindTo(skin->CellStyle().m_cellStrip, false);
    }
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            auto* cell = new BoardCell(record, m_play, m_options);
            if (skin != nullptr) {
                cell->Style().m_font.SetFont(skin->NumberFont());
            }
            cell->Style().m_normalOpacity = 255;
            cell->Style().m_pressedOpacity = 255;
            // OnCellClicked reads these coordinates back to learn which square was tapped.
            cell->SetCoordinates(x, y);
            cell->SetGlobalState(&g_cellStates[x * 9 + y]);
            m_cells[x * 9 + y] = cell;
            AddChild(cell);
            cell->ClickSignal()->Connect(m_cellClicked);
        }
    }
}

void BoardView::CreateSketchLayer() {
    CVxFrameSketchParams params;
    params.m_colour = CVxFrameSketch::kEraserColour;
    params.m_fillOpacity = 100;
    m_sketch = new CVxFrameSketch(params);
    AddChild(m_sketch);
    m_sketch->SetVisible(false);
}

Rect BoardView::CellRect(int x, int y) const {
    const Rect& r = const_cast<BoardView*>(this)->GetRect();
    // Columns 3 to 5 are shifted by one gap and 6 to 8 by two. With 26-pixel cells and 3-pixel
    // gaps, column 4 starts at 107, and column 8 runs from 214 to 240, the board's right edge.
    const int left = r.left + x * m_cellWidth + m_boxGap * g_candidateTables.Div3(x);
    const int top = r.top + y * m_cellHeight + m_boxGap * g_candidateTables.Div3(y);
    return {left, top, left + m_cellWidth, top + m_cellHeight};
}

void BoardView::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    m_sketch->SetBounds(left, top, right, bottom);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            // The same formula as in CellRect, but measured from the arguments. Change both
            // together, or the signs and history marks no longer land on the cells.
            const int cellLeft = left + x * m_cellWidth + m_boxGap * g_candidateTables.Div3(x);
            const int cellTop = top + y * m_cellHeight + m_boxGap * g_candidateTables.Div3(y);
            m_cells[x * 9 + y]->SetBounds(cellLeft, cellTop, cellLeft + m_cellWidth,
                                          cellTop + m_cellHeight);
        }
    }
}

void BoardView::CellCentre(int x, int y, int& outX, int& outY) {
    const Rect& r = GetRect();
    // With the default sizes, column 4 gives 3 + 104 + 13 = 120, the middle of a 240-pixel board.
    outX = r.left + m_boxGap * g_candidateTables.Div3(x) + x * m_cellWidth + m_cellWidth / 2;
    outY = r.top + m_boxGap * g_candidateTables.Div3(y) + y * m_cellHeight + m_cellHeight / 2;
}

void BoardView::OnReleaseResources() {
    m_boardTile.Release();
    // The painter is given an empty reference before the font itself is released. Clearing the
    // flag makes the next PaintSigns hand the font over again.
    m_signs.SetFont(ResourceRef());
    m_signFontBound = false;
    m_signFont.Release();
}

void BoardView::CountBlackout() {
    // The counts stay zero when blackout is off or the mode is not play, and they are still handed
    // on, so totals from an earlier paint do not linger in the cells.
    int counts[10] = {};
    if (m_play.m_blackoutActive != 0 && m_play.m_mode == kPlayMode) {
        const Board& grid = m_board.Grid();
        for (int i = 0; i < 81; ++i) {
            // Keeps the index inside the ten counters; entry 0 collects the empty cells.
            if (grid.m_values[i] >= 0 && grid.m_values[i] <= 9) {
                ++counts[grid.m_values[i]];
            }
        }
    }
    BoardCell::SetBlackoutCounts(counts);
}

void BoardView::Paint(Image* image, const Rect& clip, int alpha) {
    // The counts are static to BoardCell, so they have to be fresh before the base class paints
    // the cells.
    CountBlackout();
    CVxFrame::Paint(image, clip, alpha);
    if (m_historyMarks) {
        PaintHistoryMarks(image, clip, alpha);
    }
}

void BoardView::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    // The distance from one box to the next, 3 * 26 + 3 = 81 at the default sizes, which puts the
    // tiles at 0, 81 and 162.
    const int boxWidth = 3 * m_cellWidth + m_boxGap;
    const int boxHeight = 3 * m_cellHeight + m_boxGap;
    if (Graphic* tile = m_boardTile.Get()) {
        for (int bx = 0; bx < 3; ++bx) {
            for (int by = 0; by < 3; ++by) {
                // The tile is drawn at 255 whatever alpha is passed in, while the bars and the
                // outline below follow alpha.
                tile->Blit(clip, 255, 0, 0, tile->GetWidth(), tile->GetHeight(),
                           r.left + bx * boxWidth, r.top + by * boxHeight, image);
            }
        }
    }
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int g = m_boxGap;
    const int bars = Image::CombineOpacity(alpha, m_gridOpacity);
    // The bars fill the gaps that the cell layout leaves free: 78 to 81 and 159 to 162 at the
    // default sizes.
    image->FillRect(clip, bars, r.left + 3 * w, r.top, r.left + 3 * w + g, r.bottom, m_gridColour);
    image->FillRect(clip, bars, r.left + 6 * w + g, r.top, r.left + 6 * w + 2 * g, r.bottom,
                    m_gridColour);
    image->FillRect(clip, bars, r.left, r.top + 3 * h, r.right, r.top + 3 * h + g, m_gridColour);
    image->FillRect(clip, bars, r.left, r.top + 6 * h + g, r.right, r.top + 6 * h + 2 * g,
                    m_gridColour);
    // One more pixel to the right and below, two on hi-res screens, lets the outline's far edges
    // reach past the clip that was passed in.
    const Rect outlineClip{clip.left, clip.top, clip.right + m_scale, clip.bottom + m_scale};
    image->DrawRect(outlineClip, alpha, r.left, r.top, r.right, r.bottom, m_gridColour);
    // A board that ends above the bottom of the screen gets one more line down its last pixel
    // column.
    if (r.bottom < Graphics::Instance().Screen().Height()) {
        image->DrawLine(outlineClip, alpha, r.right - 1, r.top, r.right - 1, r.bottom,
                        m_gridColour);
    }
}

void BoardView::PaintOverlay(Image* image, const Rect& clip, int) {
    if (m_options.m_tintRegions != 0) {
        const Rect& r = GetRect();
        const int boxWidth = 3 * m_cellWidth + m_boxGap;
        const int boxHeight = 3 * m_cellHeight + m_boxGap;
        for (int bx = 0; bx < 3; ++bx) {
            for (int by = 0; by < 3; ++by) {
                // An odd sum picks the four boxes in the middle of each side; the corners and the
                // centre stay untinted. The rectangle covers the three cells without the gap, so
                // the bars keep their colour.
                if ((bx + by) % 2 == 1) {
                    const int left = r.left + bx * boxWidth;
                    const int top = r.top + by * boxHeight;
                    image->FillRect(clip, kTintOpacity, left, top, left + 3 * m_cellWidth,
                                    top + 3 * m_cellHeight, kTintColour);
                }
            }
        }
    }
    if (m_options.m_greaterLess != 0) {
        PaintSigns(image, clip);
    }
}

const char16_t* BoardView::SignBetween(int a, int b, bool vertical) const {
    const Board& grid = m_board.Grid();
    const int16_t keyA = grid.m_glKeys[a];
    const int16_t keyB = grid.m_glKeys[b];
    // A pair has no sign if either cell has no key, if the cells belong to different groups, or if
    // both are givens. PaintSigns recognises the single space returned here and skips the pair.
    if (keyA == 0 || keyB == 0 || grid.m_glGroups[a] != grid.m_glGroups[b] ||
        (grid.m_givens[a] != 0 && grid.m_givens[b] != 0)) {
        return u" ";
    }
    if (vertical) {
        return keyA < keyB ? u"{" : u"}";
    }
    // Keys 2 and 5 give "<", and the same keys one above the other give "{".
    return keyA < keyB ? u"<" : u">";
}

// Only neighbours inside one box carry a sign, drawn centred on the edge they share.
void BoardView::PaintSigns(Image* image, const Rect& clip) {
    // Done on the first paint with signs and again after OnReleaseResources has cleared the flag.
    if (!m_signFontBound) {
        m_signs.SetFont(m_signFont);
        m_signFontBound = true;
    }
    Image* scratch = CVxTheme::ScratchText();
    for (int vertical = 0; vertical < 2; ++vertical) {
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const int along = vertical ? y : x;
                // In the last column or row of a box the next cell belongs to another box.
                // Skipping 2, 5 and 8 also keeps nx and ny at 8 or below.
                if (along % 3 == 2) {
                    continue;
                }
                const int nx = vertical ? x : x + 1;
                const int ny = vertical ? y + 1 : y;
                const char16_t* sign = SignBetween(x * 9 + y, nx * 9 + ny, vertical != 0);
                if (sign[0] == u' ') {
                    continue;
                }
                const Rect a = CellRect(x, y);
                const Rect b = CellRect(nx, ny);
                // The text area spans both cells, so its middle is their shared edge: two 26-pixel
                // cells make 52 pixels, with the centre at 26.
                m_signs.DrawText(String(sign), clip, 255, a.left, a.top, b.right, b.bottom, 0, 0,
                                 scratch, image, true, true);
            }
        }
    }
}

// The three moves before the history's index and the three from it on, the nearest ones with
// the largest rectangles and opacities.
void BoardView::PaintHistoryMarks(Image* image, const Rect& clip, int alpha) {
    const UndoHistory& history = m_board.History();
    const int index = history.Index();
    const int count = history.Count();
    const int s = m_scale;
    // The insets shrink a 26-pixel cell to marks of 25, 19 and 13 pixels. Those on the right and
    // bottom are one unit smaller than those on the left and top.
    const struct {
        int inLeftTop;
        int inRightBottom;
        int previousOpacity;
        int nextOpacity;
    } steps[3] = {
        {1 * s, 0, alpha >> 1, Image::CombineOpacity(alpha, 125)},
        {4 * s, 3 * s, Image::CombineOpacity(alpha, 100), Image::CombineOpacity(alpha, 100)},
        {7 * s, 6 * s, Image::CombineOpacity(alpha, 75), Image::CombineOpacity(alpha, 75)},
    };
    auto mark = [&](int entry, int step, int opacity, uint32_t colour) {
        const UndoEntry& move = history.Entry(entry);
        const Rect r = CellRect(move.m_x, move.m_y);
        image->FillRect(clip, opacity, r.left + steps[step].inLeftTop,
                        r.top + steps[step].inLeftTop, r.right - steps[step].inRightBottom,
                        r.bottom - steps[step].inRightBottom, colour);
    };
    // Entry index - 1 is the last move made and entry index the next one to redo. With index 2 of
    // 3 moves, entries 1 and 0 are marked as previous and entry 2 as next. Going from near to far
    // puts the smaller marks on top of the larger ones when several moves hit the same cell.
    for (int step = 0; step < 3; ++step) {
        if (index - 1 - step >= 0) {
            mark(index - 1 - step, step, steps[step].previousOpacity, kPreviousMoveColour);
        }
        if (index + step < count) {
            mark(index + step, step, steps[step].nextOpacity, kNextMoveColour);
        }
    }
}

// Paused ticks are not counted; the clock stops by itself 80 seconds after the last scoring.
void BoardView::InvalidateTagged(int tag) {
    CVxFrame::InvalidateTagged(tag);
    if (tag != kTickTag || m_play.m_paused != 0) {
        return;
    }
    // TierTick receives the value before the increment, so it sees 0 to 319. The counter itself
    // goes on rising past the limit, and also while no scramble is active, until ResetTierTicks.
    const int ticks = m_tierTicks++;
    if (m_play.m_scrambleActive == 0 || ticks >= kTierClockTicks) {
        return;
    }
    m_actions.TierTick(ticks);
}

void BoardView::OnCellClicked(const EventArgs& args) {
    // Both hint checks come before the tap is carried out, so they describe the list as the player
    // saw it and not as the action left it. The pads' selections are read afterwards.
    const bool numberHint = HasHintOfType(Hint::kPlacedNumber);
    const bool pencilHint = HasHintOfType(Hint::kSelectedNumbers);
    for (const BoardCell* cell : m_cells) {
        if (cell == args.Sender()) {
            OnCellChosen(cell->X(), cell->Y());
            break;
        }
    }
    if ((numberHint && m_valuePad != nullptr && m_valuePad->HasNumberSelected()) ||
        (pencilHint && m_pencilPad != nullptr && m_pencilPad->HasNumberSelected())) {
        m_actions.ShowSubtleHint(false);
    }
}

// The first rule that applies decides the tap, in this order: history toggle, solve toggle,
// protected given, blank on the value or colour pad, value pad, pencil pad, colour pad,
// auto-complete, and last the scratch pad. Moving a branch changes which one wins when several
// selections are active.
void BoardView::OnCellChosen(int x, int y) {
    if (m_pencilPad != nullptr) {
        m_pencilPad->SetFreshSelection();
    }
    m_actions.HideScratchPad();
    // These modes ignore the tap, but the scratch pad has already been hidden by then.
    if (m_play.m_mode == kSolutionMode ||
        (m_play.m_mode == kSetupMode && m_options.m_greaterLess != 0)) {
        return;
    }
    const Board& grid = m_board.Grid();
    const int i = x * 9 + y;
    // Tested before the check for givens, so stepping through the history can start from a given
    // cell too.
    if (m_actions.HistoryToggleChecked()) {
        m_actions.StepHistoryAtCell(x, y);
        return;
    }
    if (m_actions.SolveCellToggleChecked()) {
        // A filled cell, or any cell in edit mode, is left alone, yet the tap still ends here and
        // does not fall through to the pads.
        if (grid.m_values[i] == 0 && m_play.m_editMode == 0) {
            m_actions.SolveCell(x, y);
        }
        return;
    }
    m_actions.PlaceScratchPad(x, y);
    const int value = grid.m_values[i];
    // The bits are inverted: a set bit means the digit is not pencilled. 511 is a cell without
    // marks, and 506 one with 1 and 3 pencilled.
    const unsigned pencil = grid.m_pencil[i];
    // Outside edit mode a given cannot be changed, so none of the pads below apply to it.
    if (m_play.m_editMode == 0 && grid.m_givens[i] != 0) {
        return;
    }
    const bool valueBlank = m_valuePad != nullptr && m_valuePad->IsBlankSelected();
    const bool colourBlank = m_colourPad != nullptr && m_colourPad->IsBlankSelected();
    if (valueBlank || colourBlank) {
        // A number, or a cell with nothing pencilled, goes to PlaceNumber with 0. An empty cell
        // that has marks goes to TogglePencilMark with digit 0 instead.
        if (value != 0 || pencil == 511) {
            m_actions.PlaceNumber(x, y, 0);
        } else {
            m_actions.TogglePencilMark(x, y, 0, false);
        }
        return;
    }
    if (m_valuePad != nullptr && m_valuePad->HasNumberSelected()) {
        m_actions.PlaceNumber(x, y, LowestDigit(m_valuePad->Selection()));
        return;
    }
    if (m_play.m_mode == kPlayMode && m_pencilPad != nullptr && !m_pencilPad->IsBlankSelected() &&
        m_pencilPad->HasNumberSelected()) {
        // Turns the inverted bits round, so that the callee gets a set bit for each pencilled
        // digit.
        TogglePencilSelection(x, y, static_cast<uint16_t>(511u & ~pencil));
        return;
    }
    if (value == 0 && m_colourPad != nullptr && m_colourPad->HasNumberSelected()) {
        m_actions.ToggleCellColour(x, y, LowestDigit(m_colourPad->Selection()), true);
        return;
    }
    // Fills in the last pencilled digit when it matches the solution; a single wrong mark opens
    // the scratch pad instead. OnlyRemaining counts from 0, hence the + 1: with pencil at 447 bit
    // 6 alone is clear, which gives 6 and so digit 7.
    if (m_options.m_autoComplete != 0 && g_candidateTables.RemainingCount(pencil) == 1 &&
        g_candidateTables.OnlyRemaining(pencil) + 1 == grid.m_solution[i]) {
        m_actions.PlaceNumber(x, y, g_candidateTables.OnlyRemaining(pencil) + 1);
        return;
    }
    m_actions.ShowScratchPad();
}

void BoardView::TogglePencilSelection(int x, int y, uint16_t pencilled) {
    const uint16_t selected = m_pencilPad->Selection();
    // With 1 and 3 selected (5) and only 1 pencilled (1), 5 & 1 is not 5, so just the 3 is toggled
    // and both end up pencilled. With 1, 3 and 4 pencilled (13), 5 & 13 is 5, so 1 and 3 are
    // toggled off and the 4 stays.
    const bool allThere = (selected & pencilled) == selected;
    for (int n = 1; n <= 9; ++n) {
        const unsigned bit = 1u << (n - 1);
        // The test uses the marks as they were on entry, so the toggles made in this loop do not
        // affect the digits that follow.
        if ((selected & bit) != 0 && (allThere || (pencilled & bit) == 0)) {
            m_actions.TogglePencilMark(x, y, n, true);
        }
    }
}
