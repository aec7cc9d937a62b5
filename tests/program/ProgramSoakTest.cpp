// The soak run: the program headless under a long random script of taps, drags and key presses
// for a bounded time, its resident memory sampled from /proc every few seconds. It passes when
// the program ends by its frame limit with exit code 0 (a sanitizer report ends it otherwise)
// and its memory stays level over the second half of the run.
//
// ORV_SOAK_SECONDS sets the length (default 120), ORV_SOAK_SEED repeats a run; the seed is
// printed either way.
#include "platform/HardwareKeys.h"
#include "tests/program/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

using namespace program_run;

// Frames are paced to at most 30 a second, and to 15 once a board has been generated; the
// script is laid out at the slower pace, so the run lasts at most about its length.
constexpr int kFramesPerSecond = 15;
// Growth allowed over the second half, in kB: allocator caches settle well inside it, a leak
// of every frame or every tap does not.
constexpr long kGrowthBoundKb = 12 * 1024;
// What the program prints as its run reaches the frame limit.
constexpr const char* kFrameLimitLine = "headless: frame limit reached";

struct Screen {
    int width;
    int height;
};
constexpr Screen kScreens[] = {{240, 320}, {320, 240}, {240, 240}, {320, 320},
                               {480, 640}, {640, 480}, {480, 480}};

unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                            : fallback;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The board is the square at the top left (portrait and square screens) or the left
// (landscape); the control panel takes the rest, or the lower part of a square screen.
class RandomScript {
public:
    RandomScript(unsigned seed, Screen screen) : m_random(seed), m_screen(screen) {}

    std::string Make(int frames) {
        std::ostringstream out;
        const int side = std::min(m_screen.width, m_screen.height);
        int frame = 10;
        while (frame < frames - 10) {
            const int roll = Uniform(0, 99);
            if (roll < 40) {
                const auto [x, y] = Point(0, 0, side, side);
                out << frame << " tap " << x << ' ' << y << '\n';
            } else if (roll < 70) {
                const auto [x, y] = PanelPoint(side);
                out << frame << " tap " << x << ' ' << y << '\n';
            } else if (roll < 78) {
                const auto [x, y] = Point(0, 0, m_screen.width, m_screen.height);
                out << frame << " tap " << x << ' ' << y << '\n';
            } else if (roll < 83) {
                Drag(out, frame);
            } else {
                const std::string key = Key();
                out << frame << " key " << key << " down\n";
                frame += Uniform(1, 3);
                out << frame << " key " << key << " up\n";
            }
            // The game may have minimised itself; a player would bring it back.
            if (Uniform(0, 19) == 0) {
                out << frame << " restore\n";
            }
            frame += Uniform(2, 8);
        }
        return out.str();
    }

private:
    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    // Never on the application bar's shutdown button, in the top right corner: a tap there
    // would end the run before its frame limit.
    std::pair<int, int> Point(int left, int top, int right, int bottom) {
        const int x = Uniform(left, right - 1);
        int y = Uniform(top, bottom - 1);
        const int button = m_screen.width >= 480 ? 36 : 18;
        if (x >= m_screen.width - button && y < button) {
            y += button;
        }
        return {x, y};
    }

    std::pair<int, int> PanelPoint(int side) {
        if (m_screen.width > m_screen.height) {
            return Point(side, 0, m_screen.width, m_screen.height);
        }
        if (m_screen.height > m_screen.width) {
            return Point(0, side, m_screen.width, m_screen.height);
        }
        return Point(0, side * 2 / 3, side, side);
    }

    void Drag(std::ostringstream& out, int& frame) {
        auto [x, y] = Point(0, 0, m_screen.width, m_screen.height);
        out << frame << " down " << x << ' ' << y << '\n';
        for (int step = Uniform(1, 6); step > 0; --step) {
            const int nx = std::clamp(x + Uniform(-30, 30), 0, m_screen.width - 1);
            const int ny = std::clamp(y + Uniform(-30, 30), 0, m_screen.height - 1);
            std::tie(x, y) = Point(nx, ny, nx + 1, ny + 1);
            out << ++frame << " move " << x << ' ' << y << '\n';
        }
        out << ++frame << " up " << x << ' ' << y << '\n';
    }

