// The whole program at 480x640: the time from its start to the first presented frame and its
// resident memory after the start, both from the built program run headless as a child; and
// its memory after an hour of scripted play, in this process on the headless backend, whose
// virtual clock makes each frame step's sleep instant (an hour of 30 frames a second runs in
// minutes). Figures are counters in kB; the times are manual (the child's start, not ours).
// The start is also timed over each kind of damaged saved state a player's folder may hold.
#include "bench/BenchSupport.h"
#include "game/GameApp.h"
#include "media/Graphics.h"
#include "platform/DeviceFiles.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "platform/HeadlessRun.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolders.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

Env Headless(const std::filesystem::path& data, const std::filesystem::path& script = {}) {
    return {{HeadlessRun::kVariable, "0"},
            {HeadlessRun::kScriptVariable, script.string()},
            {"ORVILANE_DATA_DIR", data.string()},
            {"ORVILANE_SCREEN", "480x640"},
            {"ORVILANE_SCALE", ""}};
}

bool ReadUntil(ChildProcess& child, const std::string& prefix, std::string* line = nullptr) {
    while (std::optional<std::string> next = child.ReadLine(std::chrono::seconds(60))) {
        if (next->rfind(prefix, 0) == 0) {
            if (line != nullptr) {
                *line = *next;
            }
            return true;
        }
    }
    return false;
}

long RssFrom(const std::string& line) {
    long kb = -1;
    return std::sscanf(line.c_str(), "headless: rss %ld kB", &kb) == 1 ? kb : -1;
}

// One start's time to its first frame over what prepare puts in a fresh data folder; false
// (the benchmark told) when no frame came.
template <typename Prepare>
bool TimeStart(benchmark::State& state, Prepare prepare) {
    ScratchFolders folders;
    prepare(folders.Data());
    const auto start = std::chrono::steady_clock::now();
    ChildProcess program({ORV_PROGRAM}, Headless(folders.Data()));
    if (!ReadUntil(program, "headless: first frame presented")) {
        state.SkipWithError("no frame presented");
        return false;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    program.Signal(SIGTERM);
    program.RestOfOutput();
    program.Wait();
    return true;
}

// Each start in a fresh data folder, so that no saved game makes one start differ.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        if (!TimeStart(state, [](const std::filesystem::path&) {})) {
            break;
        }
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::filesystem::path StateFile(const std::filesystem::path& data) {
    return data / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel" / "Orvilane" /
           "V108_State.val";
}

