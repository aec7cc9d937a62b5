// BoardCell: one cell widget of the board (and a button of the pop-up number pad): an image
// button on the game skin's cell strip that paints, over the strip cell of its Scramble tier,
// the Blackout flash, the colour mark, its number or pencil marks, the hint marks and the
// candidate highlights, in a layer order that depends on the variant and the options.
//
// It paints from two display records: the global one of its cell (hints, Scramble scoring and
// colour marks write it) and its own, which the game fills from the grid (given flag, shown
// number, pencilled numbers as a set). The caption is the shown number's text; owners set it
// with the number. Its click is the board view's cell tap.
#pragma once

#include "engine/CellState.h"
#include "framework/CVxFrameImageButton.h"
#include "media/ResourceRef.h"
#include "media/Text.h"

#include <cstdint>

class Options;
class PlayState;

class BoardCell : public CVxFrameImageButton {
public:
    // Flash values start here and fade by 5% a paint toward nothing.
    static constexpr float kFlashStart = 100.0f;

    // Reads the play state and the options at every paint.
    BoardCell(const CVxFrameImageButtonParams& params, const PlayState& play,
              const Options& options);
    ~BoardCell() override;

    CellState& OwnState() { return m_own; }
    const CellState* GlobalState() const { return m_global; }
    void SetGlobalState(const CellState* state) { m_global = state; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    void SetCoordinates(int x, int y);
    // The own record's given flag, shown number (with the caption) and pencil marks from a
    // grid cell (pencil in the grid's excluded form, 511 for none); a given is captioned in
    // black, any other number in the options' number colour.
    void ShowGridCell(bool given, int value, uint16_t excludedPencil);

    // How many of the 81 board cells hold each value 0..9, which the board view counts at
    // every paint in Blackout play (all 0 otherwise); 0 for any other value.
    static int BlackoutCount(int value);
    static void SetBlackoutCounts(const int counts[10]);
    // The fade of the cells of a completed Blackout number, shared by all cells.
    static float FlashValue(int number);
    static void ResetFlashValues();

    void OnReleaseResources() override;
    void PaintFocus(Image* image, const Rect& clip, int alpha) override;
    void PaintBackground(Image* image, const Rect& clip, int alpha) override;
    void PaintCaption(Image* image, const Rect& clip, int alpha) override;

    virtual void PaintFlash(Image* image, const Rect& clip, int alpha);
    virtual void PaintColourMark(Image* image, const Rect& clip, int alpha);
    virtual void PaintNumber(Image* image, const Rect& clip, int alpha);
    virtual void PaintHintMarks(Image* image, const Rect& clip, int alpha);
    virtual void PaintCandidates(Image* image, const Rect& clip, int alpha);

private:
    // The frame of four bars inside the cell, in the colour.
    void PaintBars(Image* image, const Rect& clip, int opacity, uint32_t colour);
    // In Blackout play, all nine of the number are on the board.
    bool IsBlackedOut(int number) const;
    // The pencil labels take the font on their first paint after a release.
    void BindPencilFont();

    const CellState* m_global = nullptr;
    CellState m_own;
    ResourceRef m_pencilFont;
    Text m_pencilLabels[9];
    bool m_labelsBound = false;
    const PlayState& m_play;
    const Options& m_options;
    // 1, or 2 on hi-res screens: the insets of the marks scale with it.
    int m_scale;
    int16_t m_x = 0;
    int16_t m_y = 0;
};
