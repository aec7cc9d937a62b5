// The system's message boxes of the built program, in a real window on a private X server: the
// box of a closing save that failed, the game window's own, and the box of a start that could
// not make its window. Each ends as not dismissed when another program destroys it or ends the
// box program, at once with the game at a stop signal (one its launcher blocked too), and with
// the game when that is killed; none outlives the game, nor holds its lock. Dismissed with its
// button, a box says so. The box program run by hand ends only itself, and shows no box it
// cannot watch over or draw.
#include "platform/UserDataFolder.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/ProcessScan.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace program_run;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kSaveFailedLine =
    "orvilane: this game could not be saved: its folder may not be written.\n";
constexpr const char* kFatalLine = "Fatal Error: The window could not be created: ";

bool g_refused = false;

int NoteRefusal(::Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

// The window manager's close: what SDL takes as the player's request to quit. False where the
// window is gone already.
bool AskToClose(const XServer& server, unsigned long window) {
    ::Display* display = XOpenDisplay(server.Display().c_str());
    if (display == nullptr) {
        return false;
    }
    g_refused = false;
    const XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return !g_refused;
}

// A top-level window of that title without a class, as the boxes are; 0 when none shows in
// time. (xdotool cannot read the boxes' titles.)
unsigned long WaitForBox(const XServer& server, const std::string& title,
                         milliseconds limit = seconds(20)) {
    const std::string mark = "\"" + title + "\": ()";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream tree(server.Run({"xwininfo", "-root", "-children"}).second);
        for (std::string line; std::getline(tree, line);) {
            if (line.find(mark) != std::string::npos) {
                return std::stoul(line, nullptr, 16);
            }
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    return 0;
}

// Asks the game's window to close, and again while no box shows (SDL may make its window anew
// as the renderer starts: a request to the first one may be lost with it); the closing save's
// box, or 0.
unsigned long CloseToTheSaveBox(const XServer& server, pid_t game) {
    unsigned long box = 0;
    for (int ask = 0; ask < 4 && box == 0; ++ask) {
        for (const unsigned long window : server.WaitForWindowsOf(game)) {
            AskToClose(server, window);
        }
        box = WaitForBox(server, "Orvilane! V2.00", seconds(5));
    }
    return box;
}

// The game's end within the limit: its exit code, or -1 if it still runs.
int EndWithin(ChildProcess& game, milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!game.HasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    return game.Wait();
}

// How a box ends: destroyed by another program, by a signal to the game or to the box program,
// or with the game killed while the box program is stopped.
enum class Ending { Destroyed, GameKilled, StopSignal, BoxSignal, BoxStoppedGameKilled };

struct Row {
    const char* name;
    Ending ending;
    int signal; // for StopSignal and BoxSignal
    // Started by a launcher that left SIGCHLD ignored.
    bool childEndsIgnored = false;
    // Started by a launcher that blocked SIGTERM and SIGINT.
    bool stopsBlocked = false;
};

constexpr Row kRows[] = {
    {"Destroyed", Ending::Destroyed, 0},
    {"DestroyedUnderAnIgnoredSigchld", Ending::Destroyed, 0, true},
    {"Sigterm", Ending::StopSignal, SIGTERM},
    {"Sigint", Ending::StopSignal, SIGINT},
    {"Sighup", Ending::StopSignal, SIGHUP},
    {"SigtermUnderABlockingLauncher", Ending::StopSignal, SIGTERM, false, true},
    {"SigintUnderABlockingLauncher", Ending::StopSignal, SIGINT, false, true},
    {"GameKilled", Ending::GameKilled, SIGKILL},
    {"BoxKilled", Ending::BoxSignal, SIGKILL},
    {"BoxTerminated", Ending::BoxSignal, SIGTERM},
    {"BoxStoppedGameKilled", Ending::BoxStoppedGameKilled, SIGKILL},
};

bool KillsTheGame(const Row& row) {
    return row.ending == Ending::GameKilled || row.ending == Ending::BoxStoppedGameKilled;
}

// The game started as the row says.
std::vector<std::string> GameFor(const Row& row) {
    std::vector<std::string> argv = Program({"--screen", "240x320"});
    if (row.childEndsIgnored) {
        argv.insert(argv.begin(), {"/usr/bin/env", "--ignore-signal=CHLD"});
    }
    if (row.stopsBlocked) {
        argv.insert(argv.begin(), {"/usr/bin/env", "--block-signal=TERM,INT"});
    }
    return argv;
}

std::string BoxProgramPath() {
    return (std::filesystem::path(ORV_PROGRAM).parent_path() / "orvilane-box").string();
}

// The window a window names in its WM_TRANSIENT_FOR, 0 for none.
unsigned long TransientFor(const XServer& server, unsigned long window) {
    const std::string told =
        server.Run({"xprop", "-id", std::to_string(window), "WM_TRANSIENT_FOR"}).second;
    const std::size_t id = told.find("# 0x");
    return id == std::string::npos ? 0 : std::stoul(told.substr(id + 2), nullptr, 16);
}

bool Stops(pid_t pid) {
    return process_scan::WithinSeconds([pid] {
        for (const process_scan::Entry& entry : process_scan::All()) {
            if (entry.pid == pid && entry.state == 'T') {
                return true;
            }
        }
        return false;
    });
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class ProgramBox : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Ok()) << m_server.Problem(); }

    Env GameEnv() const {
        Env env = m_server.Env();
        env.emplace_back(UserDataFolder::kVariable, m_folders.Data().string());
        env.emplace_back("ORVILANE_SCALE", "1");
        return env;
    }

    // The box program, the game's one child, which leads the box's group.
    static pid_t BoxGroup(pid_t game) {
        const std::vector<pid_t> children = process_scan::ChildrenOf(game);
        return children.size() == 1 ? children.front() : 0;
    }

    // Ends the box of the game as the row says, and checks that the box and all its processes
    // go; the game's exit code, or -1 where the game still runs.
    int EndTheBox(const Row& row, ChildProcess& game, unsigned long box) {
        const pid_t group = BoxGroup(game.Pid());
        EXPECT_GT(group, 0) << "the box is a process of its own";
        switch (row.ending) {
        case Ending::Destroyed:
            EXPECT_EQ(0, m_server.Run({"xdotool", "windowclose", std::to_string(box)}).first);
            break;
        case Ending::StopSignal:
        case Ending::GameKilled:
            game.Signal(row.signal);
            break;
        case Ending::BoxSignal:
            ::kill(group, row.signal);
            break;
        case Ending::BoxStoppedGameKilled:
            ::kill(group, SIGSTOP);
            EXPECT_TRUE(Stops(group));
            game.Signal(row.signal);
            break;
        }
        const int code = EndWithin(game, seconds(10));
        if (code < 0) {
            game.Signal(SIGKILL);
            game.Wait();
            return code;
        }
        EXPECT_TRUE(group <= 0 || process_scan::GroupGoes(group))
            << "a process of the box outlived the game";
        EXPECT_FALSE(m_server.WindowExists(box));
        return code;
    }

    XServer m_server;
    ScratchFolders m_folders;
};

