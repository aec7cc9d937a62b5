// NumberPad: the base of the control panel's three pads (value, pencil and colour): ten toggle
// image buttons on the game skin's pad strip, index 0 the blank button and index n the number
// or colour n. Selected means checked. A selection changes what a tap on a board cell does.
//
// Several handlers set or clear checked flags directly, without the buttons' signals; Check,
// Uncheck and Click fire them. Creators call Build after construction.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameImageButtonParams.h"
#include "game/screens/NumberPadParams.h"
#include "media/SkinImage.h"

#include <cstdint>

class BoardActions;
class CVxFrameImageButton;
class PlayState;

class NumberPad : public CVxFrame {
public:
    static constexpr int kButtons = 10;

    NumberPad(const NumberPadParams& params, BoardActions& actions, PlayState& play);
    ~NumberPad() override;

    // Null before Build.
    CVxFrameImageButton* Button(int index) const { return m_buttons[index]; }
    // Buttons 1 to 9 that are selected, bit n-1 for button n.
    uint16_t Selection() const;
    void SetGrid(int columns, int rows, int columnSpacing, int rowSpacing);

    void OnReleaseResources() override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

    // Called at the end of Build; empty here.
    virtual void OnBuilt();
    virtual void CreateButtons();
    virtual void CreateButton(CVxFrameImageButtonParams& record, int index, const char16_t* text);
    virtual void Build();
    // Some button 1 to 9 is selected.
    virtual bool HasNumberSelected();
    virtual bool IsBlankSelected();
    virtual bool IsSelected(int index);
    // The buttons' checked and unchecked signals; the sender is the button.
    virtual void OnButtonChecked(const EventArgs& args);
    virtual void OnButtonUnchecked(const EventArgs& args);
    // Button index + 1 alone selected (no signal), so index 0..8 selects 1..9.
    virtual void SelectOnly(int index);
    // Uncheck on all ten buttons: each selected one fires its unchecked signal.
    virtual void ClearSelection();

protected:
    // The toggle image button record of the pad's buttons, and its copy for one button (the
    // blank one on the blank strip cell, without text).
    CVxFrameImageButtonParams ButtonRecord();
    static CVxFrameImageButtonParams RecordFor(const CVxFrameImageButtonParams& record, int index,
                                               const char16_t* text);
    // The button's opacities and font; it becomes the pad's child and button index.
    void Adopt(CVxFrameImageButton* button, int index);
    // The index of the button that sent the event, -1 for none of this pad's.
    int IndexOf(const EventArgs& args) const;
    // Every button but keep unselected, checked flags only.
    void UnselectAllBut(int keep);
    void Unselect(int index);
    // A digit key typed for this pad: its button, or, when that is selected already, the
    // pencil pad's (typing a digit twice pencils it). Without a pencil pad, the pad's own.
    void ClickForDigit(int digit, NumberPad* pencilPad);
    // The typed digit '0'..'9', unconsumed and without Ctrl; -1 for anything else.
    static int TypedDigit(bool withCtrl);

    BoardActions& m_actions;
    PlayState& m_play;
    CVxFrameImageButton* m_buttons[kButtons] = {};

private:
    Handler* m_checkedListener = nullptr;
    Handler* m_uncheckedListener = nullptr;
    int32_t m_stripCell;
    int32_t m_columns;
    int32_t m_rows;
    int32_t m_columnSpacing;
    int32_t m_rowSpacing;
    SkinImage m_image;
    int32_t m_cellWidth = 16;
    int32_t m_cellHeight = 14;
};
