// The built program in a real window on a private X server: the window appears, and a stop
// signal ends the game as closing it does, one its launcher blocked too, and within seconds
// where a thread limit holds the game up. Another program that destroys the window, or cuts
// the game's connection, ends the game at once with it written and one line that says so, and so
// does the window manager's close, without a line: these run with a window manager too; a flood of
// refused requests, and a destruction that another program only claims, leave play going on.
// A display that is named but not there is named in the failed start's line.
#include "foundation/GameClock.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "platform/RegistryKey.h"
#include "platform/SdlBackend.h"
#include "platform/UserDataFolder.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/game/StateBlob.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/PromptEnd.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Last: its macros (None, Status, True among them) would break the names above.
#include <X11/Xlib.h>

namespace {

using namespace program_run;

const std::string kDestroyedLine =
    "orvilane: the window was destroyed by another program, so the game ended; it is saved.";
const std::string kCutLine =
    "orvilane: the connection to the display was cut, so the game ended; it is saved.";
const std::string kRefusedStart = "orvilane: the display refused a request (";

bool IsRefusedLine(const std::string& line) {
    return line.starts_with(kRefusedStart) && line.ends_with("); the game goes on.");
}

int CountRefused(const std::string& errors) {
    int count = 0;
    for (std::size_t at = errors.find(kRefusedStart); at != std::string::npos;
         at = errors.find(kRefusedStart, at + 1)) {
        ++count;
    }
    return count;
}

// The game's state in a scratch data folder, written before the start (so that the start has
// nothing to write) and stamped, so that a write since then shows.
class StoredState {
public:
    explicit StoredState(const std::filesystem::path& data) : m_data(data) {
        const char* previous = std::getenv(UserDataFolder::kVariable);
        m_previous = previous != nullptr ? previous : "";
        ::setenv(UserDataFolder::kVariable, m_data.c_str(), 1);
        gametest::FlowFixture game;
        LevelStatsTable stats;
        GameClock clock;
        EXPECT_TRUE(GameState(game.flow, stats, clock).Save());
        m_written = ReadStateStamp();
        EXPECT_TRUE(m_written.present);
    }
    StoredState(const StoredState&) = delete;
    StoredState& operator=(const StoredState&) = delete;
    ~StoredState() { ::setenv(UserDataFolder::kVariable, m_previous.c_str(), 1); }

