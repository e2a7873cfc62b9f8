// Level files: the time to read and check all sixteen stunt level files. The scene reads them when it loads,
// so together they should stay well under half a second.
//
//   taskset -c 3 build-rel/bench/bench_level_files --benchmark_min_time=2

#include "game/modes/stunt/levels/StuntLevelData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadStuntLevelFiles(benchmark::State& state) {
    const auto folder = game::StuntLevelFolder();
    for (auto _ : state) {
        auto levels = game::LoadStuntLevels(folder);
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_LoadStuntLevelFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
