// Helpers for the tests that start the built program headless as a child process: its
// environment, input scripts and the screenshots they take.
#pragma once

#include "platform/HeadlessRun.h"
#include "platform/ImageCodec.h"
#include "platform/UserDataFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolders.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace program_run {

using Env = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::string> Program(std::vector<std::string> args = {}) {
    args.insert(args.begin(), ORV_PROGRAM);
    return args;
}

// A headless run of at most frames frame steps (0: until signalled) with the data folder and,
// when given, the input script; the screen comes from the command line only.
inline Env Headless(int frames, const std::filesystem::path& data,
                    const std::filesystem::path& script = {}) {
    return {{HeadlessRun::kVariable, std::to_string(frames)},
            {HeadlessRun::kScriptVariable, script.string()},
            {UserDataFolder::kVariable, data.string()},
            {"ORVILANE_SCREEN", ""},
            {"ORVILANE_SCALE", ""}};
}

// The environment with what makes the program's calls to the disk wait as the file marker asks,
// while that file exists (tests/support/SlowDisk).
inline Env WithSlowDisk(Env env, const std::filesystem::path& marker) {
    // The sanitizers' runtime, where the program has one, need not come first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.emplace_back("LD_PRELOAD", ORV_SLOW_DISK_LIBRARY);
    env.emplace_back("ORV_SLOW_DISK", marker.string());
    env.emplace_back("ASAN_OPTIONS",
                     std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    return env;
}

// Holds each of the program's calls named that long from now on (WithSlowDisk): any of write,
// pwrite, fsync, rename and create, apart by spaces.
inline void HoldCalls(const std::filesystem::path& marker, std::chrono::milliseconds held,
                      const std::string& calls = "fsync") {
    ScratchFolders::Write(marker, std::to_string(held.count()) + " " + calls);
}

// The calls whose holds have begun so far (WithSlowDisk), in the order they began.
inline std::vector<std::string> CallsHeld(const std::filesystem::path& marker) {
    std::ifstream in(marker.string() + ".held");
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
        calls.push_back(line);
    }
    return calls;
}

// The folder of the game's registry key in a data folder, where its saved state is kept.
inline std::filesystem::path KeyFolder(const std::filesystem::path& data) {
    return data / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel" / "Orvilane";
}

inline std::filesystem::path WriteScript(const std::filesystem::path& path,
                                         const std::string& text) {
    ScratchFolders::Write(path, text);
    return path;
}

// A presented frame read back from a screenshot file.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels; // RGB565, row by row

    bool IsFlat() const {
        for (const std::uint16_t p : pixels) {
            if (p != pixels.front()) {
                return false;
            }
        }
        return true;
    }
    std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Picture> ReadPicture(const std::filesystem::path& bmp) {
    const std::unique_ptr<Surface> surface = ImageCodec::DecodeFile(bmp.string());
    if (!surface) {
        return std::nullopt;
    }
    Picture picture{surface->Width(), surface->Height(), {}};
    for (int y = 0; y < surface->Height(); ++y) {
        picture.pixels.insert(picture.pixels.end(), surface->Row(y),
                              surface->Row(y) + surface->Width());
    }
    return picture;
}

// Reads lines until one equals want (true) or the output ends or stalls (false); the lines
// read go to seen.
inline bool ReadUntil(ChildProcess& child, const std::string& want, std::vector<std::string>& seen,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    while (std::optional<std::string> line = child.ReadLine(limit)) {
        seen.push_back(*line);
        if (*line == want) {
            return true;
        }
    }
    return false;
}

} // namespace program_run