    // Whether the state was written again since, and reads whole.
    bool Rewritten() const {
        gametest::FlowFixture game;
        LevelStatsTable stats;
        GameClock clock;
        return !(ReadStateStamp() == m_written) &&
               GameState(game.flow, stats, clock).Load().m_result ==
                   GameState::LoadResult::kRestored;
    }
    bool Unchanged() const { return ReadStateStamp() == m_written; }

private:
    std::filesystem::path m_data;
    std::string m_previous;
    RegistryKey::Stamp m_written;
};

// The game in a window of its own on a private server, once its start is over (the icon is
// set last).
class WindowedGame {
public:
    // The launcher's command line, where one is given, comes before the game's.
    explicit WindowedGame(const XServer& server, const std::filesystem::path& data,
                          int refusalsPerPoll = 0, std::vector<std::string> launcher = {})
        : m_server(server),
          m_game(Launched(std::move(launcher)), Environment(data, refusalsPerPoll)) {
        m_windows = server.WaitForWindowsOf(m_game.Pid());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Window() != 0 && !HasIcon() && std::chrono::steady_clock::now() < deadline) {
            // A game that tells refusals meanwhile would stop at a full pipe.
            m_game.TakeWaitingOutput();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    bool Started() { return Window() != 0 && HasIcon() && !m_game.HasEnded(); }
    // What the start showed, for a start that failed.
    std::string Seen() {
        std::string seen = std::to_string(m_windows.size()) + " windows";
        seen += Window() != 0 && HasIcon() ? ", the icon set" : ", no icon";
        seen += m_game.HasEnded() ? ", ended with " + std::to_string(m_game.Wait()) : ", running";
        if (Window() != 0) {
            seen += "\nxprop: " + m_server.Run({"xprop", "-id", Id()}).second.substr(0, 800);
        }
        seen += "\ntree: " + m_server.Run({"xwininfo", "-root", "-tree"}).second;
        return seen + "; standard error:\n" + m_game.Errors();
    }
    ChildProcess& Process() { return m_game; }
    // The game's one window; 0 where it showed none, or more.
    unsigned long Window() const { return m_windows.size() == 1 ? m_windows.front() : 0; }
    std::string Id() const { return std::to_string(Window()); }

private:
    static std::vector<std::string> Launched(std::vector<std::string> launcher) {
        const std::vector<std::string> game = Program({"--screen", "240x320"});
        launcher.insert(launcher.end(), game.begin(), game.end());
        return launcher;
    }
    Env Environment(const std::filesystem::path& data, int refusalsPerPoll) const {
        Env env = m_server.Env();
        env.emplace_back(UserDataFolder::kVariable, data.string());
        env.emplace_back(SdlBackend::kRefusedRequestsVariable,
                         refusalsPerPoll > 0 ? std::to_string(refusalsPerPoll) : "");
        return env;
    }
    bool HasIcon() const {
        return m_server.Run({"xprop", "-id", Id(), "_NET_WM_ICON"})
            .second.starts_with("_NET_WM_ICON(CARDINAL)");
    }

    const XServer& m_server;
    ChildProcess m_game;
    std::vector<unsigned long> m_windows;
};

// Another program on the same display: one that sends the window's DestroyNotify as the server
// would, to whoever watches the window's structure, or one that holds the server (whose other
// clients' requests then wait) while it destroys the window.
class OtherClient {
public:
    explicit OtherClient(const std::string& displayName)
        : m_display(XOpenDisplay(displayName.c_str())) {}
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    ~OtherClient() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }

    bool Ok() const { return m_display != nullptr; }
    bool SendDestroyNotify(unsigned long window) {
        XEvent event{};
        event.xdestroywindow.type = DestroyNotify;
        event.xdestroywindow.event = window;
        event.xdestroywindow.window = window;
        const bool sent = XSendEvent(m_display, window, False,
                                     StructureNotifyMask | SubstructureNotifyMask, &event) != 0;
        XSync(m_display, False);
        return sent;
    }
    // From now on, the windows mapped on the screen are noted.
    void WatchMaps() {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    // Those mapped since, in order.
    std::vector<unsigned long> Mapped() {
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify) {
                m_mapped.push_back(event.xmap.window);
            }
        }
        return m_mapped;
    }
    // What a window manager sends a window to close it.
    bool AskToClose(unsigned long window) {
        return SendClientMessage(
            window, window, "WM_PROTOCOLS",
            {static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False)), CurrentTime},
            NoEventMask);
    }
    // A request to the window manager to close the window, as a pager makes it.
    bool AskTheWindowManagerToClose(unsigned long window) {
        constexpr long kFromAPager = 2;
        return SendClientMessage(DefaultRootWindow(m_display), window, "_NET_CLOSE_WINDOW",
                                 {CurrentTime, kFromAPager},
                                 SubstructureRedirectMask | SubstructureNotifyMask);
    }
    void Hold() {
        XGrabServer(m_display);
        XSync(m_display, False);
    }
    void DestroyAndLetGo(unsigned long window) {
        XDestroyWindow(m_display, window);
        XUngrabServer(m_display);
        XSync(m_display, False);
    }

private:
    bool SendClientMessage(Window to, unsigned long window, const char* type,
                           std::pair<long, long> data, long mask) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = data.first;
        event.xclient.data.l[1] = data.second;
        const bool sent = XSendEvent(m_display, to, False, mask, &event) != 0;
        XSync(m_display, False);
        return sent;
    }

    ::Display* m_display;
    std::vector<unsigned long> m_mapped;
};

