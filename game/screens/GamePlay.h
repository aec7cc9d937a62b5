// GamePlay: the one game-play screen, the client of the root frame. It covers the whole screen
// and owns every other screen element of the game: the board view, the control panel, the pop-up
// number pad, the application bar with the clock and battery labels, the About and Options
// buttons, the on-screen keyboard, the dialogs, the Options and board-statistics launchers, the
// step browser, four generation markers and its own message box. It owns the game flow too and
// is what the flow, the board view, the pads and the panel ask of the game (GamePlayScreen,
// BoardActions, ControlPanelHost).
//
// Children are added in paint order; the member pointers do not own. Building the screen enters
// Setup and loads the saved game; destroying it stops a running generation and then writes the
// game. Sizes are those of a 240 x 320 screen, doubled on hi-res ones.
//
// While a puzzle is generated the modal markers take every tap on the screen. A press held over
// two paints is released only when the generation's board has been handed over; nothing waits
// for it on the UI thread.
#pragma once

#include "framework/CVxFrame.h"
#include "game/BoardActions.h"
#include "game/GameScreen.h"
#include "game/screens/ControlPanelHost.h"
#include "media/SkinImage.h"

#include <cstdint>
#include <memory>

class AboutDialog;
class BoardStatsLauncher;
class BoardView;
class ControlPanel;
class CVxFrameAppBar;
class CVxFrameBatteryLabel;
class CVxFrameClockLabel;
class CVxFrameDialog;
class CVxFrameImageButton;
class CVxFrameKeyboard;
class CVxFrameLabel;
class GameFlow;
class GamePlayScreen;
class NewGameDialog;
class OptionsLauncher;
class PuzzleDescriptor;
class PuzzleFileDialog;
class ScratchPad;
class StepBrowser;
class VariantDialog;

class GamePlay : public CVxFrame, public BoardActions, public ControlPanelHost {
public:
    static constexpr int kMarkers = 4;
    // Marker cells with no symmetry option on: wholly outside the screen.
    static constexpr int kOffBoardCell = 50;

    // Set at the start of construction, before any child exists, and never cleared.
    static GamePlay* current;

    // The record should set notStylusTarget and hasMessage.
    explicit GamePlay(const CVxFrameParams& params);
    ~GamePlay() override;

    GameFlow& Flow() { return *m_flow; }
    GameScreen& Screen();
    BoardView* Board() const { return m_boardView; }
    ControlPanel* Panel() const { return m_panel; }
    ScratchPad* Scratch() const { return m_scratchPad; }
    CVxFrameLabel* Marker(int k) const { return m_markers[k]; }
    CVxFrameAppBar* AppBar() const { return m_appBar; }
    CVxFrameBatteryLabel* BatteryLabel() const { return m_batteryLabel; }
    CVxFrameClockLabel* ClockLabel() const { return m_clockLabel; }
    CVxFrameImageButton* AboutButton() const { return m_aboutButton; }
    CVxFrameImageButton* OptionsButton() const { return m_optionsButton; }
    CVxFrameKeyboard* Keyboard() const { return m_keyboard; }
    ::NewGameDialog* NewGame() const { return m_newGameDialog; }
    AboutDialog* About() const { return m_aboutDialog; }
    ::PuzzleFileDialog* PuzzleFile() const { return m_puzzleFileDialog; }
    VariantDialog* Variants() const { return m_variantDialog; }
    StepBrowser* Steps() const { return m_stepBrowser; }
    ::OptionsLauncher* OptionsLauncher() const { return m_optionsLauncher; }
    ::BoardStatsLauncher* BoardStatsLauncher() const { return m_boardStatsLauncher; }
    int ScratchLeft() const { return m_scratchLeft; }
    int ScratchTop() const { return m_scratchTop; }
    bool MarkerPressed() const { return m_markerPressed != 0; }
    bool PressPainted() const { return m_pressPainted != 0; }
    bool PressHeld() const { return m_pressHeld != 0; }