// Each row of ends is a test of its own, so that the rows run side by side.
class ProgramBoxEnd : public ProgramBox, public testing::WithParamInterface<Row> {};

// The folder of the game's saved state becomes read-only during play; the window is then
// closed, and the box that says the game could not be saved stands.
TEST_P(ProgramBoxEnd, TheClosingSaveBoxEndsAndNeverOutlivesTheGame) {
    const Row& row = GetParam();
    const std::filesystem::path key = KeyFolder(m_folders.Data());
    std::filesystem::create_directories(key);
    {
        ChildProcess game(GameFor(row), GameEnv(), true);
        const std::vector<unsigned long> windows = m_server.WaitForWindowsOf(game.Pid());
        ASSERT_EQ(windows.size(), 1u) << game.Errors();
        ASSERT_EQ(0, ::chmod(key.c_str(), 0555));
        const unsigned long box = CloseToTheSaveBox(m_server, game.Pid());
        ASSERT_NE(box, 0u) << game.Errors();
        EXPECT_EQ(TransientFor(m_server, box), windows.front()) << "the box is the window's own";

        const int code = EndTheBox(row, game, box);
        if (KillsTheGame(row)) {
            EXPECT_EQ(code, 128 + SIGKILL);
            // The next start takes the lock, and runs.
            ChildProcess next(Program({"--screen", "240x320"}), Headless(3, m_folders.Data()));
            std::vector<std::string> seen;
            EXPECT_TRUE(ReadUntil(next, "headless: first frame presented", seen, seconds(20)))
                << "the next start was held off: " << next.Errors();
            EXPECT_EQ(0, next.Wait());
        } else {
            ASSERT_EQ(code, 0) << "the game did not end with its box: " << game.Errors();
            EXPECT_EQ(game.Errors(), kSaveFailedLine) << "the reason is never lost";
        }
    }
    ::chmod(key.c_str(), 0755);
}

