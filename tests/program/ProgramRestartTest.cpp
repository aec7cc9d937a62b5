// End to end, in one scratch data folder: a game started by taps survives a SIGTERM in the
// middle of play (the next start shows the same board, and the stored state holds the board and
// the running clock), and a game played to its end survives a kill -9 right after it (the game
// state is written as a game ends, so its statistics are kept). Numbers entered since the start
// survive the closing of the game's terminal (SIGHUP, standard error gone), and a kill -9 once
// the game is minimised.
//
// Where to tap comes from the same program laid out in this process on the headless backend,
// on the same screen; the solution comes from the saved state.
#include "foundation/GameClock.h"
#include "framework/CVxFrameAppBar.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/GameApp.h"
#include "game/GameBoard.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/GamePlay.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/ScratchPad.h"
#include "media/Graphics.h"
#include "platform/DeviceFiles.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/PngFile.h"
#include "tests/support/PromptEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <thread>

namespace {

using namespace program_run;

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// Past the splash's 5000 ms whatever the frame rate (each step lasts 33 ms or more).
constexpr int kAfterSplash = 180;

struct Point {
    int x = 0;
    int y = 0;
};

Point Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string Tap(int frame, Point p) {
    return std::to_string(frame) + " tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// Where the program puts what the test taps, read from the program laid out in this process
// with a data folder of its own.
struct Layout {
    Point easyButton;
    Point extremeButton;
    Point newGameOk;
    Point minimiseButton;
    Point shutdownButton;
    Point cells[81];      // x*9 + y
    Point digits[81][10]; // the pop-up pad's digit 1 to 9 beside each cell
    Rect board;

    static Layout Read(const std::filesystem::path& data) {
        Layout layout;
        const std::string previous = std::getenv(UserDataFolder::kVariable);
        ::setenv(UserDataFolder::kVariable, data.c_str(), 1);
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        ProgramResources::Install(&EmbeddedResource);
        HeadlessBackend backend(kWidth, kHeight);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        // No splash here: it would take the taps.
        Options::Instance().m_showSplash = 0;
        g_skipSplash = true;
        {
            GameApp app;
            EXPECT_TRUE(app.Start());
            app.Step();
            GamePlay& screen = *app.Screen();
            layout.board = screen.Board()->GetRect();
            layout.easyButton =
                Centre(screen.Panel()->Control(PanelControl::easyButton)->GetRect());
            layout.extremeButton =
                Centre(screen.Panel()->Control(PanelControl::extremeButton)->GetRect());
            layout.minimiseButton = Centre(screen.AppBar()->MinimiseButton()->GetRect());
            layout.shutdownButton = Centre(screen.AppBar()->ShutdownButton()->GetRect());
            backend.StylusDown(layout.easyButton.x, layout.easyButton.y);
            backend.StylusUp(layout.easyButton.x, layout.easyButton.y);
            while (backend.PendingEvents() > 0) {
                app.Step();
            }
            EXPECT_TRUE(screen.NewGame()->IsVisible());
            layout.newGameOk = Centre(screen.NewGame()->OkButton()->GetRect());
            for (int x = 0; x < 9; ++x) {
                for (int y = 0; y < 9; ++y) {
                    screen.Board()->CellCentre(x, y, layout.cells[x * 9 + y].x,
                                               layout.cells[x * 9 + y].y);
                    screen.PlaceScratchPad(x, y);
                    for (int d = 1; d <= 9; ++d) {
                        layout.digits[x * 9 + y][d] =
                            Centre(screen.Scratch()->ButtonAt((d - 1) % 3, (d - 1) / 3)->GetRect());
                    }
                }
            }
            app.Shutdown();
        }
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        ProgramResources::Install(nullptr);
        ::setenv(UserDataFolder::kVariable, previous.c_str(), 1);
        GameBoard::Instance().Grid().Clear();
        Options::Instance().SetDefaults();
        g_skipSplash = false;
        return layout;
    }
};

// The game state stored in the data folder named by ORVILANE_DATA_DIR, read as the program
// reads it.
struct StoredGame {
    GameState::LoadResult result = GameState::LoadResult::kRejected;
    int mode = 0;
    Board board;
    PuzzleDescriptor descriptor;
    uint32_t elapsed = 0;
    bool running = false;
    int easyGames = 0;

    // A fresh game state whose options start each new game at once, without the board's
    // statistics waiting for their "OK".
    static void WriteStatsOff() {
        gametest::FlowFixture game;
        game.options.m_statsAfterGeneration = 0;
        LevelStatsTable stats;
        GameClock clock;
        ASSERT_TRUE(GameState(game.flow, stats, clock).Save());
    }

    static StoredGame Read() {
        gametest::FlowFixture game;
        LevelStatsTable stats;
        GameClock clock;
        GameState state(game.flow, stats, clock);
        StoredGame stored;
        stored.result = state.Load().m_result;
        stored.mode = game.play.m_mode;
        stored.board = game.board.Grid();
        stored.descriptor = game.board.Descriptor();
        stored.elapsed = clock.Elapsed();
        stored.running = clock.IsRunning() || clock.ResumeAfterSplash();
        stored.easyGames = stats.ForLevel(1).GamesPlayed();
        return stored;
    }
};

bool SameArea(const Picture& a, const Picture& b, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = std::max(0, area.left); x < std::min(area.right, a.width); ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::string> Args() {
    return {"--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight)};
}

// Two numbers entered on the first start's empty board in Setup, which writes nothing by
// itself: the script's taps and the cells they fill.
struct Entries {
    std::string script;
    int cells[2] = {0, 40};
    int digits[2] = {5, 3};
    int lastFrame = kAfterSplash;

    explicit Entries(const Layout& layout) {
        for (int k = 0; k < 2; ++k) {
            script += Tap(lastFrame, layout.cells[cells[k]]);
            script += Tap(lastFrame + 3, layout.digits[cells[k]][digits[k]]);
            lastFrame += 6;
        }
    }
    // A headless run on the data folder, until signalled, whose script enters the numbers and
    // then takes a screenshot.
    Env Run(const std::filesystem::path& data) const {
        const std::string shot =
            std::to_string(lastFrame + 5) + " screenshot " + Shot(data).string() + "\n";
        return Headless(0, data, WriteScript(data / "enter.txt", script + shot));
    }
    // Whether the run has come to its screenshot: the numbers are in, and not yet written.
    bool Entered(ChildProcess& program, const std::filesystem::path& data) const {
        std::vector<std::string> seen;
        return ReadUntil(program, "headless: screenshot " + Shot(data).string(), seen);
    }
    // A script that enters the numbers and then taps the button.
    std::filesystem::path ThenTapping(const std::filesystem::path& script, Point button) const {
        return WriteScript(script, this->script + Tap(lastFrame + 5, button));
    }
    static std::filesystem::path Shot(const std::filesystem::path& data) {
        return data / "entered.bmp";
    }
    bool StoredWhole() const {
        const StoredGame stored = StoredGame::Read();
        return stored.result == GameState::LoadResult::kRestored &&
               stored.board.m_values[cells[0]] == digits[0] &&
               stored.board.m_values[cells[1]] == digits[1];
    }
};

TEST(ProgramRestart, AGameSurvivesSigtermAndACompletedGameSurvivesKill9) {
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    StoredGame::WriteStatsOff();

    // A game started by taps, ended by SIGTERM while it runs.
    const std::filesystem::path during = data / "during.bmp";
    {
        const std::filesystem::path script = WriteScript(
            data / "start.txt",
            Tap(kAfterSplash, layout.easyButton) + Tap(kAfterSplash + 10, layout.newGameOk) +
                std::to_string(kAfterSplash + 100) + " screenshot " + during.string() + "\n");
        ChildProcess program(Program(Args()), Headless(0, data, script));
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: screenshot " + during.string(), seen))
            << program.Errors();
        EXPECT_EQ(kPlayMode, StoredGame::Read().mode) << "written as the game started";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        program.Signal(SIGTERM);
        EXPECT_TRUE(ReadUntil(program, "headless: window closed", seen));
        ASSERT_EQ(0, program.Wait(kPromptEnd)) << program.Errors();
    }
    const StoredGame interrupted = StoredGame::Read();
    ASSERT_EQ(GameState::LoadResult::kRestored, interrupted.result);
    EXPECT_EQ(kPlayMode, interrupted.mode);
    EXPECT_GE(interrupted.elapsed, 1000u) << "the clock ran until the end";
    EXPECT_TRUE(interrupted.running);
    int empty = 0;
    for (int i = 0; i < 81; ++i) {
        empty += interrupted.board.m_values[i] == 0 ? 1 : 0;
        ASSERT_NE(0, interrupted.board.m_solution[i]) << "a board with its solution";
    }
    ASSERT_GT(empty, 20) << "an Easy game just begun";

    // The next start shows the same board; then the game is played to its end and the
    // program killed at once.
    const std::filesystem::path restored = data / "restored.bmp";
    {
        std::string text = std::to_string(kAfterSplash) + " screenshot " + restored.string() + "\n";
        int frame = kAfterSplash + 5;
        for (int i = 0; i < 81; ++i) {
            if (interrupted.board.m_values[i] == 0) {
                text += Tap(frame, layout.cells[i]);
                text += Tap(frame + 3, layout.digits[i][interrupted.board.m_solution[i]]);
                frame += 6;
            }
        }
        const std::filesystem::path script = WriteScript(data / "finish.txt", text);
        ChildProcess program(Program(Args()), Headless(0, data, script));
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: screenshot " + restored.string(), seen))
            << program.Errors();
        const std::optional<Picture> before = ReadPicture(during);
        const std::optional<Picture> after = ReadPicture(restored);
        ASSERT_TRUE(before && after);
        std::filesystem::create_directories(ORV_ARTEFACTS_DIR);
        PngFile::Write(std::string(ORV_ARTEFACTS_DIR) + "/restart-before.png", before->width,
                       before->height, before->pixels);
        PngFile::Write(std::string(ORV_ARTEFACTS_DIR) + "/restart-after.png", after->width,
                       after->height, after->pixels);
        EXPECT_TRUE(SameArea(*before, *after, layout.board)) << "the restored board is the same";

        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (StoredGame::Read().easyGames == 0 && std::chrono::steady_clock::now() < until &&
               !program.HasEnded()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        program.Signal(SIGKILL);
        EXPECT_EQ(128 + SIGKILL, program.Wait());
    }
    const StoredGame completed = StoredGame::Read();
    ASSERT_EQ(GameState::LoadResult::kRestored, completed.result);
    EXPECT_EQ(1, completed.easyGames) << "the completed game's statistics were written at once";
    EXPECT_TRUE(std::equal(completed.board.m_solution, completed.board.m_solution + 81,
                           completed.board.m_values));

    // And a later run keeps them.
    {
        ChildProcess program(Program(Args()), Headless(3, data));
        RestOfRun(program);
        ASSERT_EQ(0, program.Wait()) << program.Errors();
    }
    EXPECT_EQ(1, StoredGame::Read().easyGames);
}

// The real program asked for an eXtreme board with quad symmetry from seed 000001, which no
// search finds within the bound: the error box comes up and the game stored at the end is the
// one from before the request.
TEST(ProgramRestart, ARequestWithoutABoardLeavesTheStoredGameAsItWas) {
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    {
        gametest::FlowFixture game;
        game.options.m_statsAfterGeneration = 0;
        game.options.m_pointSymmetry = 0;
        game.options.m_quadSymmetry = 1;
        game.flow.EnterSetupMode();
        gametest::LoadPuzzle(game.board.Grid());
        game.board.Descriptor().m_seed = 1;
        game.board.Descriptor().m_level = PuzzleDescriptor::kMedium;
        LevelStatsTable stats;
        GameClock clock;
        ASSERT_TRUE(GameState(game.flow, stats, clock).Save());
    }
    const StoredGame before = StoredGame::Read();
    ASSERT_EQ(GameState::LoadResult::kRestored, before.result);

    // The search ends within the bound; the frames after it run at the idle rate.
    constexpr int kFrames = kAfterSplash + 300;
    const std::filesystem::path shown = data / "shown.bmp";
    const std::filesystem::path script = WriteScript(
        data / "request.txt",
        Tap(kAfterSplash, layout.extremeButton) + Tap(kAfterSplash + 10, layout.newGameOk) +
            std::to_string(kFrames - 2) + " screenshot " + shown.string() + "\n");
    // The request finds no board within any bound (the golden data); a small one ends it soon.
    Env env = Headless(kFrames, data, script);
    env.emplace_back(GameApp::kHeadlessRunLimitVariable, "20000");
    ChildProcess program(Program(Args()), env);
    std::vector<std::string> seen;
    EXPECT_TRUE(ReadUntil(program, "headless: window closed", seen)) << program.Errors();
    ASSERT_EQ(0, program.Wait()) << program.Errors();

    const StoredGame after = StoredGame::Read();
    ASSERT_EQ(GameState::LoadResult::kRestored, after.result);
    EXPECT_EQ(before.mode, after.mode);
    EXPECT_EQ(
        0, std::memcmp(before.board.m_values, after.board.m_values, sizeof before.board.m_values))
        << "the board from before the request";
    EXPECT_EQ(1, after.descriptor.m_seed);
    EXPECT_EQ(PuzzleDescriptor::kMedium, after.descriptor.m_level);
    EXPECT_EQ(
        0, std::memcmp(before.board.m_givens, after.board.m_givens, sizeof before.board.m_givens));

    // The error box: its text on the light red of errors, laid over the board.
    const std::optional<Picture> picture = ReadPicture(shown);
    ASSERT_TRUE(picture);
    std::filesystem::create_directories(ORV_ARTEFACTS_DIR);
    PngFile::Write(std::string(ORV_ARTEFACTS_DIR) + "/no-board.png", picture->width,
                   picture->height, picture->pixels);
    int red = 0;
    for (const std::uint16_t p : picture->pixels) {
        const int r = p >> 11;
        const int g = (p >> 5) & 63;
        const int b = p & 31;
        red += r >= 28 && g < 2 * r - 10 && b < r - 5 ? 1 : 0;
    }
    EXPECT_GT(red, 10000) << "the message box in the error colour";
}

// The terminal that started the game closes: SIGHUP comes, and standard error is gone. The game
// ends as a close does, and what was entered since the start is written.
TEST(ProgramRestart, NumbersEnteredSurviveTheClosingOfTheTerminal) {
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    const Entries entries(layout);
    ChildProcess program(Program(Args()), entries.Run(data));
    ASSERT_TRUE(entries.Entered(program, data)) << program.Errors();
    ASSERT_FALSE(entries.StoredWhole()) << "nothing written since the start";
    program.CloseErrors();
    program.Signal(SIGHUP);
    std::vector<std::string> seen;
    EXPECT_TRUE(ReadUntil(program, "headless: window closed", seen));
    EXPECT_EQ(0, program.Wait(kPromptEnd));
    EXPECT_TRUE(entries.StoredWhole());
}

// A stop signal while the disk holds one kind of call past the end's deadline, as a disk that
// spins up does: each write of the end (the lock's note that the game is ending, the closing
// save's file made, written, flushed and renamed into place) is finished, not cut, and the game
// ends as ever, with what was entered written.
struct HeldDiskRow {
    const char* name;
    int signal;
    const char* calls; // as HoldCalls takes them
};

void PrintTo(const HeldDiskRow& row, std::ostream* out) {
    *out << row.name;
}

class ProgramRestartHeldDisk : public testing::TestWithParam<HeldDiskRow> {};

// The game signalled while the disk held its end ends as ever, with what was entered written.
void ExpectAnEndWithTheEntriesWritten(ChildProcess& program, const Entries& entries) {
    EXPECT_EQ(0, program.Wait()) << program.Errors();
    EXPECT_EQ(std::string::npos, program.Errors().find("orvilane: SIG")) << program.Errors();
    EXPECT_TRUE(entries.StoredWhole());
}

TEST_P(ProgramRestartHeldDisk, NumbersEnteredSurviveAStopSignalWhileTheDiskHoldsTheEnd) {
    const HeldDiskRow& row = GetParam();
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    const Entries entries(layout);
    const std::filesystem::path held = data / "held-calls";
    ChildProcess program(Program(Args()), WithSlowDisk(entries.Run(data), held));
    ASSERT_TRUE(entries.Entered(program, data)) << program.Errors();
    HoldCalls(held, std::chrono::seconds(Game::kEndPatienceSeconds + 1), row.calls);
    program.Signal(row.signal);
    ExpectAnEndWithTheEntriesWritten(program, entries);
    const std::vector<std::string> began = CallsHeld(held);
    EXPECT_NE(began.end(), std::find(began.begin(), began.end(), row.calls))
        << "no " << row.calls << " was held";
}

const HeldDiskRow kHeldDiskRows[] = {
    {"SigtermEachFlush", SIGTERM, "fsync"},         {"SighupEachFlush", SIGHUP, "fsync"},
    {"SigtermTheLockFilesNote", SIGTERM, "pwrite"}, {"SighupTheLockFilesNote", SIGHUP, "pwrite"},
    {"SigtermEachWrite", SIGTERM, "write"},         {"SigtermEachRename", SIGTERM, "rename"},
    {"SigtermEachFileMade", SIGTERM, "create"},
};

INSTANTIATE_TEST_SUITE_P(EachCall, ProgramRestartHeldDisk, testing::ValuesIn(kHeldDiskRows),
                         [](const testing::TestParamInfo<HeldDiskRow>& info) {
                             return info.param.name;
                         });

// The same on a data folder whose file system holds one call of the end past its deadline,
// whatever call it is, as a network home folder slow to answer does: the first look at the lock
// file, each call of the closing save and of the lock let go. The end waits for each, as one
// stretch from its first look at the disk to its last write.
struct HeldFolderRow {
    const char* name;
    int signal;
    const char* call; // as HeldFolder::Hold takes it, with the path it is held on
};

void PrintTo(const HeldFolderRow& row, std::ostream* out) {
    *out << row.name;
}

class ProgramRestartHeldFolder : public testing::TestWithParam<HeldFolderRow> {};

TEST_P(ProgramRestartHeldFolder, NumbersEnteredSurviveAStopSignalWhileTheFolderHoldsACallOfTheEnd) {
    if (!HeldFolder::Available()) {
        GTEST_SKIP() << "no held folder here: " << HeldFolder::WhyUnavailable();
    }
    const HeldFolderRow& row = GetParam();
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    HeldFolder held(data);
    const Entries entries(layout);
    ChildProcess program(Program(Args()), entries.Run(data));
    ASSERT_TRUE(entries.Entered(program, data)) << program.Errors();
    held.Hold(std::chrono::seconds(Game::kEndPatienceSeconds + 1), std::string("once ") + row.call);
    program.Signal(row.signal);
    ExpectAnEndWithTheEntriesWritten(program, entries);
    const std::vector<std::string> began = held.Held();
    ASSERT_EQ(1u, began.size()) << "the call held";
    EXPECT_EQ(0u, began[0].find(row.call)) << began[0];
}

const HeldFolderRow kHeldFolderRows[] = {
    {"SigtermTheFirstLookAtTheLock", SIGTERM, "getattr /locks"},
    {"SighupTheFirstLookAtTheLock", SIGHUP, "getattr /locks"},
    {"SigtermTheLockFilesNote", SIGTERM, "write /locks"},
    {"SighupTheLockFilesNote", SIGHUP, "write /locks"},
    {"SigtermALookInTheSave", SIGTERM, "getattr /registry"},
    {"SighupALookInTheSave", SIGHUP, "getattr /registry"},
    {"SigtermTheSavesFileMade", SIGTERM, "create /registry"},
    {"SighupTheSavesFileMade", SIGHUP, "create /registry"},
    {"SigtermTheSaveWritten", SIGTERM, "write /registry"},
    {"SighupTheSaveWritten", SIGHUP, "write /registry"},
    {"SigtermTheSaveFlushed", SIGTERM, "fsync /registry"},
    {"SighupTheSaveFlushed", SIGHUP, "fsync /registry"},
    {"SigtermTheSaveClosed", SIGTERM, "flush /registry"},
    {"SighupTheSaveClosed", SIGHUP, "flush /registry"},
    {"SigtermTheSaveRenamed", SIGTERM, "rename /registry"},
    {"SighupTheSaveRenamed", SIGHUP, "rename /registry"},
    {"SigtermTheFolderOpened", SIGTERM, "opendir /registry"},
    {"SighupTheFolderOpened", SIGHUP, "opendir /registry"},
    {"SigtermTheFolderFlushed", SIGTERM, "fsyncdir /registry"},
    {"SighupTheFolderFlushed", SIGHUP, "fsyncdir /registry"},
    {"SigtermTheSocketRemoved", SIGTERM, "unlink /locks"},
    {"SighupTheSocketRemoved", SIGHUP, "unlink /locks"},
    {"SigtermTheLockClosed", SIGTERM, "flush /locks"},
    {"SighupTheLockClosed", SIGHUP, "flush /locks"},
};

INSTANTIATE_TEST_SUITE_P(EachCall, ProgramRestartHeldFolder, testing::ValuesIn(kHeldFolderRows),
                         [](const testing::TestParamInfo<HeldFolderRow>& info) {
                             return info.param.name;
                         });

// The game closed by its power button while the disk holds its note that it is ending, and a
// stop signal during that note: the note is finished, not cut, and the closing save follows it.
TEST(ProgramRestart, NumbersEnteredSurviveAStopSignalWhileTheNoteOfAClosedGameIsHeld) {
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    const Entries entries(layout);
    const std::filesystem::path script =
        entries.ThenTapping(data / "close.txt", layout.shutdownButton);
    // The game's notes in its lock file are its only positioned writes: its start's, then its
    // end's.
    const std::filesystem::path held = data / "held-calls";
    HoldCalls(held, std::chrono::seconds(Game::kEndPatienceSeconds + 1), "pwrite");
    ChildProcess program(Program(Args()), WithSlowDisk(Headless(0, data, script), held));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (CallsHeld(held).size() < 2 && !program.HasEnded() &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(2u, CallsHeld(held).size()) << "the note of the end not begun: " << program.Errors();
    program.Signal(SIGTERM);
    ExpectAnEndWithTheEntriesWritten(program, entries);
}

// A game is written as it is minimised: killed then, the next start has it as it was.
TEST(ProgramRestart, AMinimisedGameSurvivesKill9) {
    ScratchFolders folders;
    const Layout layout = Layout::Read(folders.Program() / "layout-data");
    const std::filesystem::path data = folders.Data();
    const Entries entries(layout);
    const std::filesystem::path script =
        entries.ThenTapping(data / "enter.txt", layout.minimiseButton);
    {
        ChildProcess program(Program(Args()), Headless(0, data, script));
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: window minimised", seen)) << program.Errors();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!entries.StoredWhole() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        program.Signal(SIGKILL);
        EXPECT_EQ(128 + SIGKILL, program.Wait());
    }
    ASSERT_TRUE(entries.StoredWhole()) << "written as the window was minimised";
    {
        ChildProcess program(Program(Args()), Headless(3, data));
        RestOfRun(program);
        ASSERT_EQ(0, program.Wait()) << program.Errors();
    }
    EXPECT_TRUE(entries.StoredWhole()) << "read whole by the next start";
}

} // namespace
