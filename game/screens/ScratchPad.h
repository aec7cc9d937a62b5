// ScratchPad: the pop-up number pad beside the tapped cell: the digits 1 to 9 in three rows,
// then erase, the mode button ("?", or "X" in Setup, where it closes the pad) and close ("X").
// In value mode a digit enters the number into the target cell, in pencil mode it toggles that
// pencil mark. Every show starts in value mode.
//
// The buttons are board cell widgets stored by column c and row r at index 4c + r; each paints
// its own display record (the digit, or its one pencil mark) over a blank one of the pad's. The
// pad is modal: while shown it takes every tap on the screen below it. Keys are not blocked, so
// the control panel's pads still take digits.
#pragma once

#include "engine/CellState.h"
#include "framework/CVxFrame.h"
#include "media/ImageSet.h"

#include <cstdint>

class BoardActions;
class BoardCell;
class GameBoard;
class Options;
class PlayState;
class Signal;

class ScratchPad : public CVxFrame {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kButtons = kColumns * kRows;

    ScratchPad(const CVxFrameParams& params, BoardActions& actions, GameBoard& board,
               PlayState& play, const Options& options);
    ~ScratchPad() override;

    BoardCell* ButtonAt(int column, int row) const { return m_buttons[kRows * column + row]; }
    BoardCell* ModeButton() const { return m_modeButton; }
    int TargetX() const { return m_targetX; }
    int TargetY() const { return m_targetY; }
    void SetTarget(int x, int y) {
        m_targetX = x;
        m_targetY = y;
    }
    bool InValueMode() const { return m_valueMode != 0; }
    // The buttons' cell size; the pad is three by four of them plus a 16-pixel shadow (32 on
    // hi-res) at the right and the bottom.
    int ButtonWidth() const { return m_images.CellWidth(); }
    int ButtonHeight() const { return m_images.CellHeight(); }

    virtual void CreateButtons();
    virtual void OnErase(const EventArgs& args);
    virtual void OnDigit(const EventArgs& args);
    // Hides the pad.
    virtual void Close(const EventArgs& args);
    virtual void OnModeButton(const EventArgs& args);
    virtual void SetValueMode();
    virtual void SetPencilMode();

    int SetVisible(bool visible) override;
    int OnVisibleChange(bool visible) override;
    void DispatchStylusToChildren() override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    BoardActions& m_actions;
    GameBoard& m_board;
    PlayState& m_play;
    const Options& m_options;
    // Blank records under the buttons: no hint, colour or tier marks.
    CellState m_states[kButtons];
    ImageSet m_images;
    BoardCell* m_buttons[kButtons] = {};
    BoardCell* m_modeButton = nullptr;
    // Nothing fires them; the game-play screen links the application bar to them.
    Signal* m_closeShow = nullptr;
    Signal* m_minimiseShow = nullptr;
    Handler* m_eraseListener = nullptr;
    Handler* m_digitListener = nullptr;
    Handler* m_closeListener = nullptr;
    Handler* m_modeListener = nullptr;
    int32_t m_targetX = 0;
    int32_t m_targetY = 0;
    uint8_t m_valueMode = 1;
};
