// Telling who holds the game's lock, as a later start does: the locker listed in the host's
// table of locks, and a holder found by a look at every process's open files (the locker has
// ended, and a process it forked keeps the lock).
#include "platform/NamedMutex.h"
#include "tests/support/HolderProcess.h"
#include "tests/support/ScratchFolders.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";

void BM_FindHolder(benchmark::State& state) {
    const ScratchFolders folders;
    HolderProcess holder(kTitle, {.lockerEnds = state.range(0) != 0});
    if (!holder.Holding()) {
        state.SkipWithError("no holder");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(NamedMutex::FindHolder(kTitle));
    }
}
BENCHMARK(BM_FindHolder)->ArgName("lockerEnded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
