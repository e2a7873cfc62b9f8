// Ghost files: the time to write and read the ghost of a long run (190 s, the longest race clock, at 50
// frames a second) and its size on disk. Writing happens once at the finish line and reading once per level
// start, so both must stay far below a frame.
//
//   taskset -c 3 build-rel/bench/bench_ghost --benchmark_min_time=2

#include "game/ghosts/GhostFile.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

game::GhostRecord LongRun() {
    game::GhostRecord r;
    r.mode = 2;
    r.level = 8;
    r.car = 7;
    const int steps = 190 * 50;
    r.finishStep = steps;
    // Round a 4 km course at 60 to 200 km/h, over crests, the wheels working.
    float along = 0, heading = 0;
    ht::Vec3 at(0.f);
    for (int i = 0; i <= steps; ++i) {
        float t = i * 0.02f;
        float speed = 35 + 20 * std::sin(t * 0.3f);
        heading += 0.004f * std::sin(t * 0.11f);
        at += ht::Vec3(std::sin(heading), 0.02f * std::sin(t * 0.7f), std::cos(heading)) * speed * 0.02f;
        along += speed * 0.02f;
        game::GhostFrame f;
        f.position = at;
        f.rotation = glm::angleAxis(heading, ht::Vec3(0, 1, 0)) *
                     glm::angleAxis(0.03f * std::sin(t), ht::Vec3(1, 0, 0));
        for (std::size_t w = 0; w < 4; ++w)
            f.wheels[w] = {0.3f + 0.02f * std::sin(t * 9 + static_cast<float>(w)),
                           w < 2 ? 10 * std::sin(t * 0.4f) : 0, speed / 0.34f};
        r.frames.push_back(f);
    }
    for (int q = 1; q <= 3; ++q)
        r.splits.push_back({q, steps * q / 4});
    return r;
}

void BM_GhostWrite(benchmark::State& state) {
    const auto run = LongRun();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto b = game::EncodeGhost(run);
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024;
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(run.frames.size());
}
BENCHMARK(BM_GhostWrite)->Unit(benchmark::kMillisecond);

void BM_GhostRead(benchmark::State& state) {
    const auto bytes = game::EncodeGhost(LongRun());
    for (auto _ : state) {
        std::string why;
        auto r = game::DecodeGhost(bytes, why);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_GhostRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