// The window shows once, as the one it stays (none flashes up and goes as it is made).
TEST(ProgramWindow, TheGameShowsItsWindowAndEndsAtAStopSignal) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    Env env = server.Env();
    env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
    OtherClient other(server.Display());
    ASSERT_TRUE(other.Ok());
    other.WatchMaps();
    ChildProcess game(Program({"--screen", "320x240"}), env);
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(game.Pid());
    ASSERT_EQ(windows.size(), 1u) << game.Errors();
    EXPECT_EQ(other.Mapped(), windows);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(kPromptEnd), 0) << game.Errors();
    EXPECT_FALSE(server.WindowExists(windows.front()));
}

// Started by a launcher that blocked SIGTERM and SIGINT across its exec, the game in play still
// ends on each, written.
TEST(ProgramWindow, AGameWhoseLauncherBlockedItsStopSignalsEndsOnEach) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        XServer server;
        ASSERT_TRUE(server.Ok()) << server.Problem();
        ScratchFolders folders;
        const StoredState state(folders.Data());
        WindowedGame game(server, folders.Data(), 0, {"/usr/bin/env", "--block-signal=TERM,INT"});
        ASSERT_TRUE(game.Started()) << game.Seen();
        game.Process().Signal(signal);
        EXPECT_EQ(game.Process().Wait(kPromptEnd), 0) << game.Process().Errors();
        EXPECT_EQ(game.Process().Errors(), "");
        EXPECT_TRUE(state.Rewritten());
    }
}

// Under a limit on its threads below what OpenGL's software driver starts (one per processor),
// the game's own renderer, which starts none, comes up and ends on a stop signal as ever.
// With that driver asked for by name, the game's thread may wait for ever on one that was never
// made: a stop signal still ends it within seconds, with a line that says its closing save was
// not made. Root is held to no such limit, so the game runs as nobody.
TEST(ProgramWindow, AGameUnderAThreadLimitEndsWithinSecondsOfAStopSignal) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run the game as nobody";
    }
    const struct {
        const char* renderer;
        bool comesUp;
    } cases[] = {{"", true}, {"opengl", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        XServer server;
        ASSERT_TRUE(server.Ok()) << server.Problem();
        ScratchFolders folders;
        std::filesystem::permissions(folders.Data().parent_path(), std::filesystem::perms::all);
        std::filesystem::permissions(folders.Data(), std::filesystem::perms::all);
        Env env = server.Env();
        env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
        if (*c.renderer != '\0') {
            env.emplace_back("SDL_RENDER_DRIVER", c.renderer);
        }
        ChildProcess game({"/usr/bin/setpriv", "--reuid", "65534", "--regid", "65534",
                           "--clear-groups", "/usr/bin/prlimit", "--nproc=3", "--", ORV_PROGRAM,
                           "--screen", "240x320"},
                          env);
        const bool shown = !server.WaitForWindowsOf(game.Pid(), std::chrono::seconds(5)).empty();
        EXPECT_TRUE(shown || !c.comesUp) << game.Errors();
        game.Signal(SIGTERM);
        const auto signalled = std::chrono::steady_clock::now();
        const int code = game.Wait(std::chrono::seconds(30));
        // The game that comes up ends well inside its patience of 3 s; the one held up, at it.
        EXPECT_LT(std::chrono::steady_clock::now() - signalled,
                  c.comesUp ? kPromptEnd : std::chrono::seconds(5));
        const std::string errors = game.Errors();
        if (code == 0 || c.comesUp) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(code, 128 + SIGTERM);
            const std::string_view before =
                "orvilane: SIGTERM came, but the game was held up, so it ended 3.";
            const std::string_view after =
                " s later without its closing save; the game is as it was last saved.\n";
            EXPECT_TRUE(errors.size() == before.size() + 1 + after.size() &&
                        errors.starts_with(before) && std::isdigit(errors[before.size()]) &&
                        errors.ends_with(after))
                << errors;
        }
    }
}