    // The frame step's part: a finished generation handed over, a held press released after
    // it. Runs on the UI thread, outside every walk of the frame tree.
    // True when the generator handed something over or a press was released.
    bool StepGeneration();
    // Stops a running generation and drops what it would hand over; later requests run.
    void StopGeneration();
    // The game state written as it stands, the running mode left alone (a game started or
    // ended); false when the registry refused it.
    bool SaveRunningGame();
    // The message box with "OK" and "Cancel"; the question's answer pair is linked to them.
    void AskQuestion(Question question, const String& text);
    // The new-game dialog at the level (1..5), the markers placed first.
    void ShowNewGameDialog(int32_t level);
    void ShowVariantDialog();
    void PlayClick();

    virtual void PlaceMarkers();
    virtual void RebuildBoardTile();
    virtual void ShowBoardStatsAfterGeneration(bool closeAtOnce);
    virtual void ShowMarkers();
    virtual void HideMarkers();
    virtual void ShowBoardStats();
    virtual void ShowBoardInfo(const PuzzleDescriptor& descriptor);
    virtual BoardView* CreateBoardView();
    virtual CVxFrameLabel* CreateMarker();
    virtual ControlPanel* CreateControlPanel();
    virtual ScratchPad* CreateScratchPad();
    virtual CVxFrameKeyboard* CreateKeyboard();
    virtual CVxFrameAppBar* CreateAppBar();
    virtual ::OptionsLauncher* CreateOptionsLauncher();
    virtual ::BoardStatsLauncher* CreateBoardStatsLauncher();
    virtual ::NewGameDialog* CreateNewGameDialog();
    virtual AboutDialog* CreateAboutDialog();
    virtual ::PuzzleFileDialog* CreatePuzzleFileDialog();
    virtual VariantDialog* CreateVariantDialog();
    virtual StepBrowser* CreateStepBrowser();
    virtual int BoardLeft();
    virtual int BoardTop();
    virtual int BoardWidth();
    virtual int BoardHeight();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);

    // The handlers (GamePlayHandlers.cpp); the arguments are ignored.
    virtual void OnNewGameOk(const EventArgs& args);
    virtual void OnNewGameGL(const EventArgs& args);
    virtual void StartNewGame(bool greaterLess);
    virtual void OnMarkerDown(const EventArgs& args);
    virtual void OnMarkerUp(const EventArgs& args);
    virtual void OnMessageClosed(const EventArgs& args);
    virtual void OnSolveCellConfirmed(const EventArgs& args);
    virtual void OnSolveCellCancelled(const EventArgs& args);
    virtual void OnPauseClosed(const EventArgs& args);
    virtual void OnRestartCancelled(const EventArgs& args);
    virtual void OnNewGameCancelled(const EventArgs& args);
    virtual void OnShowSolutionCancelled(const EventArgs& args);
    virtual void OnSolveStepCancelled(const EventArgs& args);
    virtual void OnRestartConfirmed(const EventArgs& args);
    virtual void OnSolveStepConfirmed(const EventArgs& args);
    virtual void OnShowSolutionConfirmed(const EventArgs& args);
    virtual void OnNewGameConfirmed(const EventArgs& args);
    virtual void HideKeyboard(const EventArgs& args);
    virtual void ShowKeyboard(const EventArgs& args);
    virtual void OnAboutClicked(const EventArgs& args);
    virtual void OnOptionsClicked(const EventArgs& args);
    virtual void OnOptionsClosed(const EventArgs& args);
    virtual void OnBoardStatsClosed(const EventArgs& args);
    virtual void FocusBoard();

    // BoardActions.
    void PlaceNumber(int x, int y, int digit) override;
    void TogglePencilMark(int x, int y, int digit, bool sound) override;
    void ToggleCellColour(int x, int y, int colour, bool sound) override;
    void StepHistoryAtCell(int x, int y) override;
    void SolveCell(int x, int y) override;
    void ShowSubtleHint(bool advance) override;
    void OnPadSelection(bool pencilPad) override;
    void TierTick(int ticks) override;
    void CheckSolved() override;
    void RefreshToolbar() override;
    bool HistoryToggleChecked() override;
    bool SolveCellToggleChecked() override;
    void PlaceScratchPad(int x, int y) override;
    void ShowScratchPad() override;
    void HideScratchPad() override;

    // ControlPanelHost.
    CVxFrameSketch* SketchLayer() override;
    void ClearHistoryMarks() override;
    void ResetStepBrowser(int count) override;
    void ShowStepBrowser() override;
    void ShowPauseMessage(int32_t colour, const String& text) override;
    void OpenPuzzleFileDialog(bool load) override;

    void DispatchKey() override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    // The listeners, one per answer and control operation, created at construction.
    enum Listener {
        kAboutClicked,
        kOptionsClicked,
        kNewGameOk,
        kNewGameGL,
        kMarkerDown,
        kMarkerUp,
        kShowKeyboard,
        kHideKeyboard,
        kOptionsClosed,
        kBoardStatsClosed,
        kNewGameCancelled,
        kSolveStepCancelled,
        kRestartCancelled,
        kShowSolutionCancelled,
        kMessageClosed,
        kSolveCellConfirmed,
        kSolveCellCancelled,
        kNewGameConfirmed,
        kPauseClosed,
        kSolveStepConfirmed,
        kRestartConfirmed,
        kShowSolutionConfirmed,
        kListeners,
    };

    struct AnswerPair {
        Listener ok;
        Listener cancel;
    };
    static const AnswerPair kAnswers[];

    void CreateListeners();
    void CreateChildren();
    void LinkChildren();
    CVxFrameImageButton* CreateTaskButton(int normalCell, int pressedCell);
    // Both listeners of the question's pair off both of the message box's signals.
    void DetachAnswers(Question question);
    // The game clock stopped and zeroed, timing and scoring off and their controls hidden.
    void StopGameTiming();
    void SetOverlayShown(bool shown);
    // The three press flags cleared.
    void ReleasePress();
    int Scale() const { return m_scale; }

    std::unique_ptr<GamePlayScreen> m_screen;
    std::unique_ptr<GameFlow> m_flow;
    SkinImage m_plate;
    Signal* m_closeShow = nullptr;
    Signal* m_minimiseShow = nullptr;
    Handler* m_listeners[kListeners] = {};
    BoardView* m_boardView = nullptr;
    CVxFrameLabel* m_markers[kMarkers] = {};
    ScratchPad* m_scratchPad = nullptr;
    CVxFrameBatteryLabel* m_batteryLabel = nullptr;
    CVxFrameAppBar* m_appBar = nullptr;
    CVxFrameClockLabel* m_clockLabel = nullptr;
    CVxFrameImageButton* m_aboutButton = nullptr;
    CVxFrameImageButton* m_optionsButton = nullptr;
    ControlPanel* m_panel = nullptr;
    CVxFrameKeyboard* m_keyboard = nullptr;
    ::NewGameDialog* m_newGameDialog = nullptr;
    AboutDialog* m_aboutDialog = nullptr;
    ::PuzzleFileDialog* m_puzzleFileDialog = nullptr;
    VariantDialog* m_variantDialog = nullptr;
    StepBrowser* m_stepBrowser = nullptr;
    int32_t m_scratchLeft = 0;
    int32_t m_scratchTop = 0;
    uint8_t m_markerPressed = 0;
    uint8_t m_pressPainted = 0;
    uint8_t m_pressHeld = 0;
    // A held press was released while the generation still ran.
    uint8_t m_releasePending = 0;
    ::OptionsLauncher* m_optionsLauncher = nullptr;
    ::BoardStatsLauncher* m_boardStatsLauncher = nullptr;
    // 1, or 2 on hi-res screens.
    int m_scale = 1;
};