// SDL's Wayland driver finds no compositor on the X display, so the start fails; its box is
// drawn on the X display.
TEST_P(ProgramBoxEnd, TheFatalBoxOfAFailedStartEndsAndNeverOutlivesTheGame) {
    const Row& row = GetParam();
    Env env = GameEnv();
    env.emplace_back("SDL_VIDEODRIVER", "wayland");
    ChildProcess game(GameFor(row), env);
    const unsigned long box = WaitForBox(m_server, "Fatal Error");
    ASSERT_NE(box, 0u) << game.Errors();
    EXPECT_EQ(TransientFor(m_server, box), 0u) << "a failed start has no window";
    const int code = EndTheBox(row, game, box);
    ASSERT_EQ(code, KillsTheGame(row) ? 128 + SIGKILL : 1)
        << "the game did not end with its box: " << game.Errors();
    if (!KillsTheGame(row)) {
        EXPECT_NE(game.Errors().find(kFatalLine), std::string::npos);
    }
}

// The box is a program of its own: where its display connection is cut (xkill), it ends without
// running any of the game's exit-time code, which the game then runs once.
TEST_F(ProgramBox, TheFatalBoxRunsNoneOfTheGamesExitTimeCode) {
    Env env = GameEnv();
    env.emplace_back("SDL_VIDEODRIVER", "wayland");
    env.emplace_back("ORVILANE_TRACE_STATICS", "1");
    ChildProcess game(Program({"--screen", "240x320"}), env);
    const unsigned long box = WaitForBox(m_server, "Fatal Error");
    ASSERT_NE(box, 0u) << game.Errors();
    EXPECT_EQ(0, m_server.Run({"xkill", "-id", std::to_string(box)}).first);
    ASSERT_EQ(1, EndWithin(game, seconds(10)));
    std::istringstream errors(game.Errors());
    std::set<std::string> destroyed;
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("destroy ", 0) == 0) {
            EXPECT_TRUE(destroyed.insert(line).second) << "run twice: " << line;
        }
    }
    EXPECT_FALSE(destroyed.empty()) << "the game's own end is traced";
}

// Run by hand from a script that left descriptor 3 open, the box takes it for no game's watch:
// it ends only itself, once it is closed or killed, and its box goes with it.
TEST_F(ProgramBox, TheBoxRunByHandEndsOnlyItself) {
    const struct {
        const char* descriptor;
        bool killed;
    } cases[] = {{"3</dev/null", false}, {"3< <(true)", true}};
    for (const auto& c : cases) {
        const std::filesystem::path told = m_folders.Data() / "box";
        const std::string inner = "'" + BoxProgramPath() + "' error Alone Text " + c.descriptor +
                                  " & echo \\$! > " + told.string() + "; wait; echo child-survived";
        ChildProcess script({"/usr/bin/setsid", "/bin/bash", "-c",
                             "bash -c \"" + inner + "\"; echo parent-survived"},
                            m_server.Env());
        const unsigned long box = WaitForBox(m_server, "Alone");
        ASSERT_NE(box, 0u) << c.descriptor << ": " << script.RestOfOutput() << script.Errors();
        if (c.killed) {
            pid_t program = 0;
            std::ifstream(told) >> program;
            ASSERT_GT(program, 0);
            ::kill(program, SIGTERM);
        } else {
            m_server.Run({"xdotool", "windowclose", std::to_string(box)});
        }
        EXPECT_EQ(0, script.Wait()) << c.descriptor;
        EXPECT_EQ("child-survived\nparent-survived\n", script.RestOfOutput()) << c.descriptor;
        EXPECT_TRUE(process_scan::WithinSeconds([&] { return !m_server.WindowExists(box); }))
            << c.descriptor << ": the box outlived its program";
        std::filesystem::remove(told);
    }
}

