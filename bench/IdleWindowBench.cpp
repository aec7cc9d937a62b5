// The game left alone in a real window on a private X server (Xvfb), nothing moving but its
// clock: the processor time of all its threads (its own and those of the drawing libraries)
// per second of idling, measured over ten seconds from the given time after its start (7 s:
// just after the splash; 75 s: after the first minute's repaints). Counters: cpu_ms_per_s, and
// core_percent, the share of one core.
//
// Figures on the team's machine (15-core EPYC, shared; they vary by about half a point), share
// of one core at 480x640, 240x320 scale 2 from 7 s, then the same from 75 s:
//   every frame uploaded and presented whole:           25    18
//   only what changed uploaded, nothing when nothing:   5.3   3.3   3.5   2.7
//   a font's strip filled again only when it changed,
//   the close check pumping only when X sent something: 4.5   3.1   3.0   2.5
// and on the machine at rest:
//   SDL's own renderer, no OpenGL driver threads:       3.6   3.0   2.5   2.4
//   the picture held in the window's own format:        3.6   2.4   2.4   1.4
//   the second kind's repaint left out when nothing
//   happened since the first kind's:                    1.3   1.2   1.0   1.2
//   the loop paced in one wait, accepting, pumping and
//   listing the power supplies only when needed:        1.2   1.0   0.8   0.6
// and on a busier machine:
//   before a paint that changes its own frame notes it: 1.5   1.1   0.9   0.8
//   after (the points popup's countdown, a held press): 1.5   0.8   1.0   0.8
// At 480x640 the first kind's whole-screen repaints of the first minute (the corner frame's
// invalidations) are most of what is left.
#include "platform/UserDataFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/XServer.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

constexpr int kIdleSeconds = 10;

// User and system time of every thread of the process, in seconds; negative once it is gone.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) {
        return -1;
    }
    // After the command's closing parenthesis: state, then fields 4 to 13, then utime, stime.
    std::istringstream rest(stat.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 13; ++i) {
        rest >> field;
    }
    unsigned long long user = 0, system = 0;
    rest >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Arguments: screen width, height, window scale, seconds from the start to the measurement.
void BM_IdleWindow(benchmark::State& state) {
    XServer server;
    if (!server.Ok()) {
        state.SkipWithError(server.Problem().c_str());
        return;
    }
    ScratchFolders folders;
    auto env = server.Env();
    env.emplace_back(UserDataFolder::kVariable, folders.Data().string());
    env.emplace_back("ORVILANE_SCREEN",
                     std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
    env.emplace_back("ORVILANE_SCALE", std::to_string(state.range(2)));
    const auto start = std::chrono::steady_clock::now();
    ChildProcess game({ORV_PROGRAM}, env);
    if (server.WaitForWindowsOf(game.Pid()).empty()) {
        state.SkipWithError("the game showed no window");
        return;
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(state.range(3)));
    double used = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds(game.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        used = ProcessCpuSeconds(game.Pid()) - before;
        state.SetIterationTime(kIdleSeconds);
    }
    game.Signal(SIGTERM);
    game.RestOfOutput();
    if (game.Wait() != 0 || used < 0) {
        state.SkipWithError("the game did not run to its end");
        return;
    }
    state.counters["cpu_ms_per_s"] = used * 1000 / kIdleSeconds;
    state.counters["core_percent"] = used * 100 / kIdleSeconds;
}
BENCHMARK(BM_IdleWindow)
    ->ArgNames({"w", "h", "scale", "after_s"})
    ->Args({480, 640, 1, 7})
    ->Args({240, 320, 2, 7})
    ->Args({480, 640, 1, 75})
    ->Args({240, 320, 2, 75})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
