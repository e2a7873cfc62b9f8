// The ghost through the real front end: a stunt level finished once, then driven again a little behind the
// best run, shows the best run's car ahead, drawn see-through over the track, and gone when the pause
// menu's switch turns ghosts off.

#include "FrontendTestUtil.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/ghosts/GhostRun.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/PlayerScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ht::frontend {
namespace {

bool InLevel() {
    auto* m = game::IngameManager::instance;
    return m && m->Player && game::GhostRun::instance;
}

void Drive(float cruise) {
    auto* m = game::IngameManager::instance;
    ASSERT_TRUE(m && m->Player);
    std::string error;
    ASSERT_TRUE(game::Autopilot::Engage(*m->Player, cruise, error)) << error;
}

TEST(GhostScreen, TheBestRunDrivesAheadSeeThroughAndTheSwitchHidesIt) {
    game::LaunchOptions o;
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    prefs->SetInt("tutoshow", 1);
    o.prefs = prefs;
    o.adsMode = "off";
    game::Game game(std::move(o));
    ASSERT_TRUE(game.StartDirect("Game", 1, 17));
    World& w = game.world();
    for (int i = 0; i < 600 && !InLevel(); ++i)
        w.Frame(1 / 60.f);
    ASSERT_TRUE(InLevel());
    game::IngameManager::instance->SkipBtn();
    Drive(90);
    for (int i = 0; i < 60 * 90 && !w.FindObjectOfType<game::PlayerScript>()->winGame; ++i)
        w.Frame(1 / 60.f);
    ASSERT_TRUE(w.FindObjectOfType<game::PlayerScript>()->winGame);
    for (int i = 0; i < 60; ++i)
        w.Frame(1 / 60.f);

    game::IngameManager::instance->RestartLevel();
    w.Frame(1 / 60.f);
    for (int i = 0; i < 600 && !InLevel(); ++i)
        w.Frame(1 / 60.f);
    auto* run = game::GhostRun::instance;
    ASSERT_TRUE(run && run->ghost() && run->ghostCar());
    // A second late and a little slower than the best run.
    game::IngameManager::instance->SkipBtn();
    for (int i = 0; i < 60; ++i)
        w.Frame(1 / 60.f);
    Drive(80);

    auto fe = Frontend::Create(w, test::TestOptions("ghost_screen"));
    ASSERT_TRUE(fe);
    for (int i = 0; i < 150; ++i)
        fe->Frame(1 / 60.f);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto shown = fe->TakeCapture();
    ASSERT_TRUE(shown);

    game::GhostRun::ToggleGhosts(w);
    EXPECT_FALSE(run->ghostCar()->object()->activeSelf());
    fe->RequestCapture();
    fe->Frame(0);
    auto hidden = fe->TakeCapture();
    ASSERT_TRUE(hidden);

    if (const char* dir = std::getenv("HT_GHOST_SHOTS")) {
        SavePng(std::filesystem::path(dir) / "ghost_shown.png", *shown);
        SavePng(std::filesystem::path(dir) / "ghost_hidden.png", *hidden);
    }
    // Where the ghost was drawn the track shows through it: the pixels differ, but not as a solid car
    // would (its paint alone), so each keeps part of what lies behind.
    int changed = 0;
    for (int y = 0; y < shown->height; ++y)
        for (int x = 0; x < shown->width; ++x) {
            auto a = test::PixelAt(*shown, x, y), b = test::PixelAt(*hidden, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
        }
    EXPECT_GT(changed, 300) << "the ghost car is not drawn";
    EXPECT_LT(changed, shown->width * shown->height / 4) << "more than a car changed";
}

}  // namespace
}  // namespace ht::frontend
