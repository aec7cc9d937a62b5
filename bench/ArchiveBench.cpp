// The archive reader on the five archives the build writes: reading their directories as the
// theme and the skin do at start-up, expanding every entry (bytes per second of expanded
// output), and one lookup by name for the screen.
#include "foundation/Vfs.h"
#include "platform/DeviceFiles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const char16_t* const kArchives[] = {u"fonts.vfs", u"plindor.vfs", u"varnix.vfs", u"pkgs.vfs",
                                     u"pkgst.vfs"};
constexpr VfsVariant kScreen{true, false, false};

void ReadDirectories(benchmark::State& state) {
    DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    for (auto _ : state) {
        for (const char16_t* name : kArchives) {
            Vfs vfs(name, kScreen);
            benchmark::DoNotOptimize(vfs.Count());
        }
    }
}
BENCHMARK(ReadDirectories);

void ExpandEveryEntry(benchmark::State& state) {
    DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    std::vector<std::unique_ptr<Vfs>> archives;
    for (const char16_t* name : kArchives) {
        archives.push_back(std::make_unique<Vfs>(name, kScreen));
    }
    std::int64_t bytes = 0;
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        for (const auto& vfs : archives) {
            for (const VfsEntry* entry : vfs->Entries()) {
                if (!vfs->Extract(*entry, out)) {
                    state.SkipWithError("a damaged entry");
                    return;
                }
                bytes += static_cast<std::int64_t>(out.size());
            }
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(ExpandEveryEntry)->Unit(benchmark::kMillisecond);

void FindEntryForTheScreen(benchmark::State& state) {
    DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
    const Vfs vfs(u"pkgst.vfs", kScreen);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vfs.FindEntry(u"Skin_PLATE.bmp"));
    }
}
BENCHMARK(FindEntryForTheScreen);

} // namespace
