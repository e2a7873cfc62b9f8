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

    // Driven on until the first coin puts the gap on the HUD.
    ht::GameObject* gap = w.Find("GhostGap");
    ASSERT_TRUE(gap);
    for (int i = 0; i < 60 * 30 && !gap->activeSelf(); ++i)
        w.Frame(1 / 60.f);
    ASSERT_TRUE(gap->activeSelf());
    auto fe = Frontend::Create(w, test::TestOptions("ghost_screen"));
    ASSERT_TRUE(fe);
    for (int i = 0; i < 10; ++i)
        fe->Frame(1 / 60.f);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto shown = fe->TakeCapture();
    ASSERT_TRUE(shown);
    // Behind the best run: the gap is red and sits under the clock, clear of it.
    auto gapRect = fe->WindowRectOf(*gap);
    auto clockRect = fe->WindowRectOf(*w.Find("ClockBack"));
    ASSERT_TRUE(gapRect && clockRect);
    EXPECT_GE(gapRect->min.y, clockRect->max.y);
    const int redText =
        test::CountPixels(*shown, static_cast<int>(gapRect->min.x), static_cast<int>(gapRect->min.y),
                          static_cast<int>(gapRect->max.x), static_cast<int>(gapRect->max.y),
                          [](test::Rgb c) { return c.r > 200 && c.g < 150 && c.b < 150; });
    EXPECT_GT(redText, 40) << "no red gap on the HUD";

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

    // The switch in the pause menu, beside the sound switch and clear of it.
    game::IngameManager::instance->PauseButton(w.Find("PausePanel"));
    for (int i = 0; i < 40; ++i)
        fe->Frame(1 / 60.f);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto paused = fe->TakeCapture();
    ASSERT_TRUE(paused);
    if (const char* dir = std::getenv("HT_GHOST_SHOTS"))
        SavePng(std::filesystem::path(dir) / "ghost_pause.png", *paused);
    auto ghostButton = fe->WindowRectOf(*w.Find("GhostButton"));
    auto soundButton = fe->WindowRectOf(*w.Find("SoundButton"));
    auto box = fe->WindowRectOf(*w.Find("PausePanel/Box"));
    ASSERT_TRUE(ghostButton && soundButton && box);
    EXPECT_GE(ghostButton->min.x, soundButton->max.x);
    EXPECT_GE(ghostButton->min.x, box->min.x);
    EXPECT_LE(ghostButton->max.x, box->max.x);
    EXPECT_LE(ghostButton->max.y, box->max.y);
}

}  // namespace
}  // namespace ht::frontend
