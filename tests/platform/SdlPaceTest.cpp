// The game's pace on the real window, on a private X server: one wait, which sleeps through
// until its time is up or something comes that ends it, and draws again at once what another
// window uncovered.
#include "platform/Game.h"
#include "platform/InstanceLock.h"
#include "platform/SdlBackend.h"
#include "platform/StopSignal.h"
#include "platform/Surface.h"
#include "tests/support/BlockedCall.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/ForkedChildEnd.h"
#include "tests/support/ProcessScan.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a pace came to, as the exit code of the window's process.
enum PaceOutcome {
    kPaceAsExpected,
    kPaceNoWindow,
    kPaceNotEnded,
    kPaceEndedEarly,
    kPaceWokeTooOften,
    kPaceCauseNotTaken,
    kPaceNeverAsleep
};

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kIdlePace{300};
// Far longer than any end that counts as prompt.
constexpr std::uint32_t kLongPaceMs = 20000;
constexpr auto kPrompt = std::chrono::seconds(5);
// What the pace's one wait watches: the X connection, the stop signal's wake-up pipe and the raise
// requests' socket.
constexpr unsigned long kPaceDescriptors = 3;
constexpr char16_t kLockName[] = u"Pace test";
// Past the window's start and the long pace, with room.
constexpr auto kWindowProcessLimit = std::chrono::seconds(60);

// What comes from elsewhere while the game paces.
enum class Cause { Nothing, Close, StopSignal, RaiseRequest, WindowDestroyed, ConnectionCut };

// A cut connection ends the process from inside the pace.
Clock::time_point g_paceStart;
// Set where the pace was not seen asleep in its wait before what ends it came.
std::atomic<bool> g_neverAsleep{false};
class PacingGame : public Game {
public:
    void OnDisplayLost(std::string_view) override {
        ::_exit(g_neverAsleep                          ? kPaceNeverAsleep
                : Clock::now() - g_paceStart < kPrompt ? kPaceAsExpected
                                                       : kPaceNotEnded);
    }
};

