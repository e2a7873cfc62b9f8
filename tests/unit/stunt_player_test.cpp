// The stunt car's trigger rules that scripts cannot reach: two fall zones in one physics step.

#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/hud/UIGamePlay.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(StuntFalls, TwoFallZonesInOnePhysicsStepCostOneLife) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Game g(std::move(o));
    auto& w = g.world();
    // The preferences are set before Start, so that they are in place when the "Game" scene loads.
    w.prefs().SetInt("CurrentLevel", 4);
    w.prefs().SetInt("tutoshow", 1);
    ASSERT_TRUE(g.Start("Game"));
    GameManager::instance->currentMode = Mode::Stunts;
    for (int i = 0; i < 3; ++i)
        w.Frame(1.f / 60);
    ht::GameObject* car = w.FindWithTag("Player");
    auto zones = w.FindGameObjectsWithTag("collider");
    ASSERT_NE(car, nullptr);
    ASSERT_GE(zones.size(), 2u);
    auto& time = w.time();
    // Set by hand, since the triggers are dispatched directly and no physics step is running. Both
    // calls then carry the same step number, as two zones touched together would.
    time.inFixedStep = true;
    w.DispatchTrigger(*zones[0], *car, ht::ContactPhase::Enter);
    w.DispatchTrigger(*zones[1], *car, ht::ContactPhase::Enter);
    EXPECT_EQ(UIGamePlay::instance->currentLives, 4);
    // Moving the step number on makes the same zone count as a new fall: 4 lives become 3.
    time.fixedStepCount += 1;
    w.DispatchTrigger(*zones[1], *car, ht::ContactPhase::Enter);
    EXPECT_EQ(UIGamePlay::instance->currentLives, 3) << "a fall in a later step counts again";
    time.inFixedStep = false;
}

}  // namespace
}  // namespace game