    // Mostly the device's hardware keys, now and then a digit or a key the game may ignore.
    std::string Key() {
        static const char* const kHardware[] = {
            "up",     "down",   "left",   "right",  "enter",  "escape", "tab",    "pause",
            "spare1", "spare2", "spare3", "spare4", "spare5", "spare6", "spare7", "spare8"};
        static const char* const kOthers[] = {"1",     "5",  "9",     "0",    "backspace", "delete",
                                              "space", "f1", "shift", "ctrl", "q"};
        if (Uniform(0, 3) > 0) {
            return kHardware[Uniform(0, 15)];
        }
        return kOthers[Uniform(0, 10)];
    }

    std::mt19937 m_random;
    Screen m_screen;
};

TEST(ProgramSoak, RandomPlayEndsByTheFrameLimitWithMemoryLevel) {
    const unsigned seed = EnvNumber("ORV_SOAK_SEED", std::random_device{}());
    const unsigned seconds = std::max(10u, EnvNumber("ORV_SOAK_SECONDS", 120));
    const Screen screen = kScreens[seed % std::size(kScreens)];
    const int frames = static_cast<int>(seconds) * kFramesPerSecond;
    std::printf("soak: seed %u, %ux%u screen, %d frames (ORV_SOAK_SEED=%u repeats it)\n", seed,
                screen.width, screen.height, frames, seed);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));

    ScratchFolders folders;
    const std::filesystem::path script =
        WriteScript(folders.Data() / "soak.txt", RandomScript(seed, screen).Make(frames));
    Env env = Headless(frames, folders.Data(), script);
    // A small quarantine, so that memory the sanitizer holds back from reuse does not pass for
    // growth; the sanitizers still stop the run at their first report.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    env.emplace_back("ASAN_OPTIONS", asan + (asan.empty() ? "" : ":") + "quarantine_size_mb=16");
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    ChildProcess program(Program({"--screen", size}), env);

    const auto start = std::chrono::steady_clock::now();
    const auto watchdog = std::chrono::seconds(seconds * 3 + 60);
    std::vector<std::pair<double, long>> samples; // seconds since start, kB
    std::vector<std::string> lines;
    // Every 3 s, or more often in a short run, so that its second half still has samples.
    const auto sampleEvery = std::chrono::milliseconds(std::clamp(seconds * 25u, 500u, 3000u));
    auto nextSample = start;
    while (!program.HasEnded()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > watchdog) {
            program.Signal(SIGKILL);
            FAIL() << "the run did not end within " << watchdog.count() << " s";
        }
        // Play ends at the frame limit; what the closing takes is not play's growth.
        const bool playing = std::find(lines.begin(), lines.end(), kFrameLimitLine) == lines.end();
        if (playing && now >= nextSample) {
            const long kb = ResidentKb(program.Pid());
            if (kb > 0) {
                samples.emplace_back(std::chrono::duration<double>(now - start).count(), kb);
            }
            nextSample = now + sampleEvery;
        }
        if (std::optional<std::string> line = program.ReadLine(std::chrono::milliseconds(200))) {
            lines.push_back(*line);
        }
    }
    const std::string rest = program.RestOfOutput();
    const std::string errors = program.Errors();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: ended after %.1f s, %zu memory samples\n", elapsed, samples.size());

    ASSERT_EQ(0, program.Wait()) << "seed " << seed << "\n" << errors;
    EXPECT_EQ(std::string::npos, errors.find("runtime error")) << errors;
    EXPECT_EQ(std::string::npos, errors.find("Sanitizer")) << errors;
    std::istringstream restLines(rest);
    for (std::string line; std::getline(restLines, line);) {
        lines.push_back(line);
    }
    ASSERT_NE(lines.end(), std::find(lines.begin(), lines.end(), kFrameLimitLine))
        << "the run ended before its frame limit, seed " << seed;

    ASSERT_GE(samples.size(), 4u) << "too short a run to judge its memory";
    const std::size_t half = samples.size() / 2;
    long highest = samples[half].second;
    for (std::size_t i = half; i < samples.size(); ++i) {
        highest = std::max(highest, samples[i].second);
        std::printf("soak: %6.1f s %8ld kB\n", samples[i].first, samples[i].second);
    }
    EXPECT_LT(highest - samples[half].second, kGrowthBoundKb)
        << "resident memory grew from " << samples[half].second << " kB to " << highest
        << " kB over the second half, seed " << seed;
}

} // namespace
