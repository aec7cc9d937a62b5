// WindowManager: a real window manager (openbox) on a test's private X server, for the tests
// whose outcome one changes: it frames the windows, asks them to close, and keeps a box above
// the window it belongs to. It runs with a home of its own, so that nothing of the user's is
// read or written, and is ended with the test that made it (or with the test program).
#pragma once

#include "tests/support/ScreenPixels.h"
#include "tests/support/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

class WindowManager {
public:
    explicit WindowManager(const XServer& server) {
        std::string home = (std::filesystem::temp_directory_path() / "orv-wm-XXXXXX").string();
        if (!server.Ok() || ::mkdtemp(home.data()) == nullptr) {
            m_problem = "no server, or no home for the window manager";
            return;
        }
        m_home = home;
        // A window manager that was ended leaves its name on the root window: only the new one's
        // counts.
        server.Run({"xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"});
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            ::setenv("DISPLAY", server.Display().c_str(), 1);
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_CONFIG_HOME");
            ::unsetenv("XDG_CACHE_HOME");
            ::unsetenv("XDG_DATA_HOME");
            ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // It is at work once it names itself on the root window and frames a window mapped
        // then: a window mapped while it starts may be left unmapped for good.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            if (server.Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"})
                        .second.find("window id") != std::string::npos &&
                screen_pixels::FramesANewWindow(server.Display(), std::chrono::seconds(1))) {
                m_working = true;
                return;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_problem = "openbox did not start (is the package openbox installed?)";
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (!m_home.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_home, ignored);
        }
    }

    bool Ok() const { return m_working; }
    const std::string& Problem() const { return m_problem; }

private:
    pid_t m_pid = -1;
    std::filesystem::path m_home;
    bool m_working = false;
    std::string m_problem;
};
