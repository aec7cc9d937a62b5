// EndDeadline: how long the game may take to be gone once its end has begun. From a stop signal,
// or from the moment the game's own end (Game::OnEnd) has returned, the process has
// kPatienceSeconds to be done, whatever its thread is held in (a driver's wait, a stopped X
// server); past that it ends where it stands: with the status the run would have returned where
// the game had ended, or else with 128 + the signal and one line on standard error that says
// when it ended and whether its closing save was made.
//
// A write is never cut: a save, or the lock's note that the game is ending, under way when the
// deadline comes is finished, however long the disk takes, and the deadline then comes again
// kPatienceSeconds after it, so that the closing save still follows a save that was under way.
// Only a game held outside its writes is ended.
//
// It is an alarm, and what a handler may touch is all it touches once it is set up.
#pragma once

class EndDeadline {
public:
    static constexpr unsigned kPatienceSeconds = 3;

    enum class Stage {
        Playing, // a stop signal may have come, but the game has not begun its end
        Ending,  // the game's end runs: its closing save, its last words
        Ended,   // the game has ended; what follows is only the libraries' to do
    };

    // Takes SIGALRM, the first time; a set-up deadline starts again with none running, in
    // Playing, with endStatus as what the run returns should the game end.
    static void SetUp(int endStatus);
    static bool IsSetUp();
    // Gives SIGALRM back as the process had it, the deadline called off: a process that goes on
    // without the game is not the game's to end.
    static void TakeDown();
    static void SetStage(Stage stage);
    static void SetEndStatus(int status);
    // The deadline starts, where set up and not started already; signal is the stop signal that
    // came, 0 for the game's own end. Safe in a signal handler.
    static void Start(int signal);

    // Held around each save, from its first look at the disk to its last write, and around the
    // game's other work on its data folder in its end (the lock's note, the lock let go). A
    // deadline that comes while one is held waits for it. Safe in a signal handler.
    class SaveHold {
    public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
        // The save is whole on the disk: in the game's end, its closing save is made. A save
        // made in play is not the closing save, nor is one that failed (never called).
        void Made();
    };
};
