// NewGameDialog: the board seed of a new game on six digit wheels, "Random" for a new one,
// "OK" for an ordinary board and "GL" for a greater/less one, "Cancel", and the statistics of
// the level about to start with "Reset Stats", or "Generate Daily" in its place where the
// registry offers daily boards. The game-play screen creates it hidden, modal and not movable,
// keeps its seed and level in step with the board, and links its own listeners to the click
// signals of "OK" and "GL"; the dialog's own answers to those two do nothing.
//
// The first wheel holds the units and the sixth the hundred-thousands; the sixth is leftmost.
#pragma once

#include "framework/CVxFrameDialog.h"

#include <cstdint>

class CVxFrameLabel;
class CVxFrameSkinButton;
class CVxFrameSpinner;
class EventArgs;
class GameFlow;
class Handler;
enum class GameSound;

class NewGameDialog : public CVxFrameDialog {
public:
    static constexpr int kWheels = 6;
    static constexpr int kStatisticsLines = 5;
    static constexpr const char16_t* kResetQuestion =
        u"\r\r\r\r\rAre you sure you want to reset statistics?";

    NewGameDialog(const CVxFrameDialogParams& params, GameFlow& flow);
    ~NewGameDialog() override;

    virtual CVxFrameLabel* CreateLabel(const char16_t* text);
    virtual CVxFrameSpinner* CreateWheel();
    virtual int32_t Level() const;
    // The wheels read as a decimal number, 0 to 999999.
    virtual int32_t Seed() const;
    virtual void OnCancel();
    // Rolls a seed from the tick count through the shared random source.
    virtual void OnRandom();
    virtual void OnOk();
    virtual void OnGL();
    // Asks whether to reset the statistics of the level shown.
    virtual void OnResetRequest();
    virtual void OnGenerateDaily();
    virtual void OnResetConfirmed();
    virtual void OnResetRefused();
    // The wheels roll to the digits of seed mod 1000000.
    virtual void SetSeed(uint32_t seed);
    // The level's name and colour in the title and its statistics; any level but 1 to 5 is
    // "Unsolved" with the Custom record's statistics.
    virtual void ShowLevel(int32_t level);

    CVxFrameSkinButton* OkButton() const { return m_ok; }
    CVxFrameSkinButton* GlButton() const { return m_gl; }
    CVxFrameSkinButton* CancelButton() const { return m_cancel; }
    CVxFrameSkinButton* RandomButton() const { return m_random; }
    // "Reset Stats" or "Generate Daily".
    CVxFrameSkinButton* StatisticsButton() const { return m_statistics; }
    // Wheel 0 holds the units.
    CVxFrameSpinner* Wheel(int index) const { return m_wheels[index]; }
    CVxFrameLabel* TitleLabel() const { return m_title; }
    CVxFrameLabel* SeedCaption() const { return m_seedCaption; }
    CVxFrameLabel* StatisticsLine(int index) const { return m_lines[index]; }
    bool OffersDaily() const { return m_daily; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void PlayEffect(GameSound sound);
    void DisconnectReset();
    void OnCancelClicked(const EventArgs& args);
    void OnRandomClicked(const EventArgs& args);
    void OnOkClicked(const EventArgs& args);
    void OnGLClicked(const EventArgs& args);
    void OnStatisticsClicked(const EventArgs& args);
    void OnResetConfirmedEvent(const EventArgs& args);
    void OnResetRefusedEvent(const EventArgs& args);

    GameFlow& m_flow;
    int32_t m_level = 1;
    bool m_daily;
    CVxFrameLabel* m_title = nullptr;
    CVxFrameLabel* m_seedCaption = nullptr;
    CVxFrameLabel* m_lines[kStatisticsLines] = {};
    CVxFrameSkinButton* m_cancel = nullptr;
    CVxFrameSkinButton* m_random = nullptr;
    CVxFrameSkinButton* m_ok = nullptr;
    CVxFrameSkinButton* m_gl = nullptr;
    CVxFrameSkinButton* m_statistics = nullptr;
    CVxFrameSpinner* m_wheels[kWheels] = {};
    // Linked to the message box's answers only while the reset question is shown.
    Handler* m_resetConfirmed = nullptr;
    Handler* m_resetRefused = nullptr;
};
