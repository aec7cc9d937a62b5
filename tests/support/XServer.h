// XServer: a private X server (Xvfb) for the tests that run the real window, on a display number
// it picks itself, ended with the test that made it (or with the test program, if that dies
// first). Also runs the X tools the tests drive the windows with (xdotool, xwininfo, xkill).
#pragma once

#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class XServer {
public:
    // depth: the default visual's bits per pixel (24, or 8 for a colour-mapped display);
    // visualClass, where not -1, the default visual's class (X's TrueColor, PseudoColor and so
    // on), which the depth must allow.
    explicit XServer(int depth = 24, std::string size = "1024x768", int visualClass = -1) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            m_problem = "pipe";
            return;
        }
        const std::string screen = size + "x" + std::to_string(depth);
        const std::string visual = std::to_string(visualClass);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::dup(ready[1]); // without close-on-exec
            const std::string fdText = std::to_string(fd);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            // Without a class, the list ends where its option would stand.
            const char* const classOption = visualClass < 0 ? nullptr : "-cc";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", "-noreset", classOption, visual.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (m_pid < 0) {
            ::close(ready[0]);
            m_problem = "fork";
            return;
        }
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(ready[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        ::close(ready[0]);
        if (number.empty()) {
            m_problem = "Xvfb did not start (is the package xvfb installed?)";
            return;
        }
        m_display = ":" + number;
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }

    bool Ok() const { return !m_display.empty(); }
    const std::string& Problem() const { return m_problem; }
    // The display's name, as DISPLAY takes it.
    const std::string& Display() const { return m_display; }
    pid_t Pid() const { return m_pid; }

    // The environment of a program that shows its window here, without sound, and not headless.
    std::vector<std::pair<std::string, std::string>> Env() const {
        return {{"DISPLAY", m_display},    {"WAYLAND_DISPLAY", ""},
                {"SDL_VIDEODRIVER", ""},   {"SDL_AUDIODRIVER", "dummy"},
                {"ORVILANE_HEADLESS", ""}, {"XAUTHORITY", ""},
                SanitizerOptions()};
    }
    // Those of the address sanitizer for a program that opens a real display, without its leak
    // check: the session bus and the drawing libraries that SDL loads for a real window, and
    // unloads before the check, leave blocks that only they pointed to. (The headless runs check
    // the program's own.)
    static std::pair<std::string, std::string> SanitizerOptions() {
        const char* options = std::getenv("ASAN_OPTIONS");
        std::string withoutLeakCheck = options != nullptr ? options : "";
        withoutLeakCheck += withoutLeakCheck.empty() ? "detect_leaks=0" : ":detect_leaks=0";
        return {"ASAN_OPTIONS", withoutLeakCheck};
    }

    // Runs an X tool on this display; its exit code and standard output.
    std::pair<int, std::string> Run(std::vector<std::string> argv) const {
        argv.insert(argv.begin(), "/usr/bin/env");
        ChildProcess tool(argv, {{"DISPLAY", m_display}});
        std::string out = tool.RestOfOutput();
        const int code = tool.Wait();
        return {code, std::move(out)};
    }

    // The ids of the visible windows of the process, asked again until at least one shows or
    // the time is up.
    std::vector<unsigned long>
    WaitForWindowsOf(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::istringstream out(
                Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}).second);
            std::vector<unsigned long> ids;
            for (unsigned long id = 0; out >> id;) {
                ids.push_back(id);
            }
            if (!ids.empty() || std::chrono::steady_clock::now() >= deadline) {
                return ids;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Whether a window manager has put the window in a frame of its own.
    bool IsFramed(unsigned long id) const {
        const std::string tree = Run({"xwininfo", "-children", "-id", std::to_string(id)}).second;
        const std::size_t parent = tree.find("Parent window id: ");
        if (parent == std::string::npos) {
            return false;
        }
        const std::string line = tree.substr(parent, tree.find('\n', parent) - parent);
        return line.find("(the root window)") == std::string::npos;
    }

    // Whether the window still exists.
    bool WindowExists(unsigned long id) const {
        return Run({"xwininfo", "-id", std::to_string(id)}).first == 0;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_problem;
};
