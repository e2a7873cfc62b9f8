// Starting a level straight from the command line goes through the game's own start-up first.

#include "engine/physics/Rigidbody.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/core/GameManager.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/services/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace game {
namespace {

// Boots a headless Game on a manual clock, asks it for a scene by name with a level and a vehicle,
// and steps frames by hand until that scene is active. StartDirect returns while "splpage_1" is
// still the active scene, so the level's singletons can be read only after frames have been run.
// The second test goes on through the intro, the autopilot's drive and a reload of the same scene.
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

// The --autopilot option: each level's intro plays a second and is skipped, then the autopilot drives; a
// level loaded again is driven again.
TEST(DirectStart, AutopilotWatchesASecondOfTheIntroThenDrivesEveryLoad) {
    LaunchOptions o;
    o.headless = true;
    o.clock = std::make_shared<ht::ManualClock>();
    o.configure = [](ht::World& w) { AutopilotAtStart::AddTo(w); };
    Game g(std::move(o));
    auto& w = g.world();
    w.prefs().SetInt("tutoshow", 1);
    ASSERT_TRUE(g.StartDirect("Game", 1, 17));
    // Looks the button up afresh on each call, because a scene load replaces the objects and a
    // kept pointer would dangle.
    auto skipShown = [&w] {
        ht::GameObject* b = w.Find("SkipButton");
        return b && b->activeInHierarchy();
    };
    for (int load = 0; load < 2; ++load) {
        // On the second pass the active scene is already "Game", so only the button's return shows
        // that the reload has happened.
        for (int i = 0; i < 60 * 20 && (w.activeSceneName() != "Game" || !skipShown()); ++i)
            w.Frame(1.f / 60);
        ASSERT_EQ(w.activeSceneName(), "Game");
        ASSERT_TRUE(skipShown()) << "load " << load;
        // 48 frames are 0.8 s, inside the intro's second; the 30 after them make 1.3 s, past it.
        for (int i = 0; i < 48; ++i)
            w.Frame(1.f / 60);
        EXPECT_TRUE(skipShown()) << "the intro plays its first second, load " << load;
        for (int i = 0; i < 30; ++i)
            w.Frame(1.f / 60);
        EXPECT_FALSE(skipShown()) << "load " << load;
        ht::GameObject* car = w.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        // Taken after the skip, so the distance covers just the three seconds of driving.
        const ht::Vec3 start = car->transform().position();
        for (int i = 0; i < 60 * 3; ++i)
            w.Frame(1.f / 60);
        auto* ap = car->GetComponent<Autopilot>();
        ASSERT_NE(ap, nullptr) << "load " << load;
        EXPECT_NE(ap->driver(), nullptr);
        EXPECT_GT(glm::length(car->transform().position() - start), 10.f) << "load " << load;
        if (load == 0) w.LoadScene("Game");
    }
}

}  // namespace
}  // namespace game