PaceOutcome PaceOn(const XServer& server, Cause cause) {
    InstanceLock lock;
    if (lock.Acquire(kLockName) != InstanceLock::Result::Acquired) {
        return kPaceNoWindow;
    }
    PacingGame game;
    game.SetTitle("test");
    game.SetInstanceLock(&lock);
    if (!game.Start()) {
        return kPaceNoWindow;
    }
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(::getpid());
    if (windows.size() != 1) {
        return kPaceNoWindow;
    }
    auto& backend = static_cast<SdlBackend&>(PlatformBackend::Active());
    // The socket listens, and the window's first messages (its mapping and exposure) are read
    // away.
    lock.TakeRaiseRequest();
    PlatformEvent ignored;
    for (int i = 0; i < 5; ++i) {
        while (backend.PollEvent(ignored)) {
        }
        game.Pace(50);
    }
    if (cause == Cause::Nothing) {
        const int waits = backend.PaceWaits();
        const Clock::time_point start = Clock::now();
        game.Pace(static_cast<std::uint32_t>(kIdlePace.count()));
        if (Clock::now() - start < kIdlePace) {
            return kPaceEndedEarly;
        }
        return backend.PaceWaits() - waits <= 2 ? kPaceAsExpected : kPaceWokeTooOften;
    }
    InstanceLock::Reply reply = InstanceLock::Reply::Unanswered;
    const std::string window = std::to_string(windows[0]);
    // Once the pace is asleep in its wait, so that what comes has to wake it.
    const pid_t pacer = ::gettid();
    std::thread other([&] {
        const Clock::time_point giveUp = Clock::now() + kPrompt;
        bool asleep = false;
        while (!(asleep = BlockedInPoll(pacer, kPaceDescriptors)) && Clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g_neverAsleep = !asleep;
        switch (cause) {
        case Cause::Close:
            SendWindowManagerClose(server.Display(), windows[0]);
            break;
        case Cause::StopSignal:
            ::pthread_kill(::pthread_self(), SIGTERM);
            break;
        case Cause::RaiseRequest:
            reply = InstanceLock::AskToRaise(kLockName, std::chrono::seconds(10));
            break;
        case Cause::WindowDestroyed:
            server.Run({"xdotool", "windowclose", window});
            break;
        case Cause::ConnectionCut:
            server.Run({"xkill", "-id", window});
            break;
        case Cause::Nothing:
            break;
        }
    });
    g_paceStart = Clock::now();
    game.Pace(kLongPaceMs);
    const bool prompt = Clock::now() - g_paceStart < kPrompt;
    bool taken = false;
    switch (cause) {
    case Cause::Close:
    case Cause::WindowDestroyed:
        taken = backend.CloseRequested();
        break;
    case Cause::StopSignal:
        taken = StopSignal::Raised();
        break;
    case Cause::RaiseRequest:
        taken = lock.TakeRaiseRequest();
        break;
    case Cause::Nothing:
    case Cause::ConnectionCut:
        break;
    }
    other.join();
    if (g_neverAsleep) {
        return kPaceNeverAsleep;
    }
    if (!prompt) {
        return kPaceNotEnded;
    }
    const bool answered = cause != Cause::RaiseRequest || reply == InstanceLock::Reply::Raised;
    return taken && answered ? kPaceAsExpected : kPaceCauseNotTaken;
}

// Each in a window process of its own, ended without its exit handlers: the session bus and the
// libraries that SDL loads for a real window leave blocks that the leak check would count. A
// stop signal is sent to another thread than the pacing one, as SDL's audio thread may take it.
TEST(SdlPaceTest, APaceSleepsThroughAndEndsAtOnceOnWhatEndsIt) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    const ScratchFolders folders;
    const EnvironmentValue display("DISPLAY", server.Display().c_str());
    const EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    const EnvironmentValue audio("SDL_AUDIODRIVER", "dummy");
    const EnvironmentValue wayland("WAYLAND_DISPLAY", nullptr);
    const struct {
        const char* name;
        Cause cause;
    } cases[] = {
        {"nothing comes", Cause::Nothing},
        {"a close from the window manager", Cause::Close},
        {"a stop signal on another thread", Cause::StopSignal},
        {"a raise request", Cause::RaiseRequest},
        {"the window destroyed by another program", Cause::WindowDestroyed},
        {"the connection cut", Cause::ConnectionCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            ::_exit(PaceOn(server, c.cause));
        }
        const std::optional<int> status = WaitForForkedChild(child, kWindowProcessLimit);
        ASSERT_TRUE(status) << "the window's process did not end";
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(kPaceAsExpected, WEXITSTATUS(*status))
            << "1: no window, 2: the pace not ended, 3: ended early, 4: woken too often, 5: what "
               "ended it not there, 6: the pace never seen asleep in its wait";
    }
}

// The window's picture: its top half red and its bottom half green, and those as the screen
// shows them.
constexpr std::uint16_t kTopColour = 0xF800, kBottomColour = 0x07E0;
constexpr std::uint32_t kTopShown = 0xFF0000, kBottomShown = 0x00FF00;

// Presents the picture, tells the window's id on the descriptor and waits far longer than the
// test looks.
[[noreturn]] void PresentAndPace(const XServer& server, int tell) {
    SdlBackend backend;
    WindowSettings s;
    s.title = "test";
    s.width = 240;
    s.height = 320;
    const std::unique_ptr<Surface> picture = Surface::Create(s.width, s.height);
    if (!backend.OpenWindow(s) || picture == nullptr) {
        ::_exit(kPaceNoWindow);
    }
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(::getpid());
    if (windows.size() != 1) {
        ::_exit(kPaceNoWindow);
    }
    for (int y = 0; y < s.height; ++y) {
        std::fill_n(picture->Row(y), s.width, y < s.height / 2 ? kTopColour : kBottomColour);
    }
    PlatformEvent ignored;
    for (int i = 0; i < 5; ++i) {
        while (backend.PollEvent(ignored)) {
        }
        backend.Present(*picture);
        backend.Pace(50, -1);
    }
    (void)!::write(tell, &windows[0], sizeof windows[0]);
    backend.Pace(kLongPaceMs, -1);
    ::_exit(kPaceNotEnded);
}

