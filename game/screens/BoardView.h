// BoardView: the 9 x 9 board of the game-play screen. It paints the board tile into each box,
// the box separators and the outline, owns the 81 cells (index x*9 + y) and a hidden sketch
// layer over them, paints the tint of alternate boxes and the greater/less signs over the
// cells and the last and next moves of the undo history over everything, counts the Scramble
// tier clock on the framework's 250 ms tick, and turns a tap on a cell into the game action
// the control panel's pads and toggles ask for.
//
// Box b starts b * (3 * cell + gap) pixels from the board's edge: 240 pixels square at
// 26-pixel cells and 3-pixel gaps, 480 on hi-res screens.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxTextPainter.h"
#include "media/ResourceRef.h"

#include <cstdint>

class BoardActions;
class BoardCell;
class CVxFrameSketch;
class ColourPad;
class GameBoard;
class Options;
class PencilPad;
class PlayState;
class ValuePad;

class BoardView : public CVxFrame {
public:
    // The Scramble tier clock runs for this many ticks after the cells were scored (80 s).
    static constexpr int kTierClockTicks = 320;

    BoardView(const CVxFrameParams& params, BoardActions& actions, GameBoard& board,
              PlayState& play, Options& options);
    ~BoardView() override;

    // The control panel's pads, read on every tap; none may be missing by then.
    void SetPads(ValuePad* valuePad, PencilPad* pencilPad, ColourPad* colourPad);
    BoardCell* Cell(int x, int y) const { return m_cells[x * 9 + y]; }
    CVxFrameSketch* SketchLayer() const { return m_sketch; }
    // The board view shows the last and next moves of the undo history while this is set.
    void SetHistoryMarks(bool shown) { m_historyMarks = shown; }
    bool HistoryMarks() const { return m_historyMarks; }
    // Every cell's own record from the grid; the one cell's.
    void RefreshCells();
    void RefreshCell(int x, int y);
    // Ticks of 250 ms counted since the Scramble cells were last scored, paused time excluded.
    int TierTicks() const { return m_tierTicks; }
    void ResetTierTicks() { m_tierTicks = 0; }

    void InvalidateTagged(int tag) override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void Paint(Image* image, const Rect& clip, int alpha) override;
    void PaintOverlay(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

    virtual void CreateSketchLayer();
    virtual void CreateCells();
    // The centre of cell (x, y) in screen pixels.
    virtual void CellCentre(int x, int y, int& outX, int& outY);
    // The game action for a tap on cell (x, y).
    virtual void OnCellChosen(int x, int y);
    // Every cell's click; the sender is the cell.
    virtual void OnCellClicked(const EventArgs& args);

private:
    void CountBlackout();
    void PaintHistoryMarks(Image* image, const Rect& clip, int alpha);
    void PaintSigns(Image* image, const Rect& clip);
    // The sign between two in-box neighbours, b right of or below a: one character.
    const char16_t* SignBetween(int a, int b, bool vertical) const;
    // Pencils the pencil pad's selected digits into the cell, or, when all of them are
    // pencilled already, removes them.
    void TogglePencilSelection(int x, int y, uint16_t pencilled);
    // The cell's rectangle.
    Rect CellRect(int x, int y) const;

    Handler* m_cellClicked = nullptr;
    BoardCell* m_cells[81] = {};
    CVxFrameSketch* m_sketch = nullptr;
    ResourceRef m_boardTile;
    ResourceRef m_signFont;
    CVxTextPainter m_signs;
    bool m_signFontBound = false;
    int32_t m_cellWidth = 26;
    int32_t m_cellHeight = 26;
    int32_t m_boxGap = 3;
    uint32_t m_gridColour = 0x646464;
    int32_t m_gridOpacity = 255;
    // 1, or 2 on hi-res screens.
    int m_scale = 1;
    bool m_historyMarks = false;
    int32_t m_tierTicks = 0;
    BoardActions& m_actions;
    GameBoard& m_board;
    PlayState& m_play;
    Options& m_options;
    ValuePad* m_valuePad = nullptr;
    PencilPad* m_pencilPad = nullptr;
    ColourPad* m_colourPad = nullptr;
};