// Under a process limit the box's watch cannot start: a box that could outlive the game is not
// shown, and the box program ends with exit 1 (the game then tells the text), never an abort.
TEST_F(ProgramBox, ABoxThatCannotWatchTheGameShowsNone) {
    int watch[2];
    ASSERT_EQ(0, ::pipe(watch));
    ::fcntl(watch[1], F_SETFD, FD_CLOEXEC);
    // Root is held to no process limit, so the box runs as nobody there.
    const std::string who =
        ::geteuid() == 0 ? "setpriv --reuid 65534 --regid 65534 --clear-groups " : "";
    ChildProcess box({"/bin/bash", "-c",
                      "exec 3<&" + std::to_string(watch[0]) + "; exec setsid " + who +
                          "prlimit --nproc=1 -- '" + BoxProgramPath() + "' error Limited Text"},
                     m_server.Env());
    ::close(watch[0]);
    EXPECT_EQ(1, box.Wait()) << box.Errors();
    EXPECT_EQ(0u, WaitForBox(m_server, "Limited", milliseconds(200)));
    ::close(watch[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ProgramBoxEnd, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The box program beside the game, run by hand.
std::vector<std::string> BoxProgram(const std::string& title) {
    return {BoxProgramPath(), "warning", title, "This box is to be dismissed."};
}

// One number of what xwininfo tells of the window ("Width", "Height"); -1 where it tells none.
int WindowFact(const std::string& info, const std::string& name) {
    const std::size_t at = info.find("  " + name + ": ");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + name.size() + 4));
}

// Presses and lets go the box's one button, which SDL's box draws centred at its foot, 10
// pixels above its bottom edge and some 30 high. The box is mapped first: a click before that
// would go to the window beneath. False where it never is.
bool ClickTheButton(const XServer& server, unsigned long box, milliseconds limit = seconds(20)) {
    const std::string id = std::to_string(box);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string info;
    while ((info = server.Run({"xwininfo", "-id", id}).second).find("IsViewable") ==
           std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    const int x = WindowFact(info, "Width") / 2;
    const int y = WindowFact(info, "Height") - 20;
    return server
               .Run({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y),
                     "click", "1"})
               .first == 0;
}

// Dismissed with its button, the box program says so: it ends with 0.
TEST_F(ProgramBox, ABoxDismissedWithItsButtonSaysSo) {
    ChildProcess box(BoxProgram("Dismissed"), m_server.Env());
    const unsigned long window = WaitForBox(m_server, "Dismissed");
    ASSERT_NE(window, 0u) << box.Errors();
    ASSERT_TRUE(ClickTheButton(m_server, window));
    EXPECT_EQ(box.Wait(seconds(60)), 0);
}

// The closing box that says the game could not be saved, dismissed with its button: the player
// has read it, and the game ends without telling it again on standard error.
TEST_F(ProgramBox, AClosingSaveBoxDismissedWithItsButtonIsToldOnce) {
    const std::filesystem::path key = KeyFolder(m_folders.Data());
    std::filesystem::create_directories(key);
    {
        ChildProcess game(Program({"--screen", "240x320"}), GameEnv(), true);
        ASSERT_FALSE(m_server.WaitForWindowsOf(game.Pid()).empty()) << game.Errors();
        ASSERT_EQ(0, ::chmod(key.c_str(), 0555));
        const unsigned long box = CloseToTheSaveBox(m_server, game.Pid());
        ASSERT_NE(box, 0u) << game.Errors();
        ASSERT_TRUE(ClickTheButton(m_server, box));
        ASSERT_EQ(EndWithin(game, seconds(60)), 0) << "the game did not end with its box";
        EXPECT_EQ(game.Errors(), "");
    }
    ::chmod(key.c_str(), 0755);
}

// On a display whose pixels index a colour map SDL's box would draw its button and text black:
// the box program shows none and ends with 1. The game cannot make its window there either;
// its failed start, told on standard error, ends without a box standing.
TEST(ProgramBoxColourMap, NoBoxShowsAndTheStartsFailureIsTold) {
    XServer server(8);
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ChildProcess box(BoxProgram("Colour map"), server.Env());
    EXPECT_EQ(box.Wait(seconds(60)), 1) << "a box stood";

    ScratchFolders folders;
    Env env = server.Env();
    env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
    ChildProcess game(Program({"--screen", "240x320"}), env);
    ASSERT_EQ(game.Wait(seconds(60)), 1) << "a box stood";
    EXPECT_NE(game.Errors().find(kFatalLine), std::string::npos);
}

} // namespace
