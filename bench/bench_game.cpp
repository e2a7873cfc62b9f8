// The whole headless game loop driving a stunt level, as the scripted runner runs it: the scene "Game" with
// its HUD, level controller, triggers and camera, the player's car handed to the autopilot, fixed frames of
// 1/60 s. Reports simulated seconds per wall second (sim_x, "times real time"). Pin it to one core:
//
//   taskset -c 3 build-rel/bench/bench_game --benchmark_min_time=3s
//
// One iteration is one second of game. A level that ends (finish, lives or time out) is loaded again outside
// the timing, so every timed second is a car driving.

#include "bench/StuntRun.h"
#include "engine/platform/Log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ht;
using bench::StuntRun;

void Drive(benchmark::State& state, int cars) {
    StuntRun run(static_cast<int>(state.range(0)), cars);
    double simulated = 0;
    for (auto _ : state) {
        simulated += run.Second();
        if (run.Over()) {
            state.PauseTiming();
            run.Load();
            state.ResumeTiming();
        }
    }
    state.counters["sim_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_StuntLevelOneCar(benchmark::State& state) {
    Drive(state, 1);
}
BENCHMARK(BM_StuntLevelOneCar)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StuntLevelSixCars(benchmark::State& state) {
    Drive(state, 6);
}
BENCHMARK(BM_StuntLevelSixCars)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);  // a scene load per finished level is no news
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