// With no window manager, and with one that frames the window.
const struct {
    const char* name;
    bool managed;
} kManagers[] = {{"bare", false}, {"openbox", true}};

// Destroyed by another program (XDestroyWindow), or its client killed (the connection cut): the
// game is written and says why it ended, in one line, and ends at once. Under a window manager a
// window destroyed elsewhere was still handed back to SDL, whose hide then waited for good about
// every other time (until the end's deadline ended it, with the status of an end): it is tried
// there again and again.
TEST(ProgramWindow, AWindowDestroyedOrAConnectionCutEndsTheGameWritten) {
    const struct {
        const char* name;
        const char* tool;
        std::vector<std::string> (*command)(const std::string& id);
        const std::string& line;
        int managedTries;
    } cases[] = {
        {"destroyed", "xdotool",
         [](const std::string& id) {
             return std::vector<std::string>{"xdotool", "windowclose", id};
         },
         kDestroyedLine, 8},
        {"connection cut", "xkill",
         [](const std::string& id) {
             return std::vector<std::string>{"xkill", "-id", id};
         },
         kCutLine, 1},
    };
    for (const auto& manager : kManagers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(manager.name) + ", " + c.name);
            XServer server;
            ASSERT_TRUE(server.Ok()) << server.Problem();
            std::optional<WindowManager> wm;
            if (manager.managed) {
                ASSERT_TRUE(wm.emplace(server).Ok()) << wm->Problem();
            }
            for (int tries = manager.managed ? c.managedTries : 1, tried = 0; tried < tries;
                 ++tried) {
                SCOPED_TRACE("try " + std::to_string(tried + 1));
                ScratchFolders folders;
                const StoredState state(folders.Data());
                WindowedGame game(server, folders.Data());
                ASSERT_TRUE(game.Started()) << game.Seen();
                ASSERT_EQ(server.IsFramed(game.Window()), manager.managed);
                ASSERT_TRUE(state.Unchanged()) << "nothing written since the start";
                ASSERT_EQ(server.Run(c.command(game.Id())).first, 0) << c.tool;
                ASSERT_EQ(game.Process().Wait(kPromptEnd), 0)
                    << "the game did not end at once: " << game.Process().Errors();
                EXPECT_EQ(game.Process().Errors(), c.line + "\n");
                EXPECT_TRUE(state.Rewritten());
            }
        }
    }
}

// The window manager's close (the one openbox's own close asks for, as wmctrl -c does), or the
// close request that a window manager sends, where none runs: the game ends, written, telling
// nothing.
TEST(ProgramWindow, TheWindowManagersCloseEndsTheGameWritten) {
    for (const auto& manager : kManagers) {
        SCOPED_TRACE(manager.name);
        XServer server;
        ASSERT_TRUE(server.Ok()) << server.Problem();
        std::optional<WindowManager> wm;
        if (manager.managed) {
            ASSERT_TRUE(wm.emplace(server).Ok()) << wm->Problem();
        }
        ScratchFolders folders;
        const StoredState state(folders.Data());
        WindowedGame game(server, folders.Data());
        ASSERT_TRUE(game.Started()) << game.Seen();
        ASSERT_EQ(server.IsFramed(game.Window()), manager.managed);
        OtherClient other(server.Display());
        ASSERT_TRUE(other.Ok());
        ASSERT_TRUE(manager.managed ? other.AskTheWindowManagerToClose(game.Window())
                                    : other.AskToClose(game.Window()));
        ASSERT_EQ(game.Process().Wait(kPromptEnd), 0)
            << "the game did not end at once: " << game.Process().Errors();
        EXPECT_EQ(game.Process().Errors(), "");
        EXPECT_TRUE(state.Rewritten());
    }
}

