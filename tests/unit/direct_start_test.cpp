// Starting a level straight from the command line goes through the game's own start-up first.

#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/services/ads/AdsManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(DirectStart, RunsTheStartUpThenOpensTheLevelAsTheMenuWould) {
    LaunchOptions o;
    o.headless = true;
    o.clock = std::make_shared<ht::ManualClock>();
    Game g(std::move(o));
    ASSERT_TRUE(g.StartDirect("Game", 5, 17));
    auto& w = g.world();
    EXPECT_EQ(w.activeSceneName(), "splpage_1");
    for (int i = 0; i < 60 * 20 && w.activeSceneName() != "Game"; ++i)
        w.Frame(1.f / 60);
    ASSERT_EQ(w.activeSceneName(), "Game");
    w.Frame(1.f / 60);
    EXPECT_NE(AdsManager::Instance, nullptr) << "the start-up's services are there";
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->currentMode, Mode::Stunts);
    EXPECT_EQ(w.prefs().GetInt("CurrentLevel"), 5);
    EXPECT_EQ(w.prefs().GetInt("SelectedVehicle"), 17);
    ASSERT_NE(IngameManager::instance, nullptr);
    EXPECT_EQ(IngameManager::instance->currentLevel, 5);
    EXPECT_FALSE(g.StartDirect("NoSuchScene", 1, 0));
}

}  // namespace
}  // namespace game
