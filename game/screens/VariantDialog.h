// VariantDialog: the two variants of play, Blackout and Scramble, ticked for the next game,
// then "Continue" (close) or "Restart" (the running game again, with the new settings). The
// game-play screen creates it once, hidden, modal and not movable, over the board.
//
// Ticking a box writes its option byte at once (0 or 1) and does nothing else: the game copies
// the options into the running game only when a game starts. The boxes edit booleans of the
// dialog's own, taken from the option bytes each time it is shown, because a stored byte may
// hold any value and is no boolean.
#pragma once

#include "framework/CVxFrameDialog.h"

#include <cstdint>

class CVxFrameCheckbox;
class CVxFrameSkinButton;
class CVxFrameText;
class EventArgs;
class GameFlow;

class VariantDialog : public CVxFrameDialog {
public:
    VariantDialog(const CVxFrameDialogParams& params, GameFlow& flow);
    ~VariantDialog() override;

    virtual CVxFrameText* CreateNote();
    virtual CVxFrameCheckbox* CreateCheckbox(const char16_t* caption, bool* value);
    virtual void Close();
    // Hides the dialog; in Play asks whether to restart, in any other mode starts play.
    virtual void OnRestart();

    CVxFrameSkinButton* ContinueButton() const { return m_continue; }
    CVxFrameSkinButton* RestartButton() const { return m_restart; }
    CVxFrameCheckbox* BlackoutBox() const { return m_blackoutBox; }
    CVxFrameCheckbox* ScrambleBox() const { return m_scrambleBox; }
    CVxFrameText* Note() const { return m_note; }

    int OnVisibleChange(bool visible) override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void OnContinueClicked(const EventArgs& args);
    void OnRestartClicked(const EventArgs& args);
    void OnBlackoutChanged(const EventArgs& args);
    void OnScrambleChanged(const EventArgs& args);

    GameFlow& m_flow;
    CVxFrameSkinButton* m_continue = nullptr;
    CVxFrameSkinButton* m_restart = nullptr;
    CVxFrameText* m_note = nullptr;
    CVxFrameCheckbox* m_blackoutBox = nullptr;
    CVxFrameCheckbox* m_scrambleBox = nullptr;
    bool m_blackout = false;
    bool m_scramble = false;
};
