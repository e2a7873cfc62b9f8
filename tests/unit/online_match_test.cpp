// Whole online matches through the real game loop, physics and triggers, with the player's car on the
// autopilot: every match ends on the result screen with a rank and the payment, no car gets out of the
// arena other than by falling into its fall volume, and the same seed plays the same match.

#include "engine/physics/Rigidbody.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/core/GameManager.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"
#include "game/modes/online/ProfileCar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace game {
namespace {

constexpr float kFrame = 1.f / 60;

struct Match {
    std::vector<std::string> names, flags;
    std::vector<std::string> board;  // the scoreboard's lines, top first, at the end
    int rank = 0;
    int points = 0;
    int paid = 0;
    int eliminations = 0;
    double endedAt = -1;
    std::vector<std::string> escapes;  // cars found outside the arena without having fallen
};

Match Play(std::uint32_t seed) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    o.seed = seed;
    Game g(std::move(o));
    auto& w = g.world();
    w.prefs().SetInt("SelectedVehicle", 9);
    w.prefs().SetInt("CurrentLevel", 2);  // has no say in the arena
    EXPECT_TRUE(g.Start("DerbyModeOnline"));
    w.Frame(kFrame);
    Match out;
    DerbyModeOnlineManager* m = DerbyModeOnlineManager::instance;
    if (!m || !m->Player) {
        ADD_FAILURE() << "the match did not start";
        return out;
    }
    EXPECT_EQ(m->currentLevel, 5);
    while (!m->joined() && w.time().time < 20)
        w.Frame(kFrame);
    m->startTheRace();
    std::string error;
    EXPECT_TRUE(Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    const LevelDataDerbyModeScript* arena = m->levelRecord();
    // The boundary stands round the floor: a car may lean over it, not get past it.
    const ht::Vec3 centre = arena->centre;
    const ht::Vec3 half = arena->boundary->transform().localScale * 0.5f + ht::Vec3(2.f);
    // A car past the boundary is on its way down to the fall volume (put back, pushed out or a chance
    // spent); one still up there a few seconds later got out some other way.
    std::map<const ht::GameObject*, double> outSince;
    auto check = [&](ht::GameObject* car, const std::string& who) {
        if (!car || car->destroyed()) return;
        ht::Vec3 p = car->transform().position() - centre;
        bool inside = std::abs(p.x) < half.x && std::abs(p.z) < half.z;
        if (inside || p.y < -1.5f) {
            outSince.erase(car);
            return;
        }
        auto [at, fresh] = outSince.try_emplace(car, w.time().time);
        if (w.time().time - at->second > 4 && out.escapes.size() < 5)
            out.escapes.push_back(
                fmt::format("{} at ({:.1f}, {:.1f}, {:.1f}) t={:.1f}", who, p.x, p.y, p.z, w.time().time));
    };
    while (w.time().time < 600 && !(m->MissionCompletePanel && m->MissionCompletePanel->activeSelf())) {
        w.Frame(kFrame);
        check(m->Player, "Player");
        for (ht::GameObject* car : m->AICar)
            check(car, car->name);
    }
    out.endedAt = w.time().time;
    out.names = m->listCurrentName;
    for (ProfileCar* e : m->listProfileCarGamePlay)
        out.flags.push_back(e && e->spriteCar ? e->spriteCar->name : "");
    for (ht::Transform* row : m->profileCarParentGamePlay->transform().children())
        if (auto* e = row->gameObject().GetComponent<ProfileCar>())
            out.board.push_back(e->nameCar + (e->destroyedMark() ? " out" : ""));
    out.rank = m->rankPlayer;
    out.points = m->points;
    out.eliminations = m->countCarDestroy;
    int before = w.prefs().GetInt("TotalPoints", 0);
    m->CollectReward();
    out.paid = w.prefs().GetInt("TotalPoints", 0) - before;
    return out;
}

TEST(OnlineMatch, AutopilotMatchEndsRankedAndPaidWithEveryCarInTheArena) {
    Match a = Play(11);
    ASSERT_GT(a.endedAt, 0);
    EXPECT_LT(a.endedAt, 600) << "no result screen";
    EXPECT_TRUE(a.escapes.empty()) << fmt::format("{}", fmt::join(a.escapes, "; "));
    ASSERT_EQ(a.names.size(), 5u);
    EXPECT_EQ(std::set<std::string>(a.names.begin(), a.names.end()).size(), 5u) << "names repeat";
    EXPECT_GE(a.rank, 1);
    EXPECT_LE(a.rank, 6);
    EXPECT_GE(a.points, 500);
    EXPECT_EQ(a.paid, a.points);
    ASSERT_EQ(a.board.size(), 6u);
    // The player won (rank 1) or was counted out at the rank the opponents still intact leave.
    bool playerOut = std::find(a.board.begin(), a.board.end(), "You out") != a.board.end();
    if (a.rank > 1) {
        EXPECT_TRUE(playerOut);
    } else {
        EXPECT_EQ(a.board.front(), "You");
    }
    std::cout << "online match: rank " << a.rank << ", " << a.eliminations << " out, ended at " << a.endedAt
              << " s; board: " << fmt::format("{}", fmt::join(a.board, ", ")) << "\n";
}

TEST(OnlineMatch, SameSeedSameNamesFlagsAndOutcome) {
    Match a = Play(23), b = Play(23);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.board, b.board);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_EQ(a.points, b.points);
    EXPECT_DOUBLE_EQ(a.endedAt, b.endedAt);
    Match c = Play(24);
    EXPECT_NE(a.names, c.names) << "another seed draws other players";
}

}  // namespace
}  // namespace game
