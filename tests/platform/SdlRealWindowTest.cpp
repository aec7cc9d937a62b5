// The SDL backend in a real window on a private X server: what it sees of the X server while
// the game waits between frames, and of input that the X library read while a presentation
// waited for the server.
#include "platform/SdlBackend.h"
#include "platform/Surface.h"
#include "tests/support/BlockedCall.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/ForkedChildEnd.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/XInputClient.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the window's process saw, as its exit code.
enum Outcome { kSeen, kNoWindow, kCloseBeforeAsked, kNoClient, kNotSeen, kPresentNeverWaited };

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Opens a window of this process on the server; its id, or 0 where none came up.
unsigned long OpenWindowOn(const XServer& server, SdlBackend& backend) {
    WindowSettings s;
    s.title = "test";
    s.width = kWidth;
    s.height = kHeight;
    if (!backend.OpenWindow(s)) {
        return 0;
    }
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(::getpid());
    return windows.size() == 1 ? windows[0] : 0;
}

// Opens the window, has another client send it a window manager's close and asks only the
// check that the wait between frames makes, never the event poll.
Outcome CloseSentToAWindowOn(const XServer& server) {
    SdlBackend backend;
    const unsigned long window = OpenWindowOn(server, backend);
    if (window == 0) {
        return kNoWindow;
    }
    PlatformEvent ignored;
    while (backend.PollEvent(ignored)) {
    }
    if (backend.CloseRequested()) {
        return kCloseBeforeAsked;
    }
    if (!SendWindowManagerClose(server.Display(), window)) {
        return kNoClient;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (backend.CloseRequested()) {
            return kSeen;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kNotSeen;
}

// Runs the body in a child process with the server's display, and gives its exit code (-1 where
// it did not exit, or had not within a minute, far past the body's own limits). The child ends
// without its exit handlers: the session bus and the libraries that SDL loads for a real window,
// and unloads again, leave blocks that the leak check would count.
int InAWindowProcess(const XServer& server, Outcome (*body)(const XServer&)) {
    const EnvironmentValue display("DISPLAY", server.Display().c_str());
    const EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    const EnvironmentValue wayland("WAYLAND_DISPLAY", nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body(server));
    }
    const std::optional<int> status =
        child == -1 ? std::nullopt : WaitForForkedChild(child, std::chrono::minutes(1));
    if (!status || !WIFEXITED(*status)) {
        return -1;
    }
    return WEXITSTATUS(*status);
}

TEST(SdlRealWindowTest, ACloseSentDuringTheWaitIsSeenByItsCheck) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    EXPECT_EQ(kSeen, InAWindowProcess(server, CloseSentToAWindowOn))
        << "1: no window, 2: a close before one was sent, 3: no client, 4: the close not seen";
}

// What SDL queues itself, with nothing from the X server, still reaches the poll: a poll pumps
// only when the X server sent something.
Outcome KeyQueuedBySdlOn(const XServer& server) {
    SdlBackend backend;
    if (OpenWindowOn(server, backend) == 0) {
        return kNoWindow;
    }
    PlatformEvent event;
    for (int i = 0; i < 3; ++i) {
        while (backend.PollEvent(event)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    backend.PushDesktopKey("A", true, false);
    if (!backend.PollEvent(event) || event.kind != PlatformEvent::Kind::KeyDown ||
        event.key != 'A') {
        return kNotSeen;
    }
    return kSeen;
}

TEST(SdlRealWindowTest, WhatSdlQueuedItselfIsPolledThoughTheXServerSentNothing) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    EXPECT_EQ(kSeen, InAWindowProcess(server, KeyQueuedBySdlOn))
        << "1: no window, 4: the key not polled";
}

// Whether the polls that follow, until one finds nothing, take the left button pressed (or let
// go).
bool PollsTakeTheButton(SdlBackend& backend, bool pressed) {
    const PlatformEvent::Kind kind =
        pressed ? PlatformEvent::Kind::StylusDown : PlatformEvent::Kind::StylusUp;
    PlatformEvent event;
    while (backend.PollEvent(event)) {
        if (event.kind == kind) {
            return true;
        }
    }
    return false;
}

// Another client holds the server while the window's presentation waits for its reply, and
// sends a press meanwhile: the X library reads the press off the connection as it waits, and
// the next poll takes it from the library's queue, though nothing is left on the connection.
// (Else the press would wait for the next X event, or for the pump made once a second.) A press
// and its release first show that a sent press is taken at all, and put that pump a second off.
Outcome PressReadDuringAPresentOn(const XServer& server) {
    SdlBackend backend;
    const unsigned long window = OpenWindowOn(server, backend);
    if (window == 0) {
        return kNoWindow;
    }
    XInputClient other(server.Display());
    if (!other.Ok()) {
        return kNoClient;
    }
    // The window's first messages are read away: SDL drops a press that comes within moments of
    // the window's focus.
    PlatformEvent ignored;
    for (int i = 0; i < 3; ++i) {
        while (backend.PollEvent(ignored)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const bool pressed : {true, false}) {
        if (!other.SendButton(window, pressed, 20, 30)) {
            return kNoClient;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!PollsTakeTheButton(backend, pressed)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return kNotSeen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const std::unique_ptr<Surface> frame = Surface::Create(kWidth, kHeight);
    std::fill_n(frame->Lock(), static_cast<std::size_t>(frame->Pitch()) * kHeight, 0xF800);
    const pid_t presenter = ::gettid();
    std::atomic<bool> waited{false};
    other.Hold();
    std::thread sender([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(waited = BlockedInPoll(presenter)) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        other.SendButton(window, true, 20, 30);
        other.LetGo();
    });
    backend.Present(*frame);
    sender.join();
    if (!waited) {
        return kPresentNeverWaited;
    }
    return PollsTakeTheButton(backend, true) ? kSeen : kNotSeen;
}

TEST(SdlRealWindowTest, APressReadWhileAPresentationWaitedIsTakenOnTheNextPoll) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    EXPECT_EQ(kSeen, InAWindowProcess(server, PressReadDuringAPresentOn))
        << "1: no window, 3: no client, 4: the press not taken, 5: the presentation never waited";
}

} // namespace