// Where the window's pixels are on the screen.
screen_pixels::Area ClientArea(const XServer& server, unsigned long window) {
    const std::string info = server.Run({"xwininfo", "-id", std::to_string(window)}).second;
    const auto fact = [&info](const std::string& name) {
        const std::size_t at = info.find("  " + name + ": ");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + name.size() + 4));
    };
    return {fact("Absolute upper-left X"), fact("Absolute upper-left Y"), fact("Width"),
            fact("Height")};
}

// The pixels of the area that are not the window's picture.
int NotThePicture(const std::vector<std::uint32_t>& pixels, const screen_pixels::Area& area) {
    if (pixels.size() != static_cast<std::size_t>(area.width) * area.height) {
        return area.width * area.height;
    }
    int wrong = 0;
    for (int y = 0; y < area.height; ++y) {
        const std::uint32_t shown = y < area.height / 2 ? kTopShown : kBottomShown;
        wrong += static_cast<int>(
            std::count_if(pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.width,
                          pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * area.width,
                          [shown](std::uint32_t p) { return p != shown; }));
    }
    return wrong;
}

// Another window over the game's window goes while the game waits between frames, or while it
// has no focus (when it only waits): what it uncovered is drawn again at once, not once the wait
// is over. With no window manager, and under one.
TEST(SdlPaceTest, WhatAnotherWindowUncoversIsDrawnAgainDuringThePace) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    const EnvironmentValue display("DISPLAY", server.Display().c_str());
    const EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    const EnvironmentValue audio("SDL_AUDIODRIVER", "dummy");
    const EnvironmentValue wayland("WAYLAND_DISPLAY", nullptr);
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "bare");
        std::optional<WindowManager> wm;
        if (managed) {
            ASSERT_TRUE(wm.emplace(server).Ok()) << wm->Problem();
        }
        int told[2];
        ASSERT_EQ(0, ::pipe(told));
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            ::close(told[0]);
            PresentAndPace(server, told[1]);
        }
        ::close(told[1]);
        unsigned long window = 0;
        const bool pacing = ::read(told[0], &window, sizeof window) == sizeof window;
        ::close(told[0]);
        if (pacing) {
            const screen_pixels::Area area = ClientArea(server, window);
            int wrong = 0;
            EXPECT_TRUE(process_scan::WithinSeconds([&] {
                wrong = NotThePicture(screen_pixels::Read(server.Display(), area), area);
                return wrong == 0;
            })) << wrong
                << " pixels not the picture before another window came";
            ASSERT_TRUE(screen_pixels::CoverAndUncover(server.Display(), area, 0xFF00FF));
            EXPECT_TRUE(process_scan::WithinSeconds([&] {
                wrong = NotThePicture(screen_pixels::Read(server.Display(), area), area);
                return wrong == 0;
            })) << wrong
                << " pixels not drawn again";
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(pacing) << "no window";
    }
}

// Neither end of the stop signal's wake-up pipe reaches a program that the game starts.
TEST(SdlPaceTest, TheWakeUpPipeStaysOutOfChildren) {
    const int wake = StopSignal::WakeDescriptor();
    ASSERT_GE(wake, 0);
    struct stat made {};
    ASSERT_EQ(0, ::fstat(wake, &made));
    const std::string pipe = std::to_string(made.st_dev) + ":" + std::to_string(made.st_ino);
    const std::string script =
        "for f in /proc/$$/fd/*; do [ \"$(stat -L -c %d:%i $f)\" != " + pipe + " ] || exit 1; done";
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

// A handler that raises may have interrupted a call whose errno is still to be read: a raise
// leaves it as it was, even where the pipe is full and the write fails.
TEST(SdlPaceTest, ARaiseKeepsErrno) {
    ASSERT_GE(StopSignal::WakeDescriptor(), 0);
    for (int i = 0; i < (1 << 17); ++i) {
        StopSignal::Raise();
    }
    errno = EDOM;
    StopSignal::Raise();
    EXPECT_EQ(EDOM, errno);
    StopSignal::Clear();
    EXPECT_FALSE(StopSignal::Raised());
}

} // namespace