// Requests the server refuses, naming a window that does not exist, as SDL's may while the
// window goes: each look at the window tells what was held since the last, and play goes on.
TEST(ProgramWindow, RefusedRequestsAreToldAndPlayGoesOn) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    // More than the held lines' room between two looks.
    WindowedGame game(server, folders.Data(), 40);
    ASSERT_TRUE(game.Started()) << game.Seen();
    for (int told = 0; told < 100; ++told) {
        const std::optional<std::string> line = game.Process().ReadErrorLine();
        ASSERT_TRUE(line) << "told: " << told;
        ASSERT_TRUE(IsRefusedLine(*line)) << *line;
    }
    EXPECT_FALSE(game.Process().HasEnded());
    EXPECT_TRUE(server.WindowExists(game.Window()));
    game.Process().Signal(SIGTERM);
    EXPECT_EQ(game.Process().Wait(kPromptEnd), 0);
    std::istringstream rest(game.Process().Errors());
    for (std::string line; std::getline(rest, line);) {
        ASSERT_TRUE(IsRefusedLine(line)) << line;
    }
}

// The window destroyed while errors about it are held, and while the game's look at it, which
// they asked for, waits on a held server: the look finds it gone, and what was held is never told.
TEST(ProgramWindow, TheHeldErrorsOfAGoneWindowAreNotTold) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    const StoredState state(folders.Data());
    WindowedGame game(server, folders.Data(), 40);
    ASSERT_TRUE(game.Started()) << game.Seen();
    ASSERT_TRUE(game.Process().ReadErrorLine()) << "refusals are told";
    OtherClient other(server.Display());
    ASSERT_TRUE(other.Ok());
    other.Hold();
    // What it told before its requests had to wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (game.Process().ReadErrorLine(std::chrono::milliseconds(500))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "still telling while held";
    }
    other.DestroyAndLetGo(game.Window());
    EXPECT_EQ(game.Process().Wait(kPromptEnd), 0);
    const std::string errors = game.Process().Errors();
    EXPECT_EQ(CountRefused(errors), 0) << errors;
    EXPECT_TRUE(errors.ends_with(kDestroyedLine + "\n")) << errors;
    EXPECT_TRUE(state.Rewritten());
}

// A DestroyNotify that another program sent while the window is there is only a claim: the game
// looks, and plays on.
TEST(ProgramWindow, ASentDestroyNotifyLeavesPlayGoingOn) {
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Problem();
    ScratchFolders folders;
    WindowedGame game(server, folders.Data());
    ASSERT_TRUE(game.Started()) << game.Seen();
    OtherClient other(server.Display());
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(other.SendDestroyNotify(game.Window()));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(game.Process().HasEnded());
    EXPECT_TRUE(server.WindowExists(game.Window()));
    game.Process().Signal(SIGTERM);
    EXPECT_EQ(game.Process().Wait(kPromptEnd), 0);
    EXPECT_EQ(game.Process().Errors(), "");
}

// DISPLAY names a display where no server runs, or one the X library cannot read (which fails
// without a reason): the start fails, naming it, with the reason only where there is one.
TEST(ProgramWindow, ADisplayThatIsNotThereIsNamed) {
    const struct {
        const char* display;
        const char* told;
    } cases[] = {
        {":65432", "The window could not be created: the display :65432 could not be opened"},
        {"nodisplay", "The window could not be created: the display nodisplay could not be "
                      "opened\n"},
    };
    for (const auto& c : cases) {
        ScratchFolders folders;
        ChildProcess game(Program({"--screen", "240x320"}),
                          {{"DISPLAY", c.display},
                           {"WAYLAND_DISPLAY", ""},
                           {"SDL_VIDEODRIVER", ""},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"ORVILANE_HEADLESS", ""},
                           {UserDataFolder::kVariable, folders.Data().string()},
                           XServer::SanitizerOptions()});
        EXPECT_EQ(game.Wait(), 1) << c.display;
        const std::string errors = game.Errors();
        EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
        EXPECT_EQ(errors.find("no display"), std::string::npos) << errors;
    }
}

} // namespace
