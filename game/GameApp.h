// GameApp: the game's application: the framework's application with the game's title, frame
// rate and start-up. Building it clears away what older releases left behind (two registry keys
// and a help screenshot beside the program), sets the title and, for a landscape screen turned
// by 90 or 270 degrees, swaps the width and height and turns the kit a quarter turn. Starting
// it prepares sound, the skins, the solver's step records and the play state before the frame
// tree is built.
//
// A closing save that fails is told before the window goes: in a message box, or at SIGINT,
// SIGTERM and SIGHUP, where no one may be there to close a box, in one line on standard error.
// A window destroyed by another program ends the game as a close does, and a display connection
// that is cut writes the game where it stands and ends the process; either says in one line on
// standard error why the game ended and whether it is saved.
//
// The game is also written each time it is left aside (the window minimised or losing the
// focus), so that a kill or a power cut then loses nothing. Every save made while the clock only
// waits (stopped by the minimise, or held back by the splash) stores it running, as the game
// will go on.
//
// One exists, on the entry function's stack, for the whole run.
#pragma once

#include "framework/CVxApplication.h"

#include <string_view>

class GamePlay;
class ScreenInfo;

class GameApp : public CVxApplication {
public:
    // The window title, which also names the single-instance lock.
    static constexpr const char16_t* kTitle = u"Orvilane! V2.00";
    // In a headless run only: the ladder runs a generation may spend, in place of the game's
    // own bound, so that a test's request without a board ends in moments.
    static constexpr const char* kHeadlessRunLimitVariable = "ORVILANE_HEADLESS_RUN_LIMIT";
    static constexpr int kFrameRate = 30;
    static constexpr int kIconResource = 103;
    // Under HKEY_LOCAL_MACHINE.
    static constexpr const char16_t* kKeyPath = u"SOFTWARE\\Tessandrel\\Orvilane";
    static constexpr const char16_t* kObsoleteKeys[2] = {u"SOFTWARE\\Tessandrel\\Pellimor",
                                                         u"SOFTWARE\\Tessandrel\\Orvilane!"};
    static constexpr const char16_t* kHelpScreenshot = u"image001_sm.jpg";

    GameApp();

    // The kit's settings for the screen: a landscape screen at a rotation of 90 or 270 degrees
    // swaps width and height and turns the kit to orientation 1 or 3; anything else is kept.
    static void OrientForScreen(const ScreenInfo& screen, GameConfig& config);
    // Whether the registry offers daily boards: the value "HTML" exists in the game's key, of
    // whatever type and content.
    static bool DailyBoardsOffered();
    // The play state as a new run starts it, before the saved game state is read; this clears
    // the daily-available flag as well.
    static void ResetPlayState();

    bool OnInit() override;
    // Deleting the root frame deletes the game-play screen, which saves the game state.
    void OnEnd() override;
    void OnStopSignal() override;
    void OnWindowLost() override;
    void OnDisplayLost(std::string_view why) override;
    // Suspends the frame steps, then writes the game.
    void OnSuspend() override;
    // The generator's hand-over comes first, outside every walk of the frame tree.
    void OnFrame() override;
    CVxFrame* CreateRootFrame() override;
    CVxFrame* CreateTopFrame() override;
    // The game-play screen; null before the frames are built and after they are gone.
    GamePlay* Screen() const;

    // Both false when something could not be removed; nothing there to remove is no failure.
    virtual bool RemoveHelpScreenshot();
    virtual bool RemoveObsoleteKeys();

private:
    void TellUnsaved();
    // One line on standard error: why the game ended, and whether its last save stands.
    void TellEnded(std::string_view why, bool saveMade);
    // Lets a clock that only waits run for the next save; false when it was left as it was.
    bool RunWaitingClock();
    // Writes the running game as it stands, leaving every screen as it is; false when nothing
    // was written.
    bool SaveAside();

    bool m_stopSignalled = false;
    bool m_windowLost = false;
    // The closing save has been made.
    bool m_ended = false;
};
