// The system's message boxes of the built program, in a real window on a private X server: the
// box of a closing save that failed, the game window's own, which stands on the screen over that
// window with a window manager and without, and the box of a start that could not make its
// window. Each ends as not dismissed when another program destroys it or ends the
// box program, at once with the game at a stop signal (one its launcher blocked too), and with
// the game when that is killed; none outlives the game, nor holds its lock. Dismissed with its
// button, a box says so. The box program run by hand ends only itself, and shows no box it
// cannot watch over or draw.
#include "platform/UserDataFolder.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/ProcessScan.h"
#include "tests/support/PromptEnd.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace program_run;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kSaveFailedLine =
    "orvilane: this game could not be saved: its folder may not be written.\n";
constexpr const char* kFatalLine = "Fatal Error: The window could not be created: ";

// A window of that title without a class, as the boxes are, at the top or in a window
// manager's frame; 0 when none shows in time. (xdotool cannot read the boxes' titles.)
unsigned long WaitForBox(const XServer& server, const std::string& title,
                         milliseconds limit = seconds(20)) {
    const std::string mark = "\"" + title + "\": ()";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream tree(server.Run({"xwininfo", "-root", "-tree"}).second);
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
            SendWindowManagerClose(server.Display(), window);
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
    // Started by a launcher that left SIGCHLD ignored. (A box destroyed and one whose end the
    // game could not see are both not dismissed: whether the game sees its box's end shows only
    // where the box is dismissed with its button.)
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

// The game, started by a launcher that left SIGCHLD ignored, or blocked SIGTERM and SIGINT, or
// neither.
std::vector<std::string> GameFor(bool childEndsIgnored, bool stopsBlocked = false) {
    std::vector<std::string> argv = Program({"--screen", "240x320"});
    if (childEndsIgnored) {
        argv.insert(argv.begin(), {"/usr/bin/env", "--ignore-signal=CHLD"});
    }
    if (stopsBlocked) {
        argv.insert(argv.begin(), {"/usr/bin/env", "--block-signal=TERM,INT"});
    }
    return argv;
}

std::vector<std::string> GameFor(const Row& row) {
    return GameFor(row.childEndsIgnored, row.stopsBlocked);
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

    // Ends the box of the game as the row says, and checks that the game ends well inside its
    // end's deadline and that the box and all its processes go; the game's exit code, or -1
    // where the game has not ended by then.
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
        const int code = EndWithin(game, kPromptEnd);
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
            RestOfRun(next);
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

// Run by hand with descriptor 3 left open, by a script or by an interactive shell that gives each
// job a group of its own, the box takes it for no game's watch, even a pipe at its end already:
// it ends only itself, once it is closed, dismissed or killed, and its box goes with it.
TEST_F(ProgramBox, TheBoxRunByHandEndsOnlyItself) {
    enum class End { Closed, Dismissed, Killed };
    const struct {
        const char* name;
        const char* jobs; // what the shell does first
        const char* descriptor;
        End end;
        int code; // the box program's
    } cases[] = {
        {"a script's file", "", "3</dev/null", End::Closed, 1},
        {"a script's pipe", "", "3< <(true)", End::Killed, 128 + SIGTERM},
        {"a job's pipe", "set -m; ", "3< <(true)", End::Dismissed, 0},
    };
    for (const auto& c : cases) {
        const std::filesystem::path told = m_folders.Data() / "box";
        const std::string inner = std::string(c.jobs) + "'" + BoxProgramPath() +
                                  "' error Alone Text " + c.descriptor + " & echo \\$! > " +
                                  told.string() + "; wait \\$!; echo child-survived \\$?";
        ChildProcess script({"/usr/bin/setsid", "/bin/bash", "-c",
                             "bash -c \"" + inner + "\"; echo parent-survived"},
                            m_server.Env());
        const unsigned long box = WaitForBox(m_server, "Alone");
        ASSERT_NE(box, 0u) << c.name << ": " << script.RestOfOutput() << script.Errors();
        switch (c.end) {
        case End::Closed:
            m_server.Run({"xdotool", "windowclose", std::to_string(box)});
            break;
        case End::Dismissed:
            ASSERT_TRUE(ClickTheButton(m_server, box)) << c.name;
            break;
        case End::Killed: {
            pid_t program = 0;
            std::ifstream(told) >> program;
            ASSERT_GT(program, 0);
            ::kill(program, SIGTERM);
            break;
        }
        }
        EXPECT_EQ(0, script.Wait()) << c.name;
        EXPECT_EQ("child-survived " + std::to_string(c.code) + "\nparent-survived\n",
                  script.RestOfOutput())
            << c.name;
        EXPECT_TRUE(process_scan::WithinSeconds([&] { return !m_server.WindowExists(box); }))
            << c.name << ": the box outlived its program";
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
                          "prlimit --nproc=1 -- '" + BoxProgramPath() +
                          "' --watch error Limited Text"},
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

// Dismissed with its button, the box program says so: it ends with 0.
TEST_F(ProgramBox, ABoxDismissedWithItsButtonSaysSo) {
    ChildProcess box(BoxProgram("Dismissed"), m_server.Env());
    const unsigned long window = WaitForBox(m_server, "Dismissed");
    ASSERT_NE(window, 0u) << box.Errors();
    ASSERT_TRUE(ClickTheButton(m_server, window));
    EXPECT_EQ(box.Wait(seconds(60)), 0);
}

// The closing box that says the game could not be saved, dismissed with its button: the player
// has read it, and the game ends without telling it again on standard error. So too where a
// launcher left SIGCHLD ignored, under which the game could not see how its box ended.
TEST_F(ProgramBox, AClosingSaveBoxDismissedWithItsButtonIsToldOnce) {
    const std::filesystem::path key = KeyFolder(m_folders.Data());
    std::filesystem::create_directories(key);
    for (const bool childEndsIgnored : {false, true}) {
        const char* launcher = childEndsIgnored ? "SIGCHLD ignored" : "SIGCHLD at its default";
        ChildProcess game(GameFor(childEndsIgnored), GameEnv(), true);
        ASSERT_FALSE(m_server.WaitForWindowsOf(game.Pid()).empty())
            << launcher << ": " << game.Errors();
        ASSERT_EQ(0, ::chmod(key.c_str(), 0555));
        const unsigned long box = CloseToTheSaveBox(m_server, game.Pid());
        ASSERT_NE(box, 0u) << launcher << ": " << game.Errors();
        ASSERT_TRUE(ClickTheButton(m_server, box)) << launcher;
        ASSERT_EQ(EndWithin(game, kPromptEnd), 0) << launcher << ": the game did not end";
        EXPECT_EQ(game.Errors(), "") << launcher;
        ::chmod(key.c_str(), 0755);
    }
}

// A window's outer rectangle on the screen: its own, with the frame a window manager put round
// it where it tells its size (_NET_FRAME_EXTENTS).
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Within(const Rect& outer) const {
        return x >= outer.x && y >= outer.y && Right() <= outer.Right() &&
               Bottom() <= outer.Bottom();
    }
    bool Meets(const Rect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

Rect OuterRect(const XServer& server, unsigned long window) {
    const std::string id = std::to_string(window);
    const std::string info = server.Run({"xwininfo", "-id", id}).second;
    Rect rect{WindowFact(info, "Absolute upper-left X"), WindowFact(info, "Absolute upper-left Y"),
              WindowFact(info, "Width"), WindowFact(info, "Height")};
    std::string extents = server.Run({"xprop", "-id", id, "_NET_FRAME_EXTENTS"}).second;
    const std::size_t values = extents.find(" = ");
    if (values != std::string::npos) {
        std::replace(extents.begin(), extents.end(), ',', ' ');
        std::istringstream in(extents.substr(values + 3));
        int left = 0, right = 0, top = 0, bottom = 0;
        if (in >> left >> right >> top >> bottom) {
            rect = {rect.x - left, rect.y - top, rect.width + left + right,
                    rect.height + top + bottom};
        }
    }
    return rect;
}

Rect ScreenRect(const XServer& server) {
    const std::string info = server.Run({"xwininfo", "-root"}).second;
    return {0, 0, WindowFact(info, "Width"), WindowFact(info, "Height")};
}

// The closing save's box of a game window where it opens (centred on the screen), and of one at
// the screen's lower right, mostly off it; with no window manager, and under one that frames
// both. The box belongs to the window, and lies wholly on the screen over it, centred where that
// fits. (SDL alone puts it at twice the window's place where nothing frames the window.)
TEST_F(ProgramBox, TheClosingBoxStandsOnTheScreenOverTheWindow) {
    const struct {
        const char* name;
        bool managed;
        bool lowerRight;
    } cases[] = {
        {"bare, where it opens", false, false},
        {"bare, lower right", false, true},
        {"openbox, where it opens", true, false},
        {"openbox, lower right", true, true},
    };
    const Rect screen = ScreenRect(m_server);
    const std::filesystem::path key = KeyFolder(m_folders.Data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WindowManager> wm;
        if (c.managed) {
            ASSERT_TRUE(wm.emplace(m_server).Ok()) << wm->Problem();
        }
        std::filesystem::create_directories(key);
        ChildProcess game(Program({"--screen", "240x320"}), GameEnv(), true);
        const std::vector<unsigned long> windows = m_server.WaitForWindowsOf(game.Pid());
        ASSERT_EQ(windows.size(), 1u) << game.Errors();
        const unsigned long window = windows.front();
        ASSERT_EQ(m_server.IsFramed(window), c.managed);
        if (c.lowerRight) {
            const Rect to{screen.width - 100, screen.height - 80};
            m_server.Run({"xdotool", "windowmove", std::to_string(window), std::to_string(to.x),
                          std::to_string(to.y)});
            EXPECT_TRUE(process_scan::WithinSeconds([&] {
                const Rect at = OuterRect(m_server, window);
                return at.x >= to.x && at.y >= to.y;
            })) << "moved: "
                << OuterRect(m_server, window);
        }
        const Rect owner = OuterRect(m_server, window);
        ASSERT_EQ(0, ::chmod(key.c_str(), 0555));
        const unsigned long box = CloseToTheSaveBox(m_server, game.Pid());
        ASSERT_NE(box, 0u) << game.Errors();
        EXPECT_EQ(TransientFor(m_server, box), window) << "the box is the window's own";
        // It is moved once it is mapped.
        const bool onTheScreen = process_scan::WithinSeconds([&] {
            const Rect at = OuterRect(m_server, box);
            return at.Within(screen) && at.Meets(owner);
        });
        const Rect placed = OuterRect(m_server, box);
        EXPECT_TRUE(onTheScreen) << "the box " << placed << ", its window " << owner;
        if (!c.lowerRight) {
            EXPECT_NEAR(placed.x + placed.width / 2, owner.x + owner.width / 2, 2) << placed;
            EXPECT_NEAR(placed.y + placed.height / 2, owner.y + owner.height / 2, 2) << placed;
        }
        game.Signal(SIGTERM);
        EXPECT_EQ(EndWithin(game, kPromptEnd), 0);
        ::chmod(key.c_str(), 0755);
    }
}

// Where the window's own pixels are on the screen, without a window manager's frame.
screen_pixels::Area ClientArea(const XServer& server, unsigned long window) {
    const std::string info = server.Run({"xwininfo", "-id", std::to_string(window)}).second;
    return {WindowFact(info, "Absolute upper-left X"), WindowFact(info, "Absolute upper-left Y"),
            WindowFact(info, "Width"), WindowFact(info, "Height")};
}

// The window's picture once two looks a while apart find it the same; empty where it never is.
std::vector<std::uint32_t> SteadyPicture(const XServer& server, const screen_pixels::Area& area) {
    std::vector<std::uint32_t> last = screen_pixels::Read(server.Display(), area);
    for (int look = 0; look < 40; ++look) {
        std::this_thread::sleep_for(milliseconds(250));
        std::vector<std::uint32_t> now = screen_pixels::Read(server.Display(), area);
        if (!now.empty() && now == last) {
            return now;
        }
        last = std::move(now);
    }
    return {};
}

// How many pixels of the window, outside the box, differ from its picture, once they all agree
// or the time is up.
int DifferingOutsideTheBox(const XServer& server, const std::vector<std::uint32_t>& picture,
                           const screen_pixels::Area& area, const screen_pixels::Area& box) {
    int differing = 0;
    process_scan::WithinSeconds([&] {
        differing = screen_pixels::Differing(picture, screen_pixels::Read(server.Display(), area),
                                             area, box);
        return differing == 0;
    });
    return differing;
}

// While the closing save's box stands, the game's window keeps its whole picture outside the
// box: the box is mapped where it stands, and what another window uncovers is drawn again. With
// no window manager, and under one.
TEST_F(ProgramBox, TheWindowKeepsItsPictureWhileTheClosingBoxStands) {
    const std::filesystem::path key = KeyFolder(m_folders.Data());
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "bare");
        std::optional<WindowManager> wm;
        if (managed) {
            ASSERT_TRUE(wm.emplace(m_server).Ok()) << wm->Problem();
        }
        screen_pixels::TopWindowMoves moves(m_server.Display());
        ASSERT_TRUE(moves.Ok());
        std::filesystem::create_directories(key);
        ChildProcess game(Program({"--screen", "240x320"}), GameEnv(), true);
        const std::vector<unsigned long> windows = m_server.WaitForWindowsOf(game.Pid());
        ASSERT_EQ(windows.size(), 1u) << game.Errors();
        const screen_pixels::Area area = ClientArea(m_server, windows.front());
        const std::vector<std::uint32_t> picture = SteadyPicture(m_server, area);
        ASSERT_FALSE(picture.empty()) << "the window's picture never held still";
        ASSERT_EQ(0, ::chmod(key.c_str(), 0555));
        const unsigned long box = CloseToTheSaveBox(m_server, game.Pid());
        ASSERT_NE(box, 0u) << game.Errors();
        const Rect owner = OuterRect(m_server, windows.front());
        ASSERT_TRUE(process_scan::WithinSeconds(
            [&] { return OuterRect(m_server, box).Meets(owner) && m_server.WindowExists(box); }));
        const Rect at = OuterRect(m_server, box);
        const screen_pixels::Area hole{at.x, at.y, at.width, at.height};
        std::ostringstream places;
        for (const auto& [x, y] : moves.PlacesSinceMapped(box)) {
            places << " +" << x << "+" << y;
        }
        EXPECT_EQ(places.str(), " +" + std::to_string(at.x) + "+" + std::to_string(at.y))
            << "mapped where it stands, never moved";
        EXPECT_EQ(DifferingOutsideTheBox(m_server, picture, area, hole), 0)
            << "as the box came, at " << at;
        ASSERT_TRUE(screen_pixels::CoverAndUncover(m_server.Display(), area, 0xFF00FF));
        EXPECT_EQ(DifferingOutsideTheBox(m_server, picture, area, hole), 0)
            << "once another window went";
        EXPECT_TRUE(m_server.WindowExists(box)) << "the box stands";
        game.Signal(SIGTERM);
        EXPECT_EQ(EndWithin(game, kPromptEnd), 0);
        ::chmod(key.c_str(), 0755);
    }
}

// The class of the display's default visual; -1 where it cannot be opened.
int DefaultVisualClass(const XServer& server) {
    ::Display* display = XOpenDisplay(server.Display().c_str());
    if (display == nullptr) {
        return -1;
    }
    const int visualClass = DefaultVisual(display, DefaultScreen(display))->c_class;
    XCloseDisplay(display);
    return visualClass;
}

// On a display whose default visual takes pixels for anything but the colours themselves SDL's
// box would draw its button and text black: the box program shows none and ends with 1. The
// game cannot make its window on an 8-bit display either; its failed start, told on standard
// error, ends without a box standing. Each ends within seconds, where a box shown would stand
// until dismissed.
TEST(ProgramBoxColourMap, NoBoxShowsAndTheStartsFailureIsTold) {
    constexpr seconds kRefused(5);
    const struct {
        const char* name;
        int depth;
        int visualClass;
    } displays[] = {
        {"PseudoColor", 8, PseudoColor},  {"StaticColor", 8, StaticColor},
        {"GrayScale", 8, GrayScale},      {"StaticGray", 8, StaticGray},
        {"DirectColor", 24, DirectColor},
    };
    for (const auto& d : displays) {
        XServer server(d.depth, "1024x768", d.visualClass);
        ASSERT_TRUE(server.Ok()) << d.name << ": " << server.Problem();
        ASSERT_EQ(DefaultVisualClass(server), d.visualClass) << d.name;
        ChildProcess box(BoxProgram("Colour map"), server.Env());
        EXPECT_EQ(box.Wait(kRefused), 1) << d.name << ": a box stood";
    }

    XServer server(8);
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    Env env = server.Env();
    env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
    ChildProcess game(Program({"--screen", "240x320"}), env);
    ASSERT_EQ(game.Wait(kRefused), 1) << "a box stood";
    EXPECT_NE(game.Errors().find(kFatalLine), std::string::npos);
}

} // namespace
