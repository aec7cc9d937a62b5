// The SDL backend in a real window on a private X server: what it sees of the X server while
// the game waits between frames.
#include "platform/SdlBackend.h"
#include "tests/support/EnvironmentValue.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

// Last: its macros (None among them) would break the test library's names.
#include <X11/Xlib.h>

namespace {

// A window manager's close that arrives while the game waits between frames is seen by the
// check the wait makes, without an event poll in between.
TEST(SdlRealWindowTest, ACloseSentDuringTheWaitIsSeenByItsCheck) {
    XServer server;
    if (!server.Ok()) {
        GTEST_SKIP() << server.Problem();
    }
    const EnvironmentValue display("DISPLAY", server.Display().c_str());
    const EnvironmentValue driver("SDL_VIDEODRIVER", "x11");
    const EnvironmentValue wayland("WAYLAND_DISPLAY", nullptr);
    SdlBackend backend;
    WindowSettings s;
    s.title = "test";
    s.width = 240;
    s.height = 320;
    ASSERT_TRUE(backend.OpenWindow(s)) << backend.ErrorText();
    const std::vector<unsigned long> windows = server.WaitForWindowsOf(::getpid());
    ASSERT_EQ(1u, windows.size());
    PlatformEvent ignored;
    while (backend.PollEvent(ignored)) {
    }
    EXPECT_FALSE(backend.CloseRequested());

    ::Display* client = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(nullptr, client);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windows[0];
    event.xclient.message_type = XInternAtom(client, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(client, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(client, windows[0], False, NoEventMask, &event);
    XSync(client, False);
    XCloseDisplay(client);

    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = backend.CloseRequested();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(seen);
    backend.CloseWindow();
}

} // namespace
