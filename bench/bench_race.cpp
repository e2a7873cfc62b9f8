// A race through the whole headless game loop: the scene "SecondMode" on a level with five computer cars
// and the player's car on an autopilot, every component, the HUD, triggers and physics, one 1/50 s frame
// (one physics step) per call. Prints simulated seconds per wall second.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_FRONTEND=OFF -DHT_TESTS=OFF
//   cmake --build build-rel --target bench_race && build-rel/bench/bench_race --benchmark_min_time=5

#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/modes/race/RaceModeIGM.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kFrame = 0.02f;

struct Race {
    std::unique_ptr<game::Game> game;
    game::RaceModeIGM* manager = nullptr;
};

// Level `level` from the lights going green, with the player's car driven like the others.
Race StartRace(int level) {
    game::LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Race r;
    r.game = std::make_unique<game::Game>(std::move(o));
    auto& w = r.game->world();
    w.prefs().SetInt("CurrentLevel", level);
    w.prefs().SetInt("SelectedVehicle", 17);
    r.game->Start("SecondMode");
    game::GameManager::instance->currentMode = game::Mode::Racing;
    w.Frame(kFrame);
    r.manager = game::RaceModeIGM::instance;
    ht::GameObject* player = r.manager->Player;
    if (auto* keys = player->GetComponent<ht::PlayerCarControl>()) keys->SetEnabled(false);
    auto& ai = player->AddComponent<ht::AIDriver>();
    ai.waypointContainer = r.manager->PlayerRoute();
    ai.loop = false;
    ai.racing = true;
    ai.currentWaypoint = 1;
    ai.nextWaypointPassRadius = 4;
    ai.maxSpeed = player->GetComponent<ht::CarController>()->maxspeed;
    ai.SetEnabled(false);
    while (r.manager->RaceTime() <= 0)
        w.Frame(kFrame);
    return r;
}

bool AllFinished(const game::RaceModeIGM& m) {
    for (const auto* e : m.standings.Order())
        if (e->finishTime < 0) return false;
    return true;
}

void BM_RaceFiveOpponents(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Race race = StartRace(level);
    long long frames = 0;
    for (auto _ : state) {
        race.game->world().Frame(kFrame);
        ++frames;
        if (AllFinished(*race.manager) || race.game->world().time().timeScale == 0) {
            state.PauseTiming();
            race = Race{};
            race = StartRace(level);
            state.ResumeTiming();
        }
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    state.counters["cars"] = static_cast<double>(race.manager->standings.Count());
}
BENCHMARK(BM_RaceFiveOpponents)->Arg(8)->Arg(7)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
