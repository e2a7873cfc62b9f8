// Races through the real game loop, physics and triggers: every computer car finishes every level within its
// clock; a player autopilot with the best car wins every level; with the slowest car it loses the later ones.

#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceModeIGM.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace game {
namespace {

// Plays whole races in a headless Game at 60 frames per second and judges them by the final
// standings. Race starts a level with a chosen car, hands the player's car to an AIDriver, steps
// frames until the field is in or a time cap passes, and reduces the standings to a RaceRun. Two
// parameterised suites call it with different cars and print the result through Describe before
// checking it. The race is reached through global instances, which are read after Start and one
// frame.
constexpr int kRaceLevels = 8;
constexpr int kBestCar = 7;
constexpr int kSlowestCar = 0;

// Holds plain values, so a result stays valid after Race has destroyed its Game. A negative time
// means no finish.
struct RaceRun {
    int position = 0;  // the player's place at the line (0: did not finish)
    double playerTime = -1;
    double fastestOpponent = -1;
    double slowestOpponent = -1;
    int opponentsFinished = 0;
    int opponents = 0;
    double clock = 0;
    int livesLost = 0;
};

RaceRun Race(int level, int car) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Game g(std::move(o));
    auto& w = g.world();
    // The level and the car reach the game through its preferences, so both are written before
    // Start.
    w.prefs().SetInt("CurrentLevel", level);
    w.prefs().SetInt("SelectedVehicle", car);
    EXPECT_TRUE(g.Start("SecondMode"));
    GameManager::instance->currentMode = Mode::Racing;
    w.Frame(1.f / 60);
    RaceModeIGM* m = RaceModeIGM::instance;
    RaceRun run;
    if (!m || !m->Player || !m->PlayerRoute()) {
        ADD_FAILURE() << "level " << level << " did not start";
        return run;
    }
    // The autopilot takes the wheel: the player's own keys are put away.
    if (auto* keys = m->Player->GetComponent<ht::PlayerCarControl>()) keys->SetEnabled(false);
    auto& ai = m->Player->AddComponent<ht::AIDriver>();
    ai.waypointContainer = m->PlayerRoute();
    ai.loop = false;
    ai.racing = true;
    ai.currentWaypoint = 1;
    ai.nextWaypointPassRadius = 4;
    // The limit comes from the chosen car's own controller, which lets the same autopilot be
    // quicker or slower with the car.
    ai.maxSpeed = m->Player->GetComponent<ht::CarController>()->maxspeed;
    ai.SetEnabled(false);  // released with the others at the green light

    LevelDataRaceModeScript* record = m->levelRecord();
    run.clock = record->LevelTimer;
    run.opponents = record->totalAICars;
    // A clock of 100 s gives a cap of 136 s. Running on past the clock lets a late opponent still
    // finish, so it shows up as too slow and not as stuck.
    const double cap = 6 + record->LevelTimer + 30;
    const double start = w.time().time;
    auto allIn = [&] {
        // finishTime stays negative until a car is in, so one such entry keeps the race running.
        for (auto* e : m->standings.Order())
            if (e->finishTime < 0) return false;
        return true;
    };
    // HT_RACE_TRACE=1 prints the field every two seconds, for tuning a level.
    static const bool trace = std::getenv("HT_RACE_TRACE") != nullptr;
    // The cap is measured on the world's clock, not in real time, and a timeScale of 0 ends the
    // wait too.
    while (w.time().time - start < cap && !allIn() && w.time().timeScale > 0) {
        w.Frame(1.f / 60);
        if (trace && w.time().frameCount % 120 == 0) {
            std::string line = fmt::format("t {:5.1f}", m->RaceTime());
            for (const auto* e : m->standings.Order()) {
                auto* c = e->car->GetComponent<ht::CarController>();
                auto* d = e->car->GetComponent<ht::AIDriver>();
                line += fmt::format("  {}:{:.0f}m {:.0f}kmh/{:.0f} off{:+.1f}", e->name, e->progress,
                                    c->speedKmh(), d ? d->desiredSpeed() : 0.f, d ? d->lineOffset() : 0.f);
            }
            std::cout << line << "\n";
        }
    }
    // The loop relies on finishers being listed in finishing order. If an opponent is in at 80 s,
    // the player at 85 and another opponent at 90, the first match sets fastestOpponent to 80, the
    // last leaves slowestOpponent at 90, and the player's index 1 becomes position 2.
    auto order = m->standings.Order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto* e = order[i];
        if (e->player) {
            run.playerTime = e->finishTime;
            if (e->finishTime >= 0) run.position = static_cast<int>(i) + 1;
        } else if (e->finishTime >= 0) {
            ++run.opponentsFinished;
            if (run.fastestOpponent < 0) run.fastestOpponent = e->finishTime;
            run.slowestOpponent = e->finishTime;
        }
    }
    // Counted down from 5 lives: 3 left means 2 lost.
    if (UIGamePlay::instance) run.livesLost = 5 - UIGamePlay::instance->currentLives;
    return run;
}

std::string Describe(int level, int car, const RaceRun& r) {
    return fmt::format(
        "[race] level {} car {:2}: player {} in {:.1f} s, opponents {}/{} in, fastest {:.1f} s, slowest "
        "{:.1f} s "
        "(clock {:.0f} s), lives lost {}\n",
        level, car, r.position > 0 ? fmt::format("P{}", r.position) : std::string("DNF"), r.playerTime,
        r.opponentsFinished, r.opponents, r.fastestOpponent, r.slowestOpponent, r.clock, r.livesLost);
}

class RaceWithBestCar : public ::testing::TestWithParam<int> {};

TEST_P(RaceWithBestCar, EveryOpponentFinishesInTimeAndTheAutopilotWins) {
    const int level = GetParam();
    RaceRun r = Race(level, kBestCar);
    std::cout << Describe(level, kBestCar, r);
    EXPECT_EQ(r.opponentsFinished, r.opponents) << "a computer car got stuck or lost";
    // With no opponent in, slowestOpponent is still -1 and passes here, so the count above has to
    // be checked as well.
    EXPECT_LE(r.slowestOpponent, r.clock) << "the slowest computer car beat the clock";
    EXPECT_EQ(r.position, 1) << "the best car wins";
}

// Range leaves out its end value, so the + 1 brings in level 8. The generated names end in Level01
// to Level08.
INSTANTIATE_TEST_SUITE_P(RaceLevels, RaceWithBestCar, ::testing::Range(1, kRaceLevels + 1),
                         [](const auto& info) { return fmt::format("Level{:02}", info.param); });

class RaceWithSlowestCar : public ::testing::TestWithParam<int> {};

TEST_P(RaceWithSlowestCar, LosesTheLaterLevels) {
    const int level = GetParam();
    RaceRun r = Race(level, kSlowestCar);
    std::cout << Describe(level, kSlowestCar, r);
    // Position 0, a player who did not finish, counts as losing too.
    EXPECT_NE(r.position, 1) << "the opponents of level " << level << " are a real fight";
}

INSTANTIATE_TEST_SUITE_P(RaceLevels, RaceWithSlowestCar, ::testing::Range(5, kRaceLevels + 1),
                         [](const auto& info) { return fmt::format("Level{:02}", info.param); });

}  // namespace
}  // namespace game
