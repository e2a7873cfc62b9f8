// Whole derbies through the real game loop, physics and contacts: on every arena the player's car, on the
// autopilot (ramming, firing its rockets and taking pickups), fights the computer cars until a win, a loss or
// the clock runs out; at the time-up it takes the "+60 SECONDS" offer as a player may, twice at most. The
// damage comes from real contacts, the win pays, and no car leaves the arena but by falling into its fall
// volume.

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/DerbyPilot.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

namespace game {
namespace {

constexpr int kArenas = 8;
constexpr int kCar = 13;
constexpr int kExtraTimes = 2;  // "+60 SECONDS" offers taken before a time-up stands

struct Match {
    enum { Won, Lost, TimeUp, Unfinished } end = Unfinished;
    double seconds = 0;
    int opponents = 0, wrecked = 0;
    int playerHealth = 0;
    int damageDealt = 0;  // health the computer cars lost
    int falls = 0;        // chances the player used
    int damageTaken = 0;  // health the player's car lost
    int balanceBefore = 0, balanceAfter = 0;
    int extraTimes = 0;         // "+60 SECONDS" taken
    bool leftTheArena = false;  // a car far outside the arena without having fallen below its floor
    std::string where;
};

const char* EndName(const Match& m) {
    switch (m.end) {
        case Match::Won:
            return "won";
        case Match::Lost:
            return "lost";
        case Match::TimeUp:
            return "time up";
        default:
            return "unfinished";
    }
}

Match Play(int level, int car, std::uint32_t seed) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    o.seed = seed;
    Game g(std::move(o));
    auto& w = g.world();
    w.prefs().SetInt(Keys::CurrentLevel, level);
    w.prefs().SetInt(Keys::SelectedVehicle, car);
    w.prefs().SetInt(Keys::TotalPoint, 1000);
    EXPECT_TRUE(g.Start("DerbyMode"));
    GameManager::instance->currentMode = Mode::Derby;
    w.Frame(1.f / 60);
    DerbyModeIGM* m = DerbyModeIGM::instance;
    Match r;
    if (!m || !m->Player || !m->levelRecord()) {
        ADD_FAILURE() << "arena " << level << " did not start";
        return r;
    }
    LevelDataDerbyModeScript* record = m->levelRecord();
    const DerbyLevelData& arena = *record->data;
    r.opponents = static_cast<int>(m->AICar.size());
    r.balanceBefore = w.prefs().GetInt(Keys::TotalPoint, 0);
    std::map<ht::GameObject*, aiDerbyScript*> cars;
    for (ht::GameObject* c : m->AICar)
        cars[c] = c->GetComponent<aiDerbyScript>();
    std::string error;
    EXPECT_TRUE(Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    m->startTheRace();

    // How far from the centre the arena's surfaces reach, with room for a car going over an edge.
    float reach = std::max(arena.floor.width, arena.floor.length) * 0.5f;
    for (const ArenaBlock& p : arena.platforms)
        reach = std::max(reach,
                         std::max(std::fabs(p.at.x), std::fabs(p.at.z)) + std::max(p.width, p.length) * 0.5f);
    reach += 25;
    const double cap = 6 + record->LevelTimer + 60 * kExtraTimes + 5;
    const double start = w.time().time;
    static const bool trace = std::getenv("HT_DERBY_TRACE") != nullptr;
    int healthLost = 0;
    int playerWas = m->playerScript() ? m->playerScript()->Health : 0;
    std::map<aiDerbyScript*, int> lastHealth;
    for (auto& [obj, ai] : cars)
        lastHealth[ai] = ai->Health;
    while (w.time().time - start < cap) {
        w.Frame(1.f / 60);
        if (m->timeFinishedPanel && m->timeFinishedPanel->activeSelf()) {
            ht::GameObject* more = w.Find("ExtraTimeButton");
            ht::Button* button = more ? more->GetComponent<ht::Button>() : nullptr;
            if (r.extraTimes < kExtraTimes && button && button->Click()) {
                ++r.extraTimes;
                EXPECT_FALSE(m->timeFinishedPanel->activeSelf())
                    << "the extra minute did not resume the fight";
                continue;
            }
            r.end = Match::TimeUp;
            break;
        }
        if (m->MissionCompletePanel && m->MissionCompletePanel->activeSelf()) {
            r.end = Match::Won;
            break;
        }
        if (m->MissionFailPanel && m->MissionFailPanel->activeSelf()) {
            r.end = Match::Lost;
            break;
        }
        // Every car still in play stays over the arena unless it is falling into the fall volume.
        for (ht::GameObject* c : m->AICar) {
            ht::Vec3 p = c->transform().position();
            bool below = p.y < arena.floor.height - 1;
            if (!below && (std::fabs(p.x) > reach || std::fabs(p.z) > reach)) {
                r.leftTheArena = true;
                r.where = fmt::format("{} at ({:.0f}, {:.0f}, {:.0f})", c->name, p.x, p.y, p.z);
            }
        }
        // Only cars still in play are read: a wrecked car is freed a few seconds later. What a wreck took
        // with it (a car pushed out at full health) counts when it leaves.
        for (auto it = lastHealth.begin(); it != lastHealth.end();) {
            auto& [ai, h] = *it;
            bool inPlay = std::any_of(m->AICar.begin(), m->AICar.end(), [ai = ai](ht::GameObject* c) {
                return c->GetComponent<aiDerbyScript>() == ai;
            });
            if (!inPlay) {
                healthLost += h;
                it = lastHealth.erase(it);
                continue;
            }
            if (ai->Health < h) {
                healthLost += h - ai->Health;
                if (trace) {
                    bool youToo = m->playerScript() && m->playerScript()->Health < playerWas;
                    std::cout << fmt::format("  dealt {} {}\n", h - ai->Health,
                                             h - ai->Health == 20 ? "rocket"
                                             : youToo             ? "trade"
                                                                  : "free");
                }
            }
            h = ai->Health;
            ++it;
        }
        if (PlayerDerbyScript* you = m->playerScript()) {
            if (you->Health < playerWas) r.damageTaken += playerWas - you->Health;
            playerWas = you->Health;
        }
        static int chances = 2;
        if (trace && m->TotalChancesleft != chances && m->Player) {
            ht::Vec3 p = m->Player->transform().position();
            std::cout << fmt::format("fall at ({:.1f}, {:.1f}, {:.1f})\n", p.x, p.y, p.z);
        }
        chances = m->TotalChancesleft;
        if (trace && m->Player) {
            static ht::Vec3 last(0.f);
            ht::Vec3 p = m->Player->transform().position();
            if (p.y < arena.floor.height - 1.5f && last.y >= arena.floor.height - 1.5f)
                std::cout << fmt::format(
                    "below floor at ({:.1f}, {:.1f}, {:.1f}) from ({:.1f}, {:.1f}, {:.1f})\n", p.x, p.y, p.z,
                    last.x, last.y, last.z);
            last = p;
        }
        if (trace && m->playerScript()) {
            static int lastYou = 100;
            int you = m->playerScript()->Health;
            if (you < lastYou) {
                auto* pilot = m->Player->GetComponent<DerbyPilot>();
                std::string near;
                ht::Vec3 p = m->Player->transform().position();
                for (ht::GameObject* c : m->AICar) {
                    float d = glm::length(c->transform().position() - p);
                    if (d < 7)
                        near += fmt::format(" {}{}", c->name.substr(9),
                                            c->GetComponent<ht::AIDriver>()->mode == 1 ? "(chaser)" : "");
                }
                std::cout << fmt::format("t {:5.1f} player hit -> {} doing {} near{}\n", m->FightTime(), you,
                                         pilot ? static_cast<int>(pilot->doing()) : -1, near);
            }
            lastYou = you;
        }
        if (trace && w.time().frameCount % 120 == 0) {
            std::string line = fmt::format("t {:5.1f} rockets {} you {:3}", m->FightTime(), m->numberRocket,
                                           m->playerScript() ? m->playerScript()->Health : -1);
            for (ht::GameObject* c : m->AICar) {
                auto* d = c->GetComponent<ht::AIDriver>();
                line += fmt::format(
                    "  {}:{} {}{:.0f}kmh", c->name.substr(9), c->GetComponent<aiDerbyScript>()->Health,
                    d && d->mode == 1 ? "chase " : "", c->GetComponent<ht::CarController>()->speedKmh());
            }
            std::cout << line << "\n";
        }
    }
    r.seconds = m->FightTime();
    r.wrecked = r.opponents - static_cast<int>(m->AICar.size());
    r.damageDealt = healthLost;
    r.playerHealth = m->playerScript() ? m->playerScript()->Health : 0;
    r.falls = 2 - m->TotalChancesleft;
    if (r.end == Match::Won) {
        m->CollectReward();
        r.balanceAfter = w.prefs().GetInt(Keys::TotalPoint, 0);
    }
    return r;
}

// Every arena under a few seeds: the computer cars' dressings, chasers and pickups differ, and so does the
// fight.
class DerbyArenas : public ::testing::TestWithParam<std::tuple<int, std::uint32_t>> {};

TEST_P(DerbyArenas, TheAutopilotsMatchEndsWithinTheClockByRealContacts) {
    const auto [level, seed] = GetParam();
    Match r = Play(level, kCar, seed);
    std::cout << fmt::format(
        "[derby] arena {} seed {} car {}: {} after {:.1f} s (extra minutes {}), {}/{} wrecked, damage dealt "
        "{}, damage taken {}, player health {}, falls {}\n",
        level, seed, kCar, EndName(r), r.seconds, r.extraTimes, r.wrecked, r.opponents, r.damageDealt,
        r.damageTaken, r.playerHealth, r.falls);
    EXPECT_NE(r.end, Match::Unfinished) << "the match did not end";
    EXPECT_GT(r.damageDealt, 0) << "no contact hurt a computer car";
    EXPECT_FALSE(r.leftTheArena) << r.where;
    if (r.end == Match::Won) {
        EXPECT_EQ(r.wrecked, r.opponents);
        // 500 for the win and the run's coins, paid once.
        EXPECT_GE(r.balanceAfter - r.balanceBefore, DerbyModeIGM::kWinPoints);
    }
}

// What the pilot remembers touching outlives nothing it touched: an object freed while touching the car
// sends no contact end (under the sanitizers a pointer kept to it is read after it is freed), and a wrecked
// car is let go at once.
TEST(DerbyPilotContacts, ObjectsFreedOrWreckedWhileTouchingAreForgotten) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    o.seed = 1;
    Game g(std::move(o));
    auto& w = g.world();
    w.prefs().SetInt(Keys::CurrentLevel, 1);
    w.prefs().SetInt(Keys::SelectedVehicle, kCar);
    ASSERT_TRUE(g.Start("DerbyMode"));
    GameManager::instance->currentMode = Mode::Derby;
    w.Frame(1.f / 60);
    DerbyModeIGM* m = DerbyModeIGM::instance;
    ASSERT_TRUE(m && m->Player && !m->AICar.empty());
    std::string error;
    ASSERT_TRUE(Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    m->startTheRace();
    for (int i = 0; i < 600 && !m->startGame; ++i)
        w.Frame(1.f / 60);
    ASSERT_TRUE(m->startGame);
    w.Frame(1.f / 60);
    auto* pilot = m->Player->GetComponent<DerbyPilot>();
    ASSERT_TRUE(pilot);

    ht::GameObject& loose = w.CreateObject("loose wheel");
    ht::GameObject* car = m->AICar.front();
    ht::Collision hit;
    for (ht::GameObject* other : {&loose, car}) {
        hit.other = hit.otherCollider = other;
        pilot->OnCollisionEnter(hit);
    }
    EXPECT_TRUE(pilot->Touching(car));
    w.Destroy(loose);
    // The car leaves the fight as a wreck does: out of the list of cars in play, freed later.
    std::erase(m->AICar, car);
    w.Destroy(*car, 0.5);
    for (int i = 0; i < 60; ++i)
        w.Frame(1.f / 60);
    EXPECT_FALSE(pilot->Touching(car));
}

// The first arena is a fight a player wins: the autopilot, with the extra minutes on offer, wrecks all three
// cars under most seeds, and the win pays.
TEST(DerbyFirstArena, IsWonByTheAutopilotUnderMostSeeds) {
    int wins = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Match r = Play(1, kCar, seed);
        if (r.end != Match::Won) continue;
        ++wins;
        EXPECT_GE(r.balanceAfter - r.balanceBefore, DerbyModeIGM::kWinPoints);
    }
    EXPECT_GE(wins, 2);
}

INSTANTIATE_TEST_SUITE_P(Derby, DerbyArenas,
                         ::testing::Combine(::testing::Range(1, kArenas + 1), ::testing::Values(1u, 2u, 3u)));

}  // namespace
}  // namespace game