// The value file of a fresh game's state, as the program writes it (2248 bytes of state).
const std::string& FreshStateFile() {
    static const std::string file = [] {
        ScratchFolders folders;
        Env env = Headless(folders.Data());
        env[0].second = "3";
        ChildProcess program({ORV_PROGRAM}, env);
        program.RestOfOutput();
        program.Wait();
        std::ifstream in(StateFile(folders.Data()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return file;
}

// The damaged saved states of a start, in place of the value file; the state's own offsets
// are 12 bytes further on in the file.
struct DamagedState {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};
void Put(const std::filesystem::path& file, const std::string& bytes) {
    ScratchFolders::Write(file, bytes);
}
std::string Patched(size_t offset, char value) {
    std::string bytes = FreshStateFile();
    bytes.at(12 + offset) = value;
    return bytes;
}
const DamagedState kDamagedStates[] = {
    {"whole", [](const std::filesystem::path& f) { Put(f, FreshStateFile()); }},
    {"empty file", [](const std::filesystem::path& f) { Put(f, ""); }},
    {"torn header", [](const std::filesystem::path& f) { Put(f, "OrvR\x03"); }},
    {"bad magic", [](const std::filesystem::path& f) { Put(f, "X" + FreshStateFile().substr(1)); }},
    {"absurd length",
     [](const std::filesystem::path& f) {
         std::string bytes = FreshStateFile();
         bytes.replace(8, 4, "\xF0\xFF\xFF\xFF");
         Put(f, bytes);
     }},
    {"FIFO",
     [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f.parent_path());
         ::mkfifo(f.c_str(), 0600);
     }},
    {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }},
    {"cell value 10", [](const std::filesystem::path& f) { Put(f, Patched(268, 10)); }},
    {"history version 2", [](const std::filesystem::path& f) { Put(f, Patched(1238, 2)); }},
    {"cut inside the statistics",
     [](const std::filesystem::path& f) { Put(f, FreshStateFile().substr(0, 12 + 200)); }},
};

// From the start to the first frame presented over each damaged state (the argument), each
// start in a fresh data folder.
void BM_StartWithDamagedState(benchmark::State& state) {
    const DamagedState& damage = kDamagedStates[state.range(0)];
    state.SetLabel(damage.name);
    FreshStateFile();
    for (auto _ : state) {
        if (!TimeStart(state,
                       [&](const std::filesystem::path& data) { damage.make(StateFile(data)); })) {
            break;
        }
    }
}
BENCHMARK(BM_StartWithDamagedState)
    ->DenseRange(0, static_cast<int>(std::size(kDamagedStates)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Memory once the window shows and once the splash is over (180 frame steps, over 5.9 s).
void BM_ResidentAfterStart(benchmark::State& state) {
    for (auto _ : state) {
        ScratchFolders folders;
        const std::filesystem::path script = folders.Data() / "script";
        ScratchFolders::Write(script, "1 print-rss\n180 print-rss\n");
        ChildProcess program({ORV_PROGRAM}, Headless(folders.Data(), script));
        std::string first, afterSplash;
        if (!ReadUntil(program, "headless: rss ", &first) ||
            !ReadUntil(program, "headless: rss ", &afterSplash)) {
            state.SkipWithError("no memory readings");
            break;
        }
        state.counters["rss_first_frame_kB"] = static_cast<double>(RssFrom(first));
        state.counters["rss_after_splash_kB"] = static_cast<double>(RssFrom(afterSplash));
        program.Signal(SIGTERM);
        program.RestOfOutput();
        program.Wait();
    }
}
BENCHMARK(BM_ResidentAfterStart)->Unit(benchmark::kSecond)->Iterations(1);

long ResidentKb() {
    return HeadlessRun::ResidentKilobytes();
}

// An hour of virtual time: a tap anywhere but on the shutdown button every 10 to 40 frame
// steps, and now and then one of the hardware keys up, down, left, right, A, B, C and D.
void BM_ResidentAfterAnHourOfPlay(benchmark::State& state) {
    constexpr std::uint32_t kHourMs = 3600u * 1000u;
    for (auto _ : state) {
        ScratchFolders folders;
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        ProgramResources::Install(&EmbeddedResource);
        HeadlessBackend backend(480, 640);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        long startKb = 0, startHeap = 0, frames = 0;
        {
            GameApp app;
            if (!app.Start()) {
                state.SkipWithError("the game did not start");
                break;
            }
            for (int i = 0; i < 200; ++i) {
                app.Step();
            }
            startKb = ResidentKb();
            startHeap = LiveHeapBytes();
            std::mt19937 random(20240601);
            const std::uint32_t begin = backend.TickCount();
            int nextInput = 0;
            while (app.IsRunning() && backend.TickCount() - begin < kHourMs) {
                if (--nextInput <= 0) {
                    const int roll = std::uniform_int_distribution<int>(0, 9)(random);
                    if (roll < 8) {
                        const int x = std::uniform_int_distribution<int>(0, 479)(random);
                        int y = std::uniform_int_distribution<int>(0, 639)(random);
                        // Never on the application bar's shutdown button.
                        if (x >= 480 - 36 && y < 36) {
                            y += 36;
                        }
                        backend.StylusDown(x, y);
                        backend.StylusUp(x, y);
                    } else {
                        const auto& keys = HardwareKeys::DefaultList();
                        const int key =
                            keys[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
                        backend.KeyDown(key);
                        backend.KeyUp(key);
                    }
                    nextInput = std::uniform_int_distribution<int>(10, 40)(random);
                }
                if (backend.Minimised()) {
                    backend.RaiseWindow();
                    backend.Activate();
                }
                app.Step();
                ++frames;
            }
            state.counters["rss_after_start_kB"] = static_cast<double>(startKb);
            state.counters["rss_after_hour_kB"] = static_cast<double>(ResidentKb());
            state.counters["heap_after_start_kB"] = static_cast<double>(startHeap / 1024);
            state.counters["heap_after_hour_kB"] = static_cast<double>(LiveHeapBytes() / 1024);
            state.counters["loop_turns"] = static_cast<double>(frames);
            state.counters["virtual_minutes"] =
                static_cast<double>(backend.TickCount() - begin) / 60000.0;
            app.Shutdown();
        }
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        ProgramResources::Install(nullptr);
    }
}
BENCHMARK(BM_ResidentAfterAnHourOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
