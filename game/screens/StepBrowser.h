// StepBrowser: walks the player through the current hints one step at a time. It shows one
// hint's explanation, marks the board as that step sees it (the older steps' eliminations in
// the other-hints red, this step's in the current red), and moves with ">" towards the newest
// step and with "<" back towards the oldest. "OK" closes it and the board gets back the marks
// of all hints.
//
// Index 0 of the hint list is the newest step (the requests add step records newest first), so
// the browser opens on the oldest, count - 1. A placement is the last step ">" reaches. The
// control panel sets the count every time it refreshes its buttons; the browser reads no more
// hints than the list holds, so an empty or shrunken list shows no step.
#pragma once

#include "framework/CVxFrameDialog.h"

#include <cstdint>

class CVxFrameButton;
class CVxFrameSlider;
class CVxFrameText;
class EventArgs;
class GameFlow;

class StepBrowser : public CVxFrameDialog {
public:
    StepBrowser(const CVxFrameDialogParams& params, GameFlow& flow);
    ~StepBrowser() override;

    // The number of hints; the browser opens on the oldest of them.
    void SetSteps(int32_t count);
    void ShowStep();
    // ">" and "<".
    void StepDown();
    void StepUp();

    int32_t Count() const { return m_count; }
    int32_t Index() const { return m_index; }
    CVxFrameText* TextFrame() const { return m_text; }
    CVxFrameButton* NextButton() const { return m_next; }
    CVxFrameButton* PreviousButton() const { return m_previous; }
    CVxFrameButton* OkButton() const { return m_ok; }
    CVxFrameSlider* Slider() const { return m_slider; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;
    // Opaque: nothing of the panel below (its buttons, the ticking clock) shows through.
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    CVxFrameButton* CreateButton(const char16_t* caption,
                                 void (StepBrowser::*onClick)(const EventArgs&));
    void OnNext(const EventArgs& args);
    void OnPrevious(const EventArgs& args);
    void OnOk(const EventArgs& args);
    // The text's scroll bar back at its start, keeping its span; its change signal fires.
    void ScrollTextToTop();

    GameFlow& m_flow;
    CVxFrameText* m_text = nullptr;
    CVxFrameButton* m_next = nullptr;
    CVxFrameButton* m_previous = nullptr;
    CVxFrameButton* m_ok = nullptr;
    CVxFrameSlider* m_slider = nullptr;
    int32_t m_count = 0;
    int32_t m_index = -1;
};
