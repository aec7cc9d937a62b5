// The SDL backend in a real window on a private X server: what it sees of the X server while
// the game waits between frames.
#include "platform/SdlBackend.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/ForkedChildEnd.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the window's process saw, as its exit code.
enum Outcome { kCloseSeen, kNoWindow, kCloseBeforeAsked, kNoClient, kCloseNotSeen };

// Opens the window, has another client send it a window manager's close and asks only the
// check that the wait between frames makes, never the event poll.
Outcome CloseSentToAWindowOn(const XServer& server) {
    SdlBackend backend;
    WindowSettings s;
    s.title = "test";
    s.width = 240;
    s.height = 320;
    if (!backend.OpenWindow(s)) {
        return kNoWindow;
    }
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(::getpid());
    if (windows.size() != 1) {
        return kNoWindow;
    }
    PlatformEvent ignored;
    while (backend.PollEvent(ignored)) {
    }
    if (backend.CloseRequested()) {
        return kCloseBeforeAsked;
    }
    if (!SendWindowManagerClose(server.Display(), windows[0])) {
        return kNoClient;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (backend.CloseRequested()) {
            return kCloseSeen;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return kCloseNotSeen;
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
    EXPECT_EQ(kCloseSeen, InAWindowProcess(server, CloseSentToAWindowOn))
        << "1: no window, 2: a close before one was sent, 3: no client, 4: the close not seen";
}

// What SDL queues itself, with nothing from the X server, still reaches the poll: a poll pumps
// only when the X server sent something.
Outcome KeyQueuedBySdlOn(const XServer& server) {
    SdlBackend backend;
    WindowSettings s;
    s.title = "test";
    s.width = 240;
    s.height = 320;
    if (!backend.OpenWindow(s) || server.WaitForWindowsOf(::getpid()).size() != 1) {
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
        return kCloseNotSeen;
    }
    return kCloseSeen;
}

TEST(SdlRealWindowTest, WhatSdlQueuedItselfIsPolledThoughTheXServerSentNothing) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    EXPECT_EQ(kCloseSeen, InAWindowProcess(server, KeyQueuedBySdlOn))
        << "1: no window, 4: the key not polled";
}

} // namespace
