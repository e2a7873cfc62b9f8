// Derby arenas in play through the real front end: the start popup pressed, the cars released, the player's
// car on the autopilot for a few seconds of fighting; the frame shows the arena floor, the cars and the HUD's
// health bar. The pictures are kept (HT_DERBY_SHOTS names a folder) for a person to look at.

#include "FrontendTestUtil.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/modes/derby/DerbyModeIGM.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ht::frontend {
namespace {

using test::CountPixels;
using test::Rgb;

class DerbyScreen : public ::testing::TestWithParam<int> {};

TEST_P(DerbyScreen, AnArenaInPlayShowsFloorCarsAndHealthBar) {
    const int level = GetParam();
    game::LaunchOptions o;
    o.prefs = std::make_shared<MemoryPreferenceStore>();
    o.adsMode = "off";
    game::Game g(std::move(o));
    ASSERT_TRUE(g.StartDirect("DerbyMode", level, 9));
    const std::string name = "derby_" + std::to_string(level);
    auto fe = Frontend::Create(g.world(), test::TestOptions(name));
    ASSERT_TRUE(fe);
    auto* m = [&] {
        auto ready = [] { return game::DerbyModeIGM::instance && game::DerbyModeIGM::instance->Player; };
        for (int i = 0; i < 1200 && !ready(); ++i)
            fe->Frame(1 / 60.f);
        return game::DerbyModeIGM::instance;
    }();
    ASSERT_TRUE(m && m->Player);
    fe->Frame(1 / 60.f);
    std::string error;
    ASSERT_TRUE(game::Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    if (m->startingPopup) m->startingPopup->SetActive(false);
    m->startTheRace();
    // The countdown (4 s) and a few seconds of the fight.
    for (int i = 0; i < 60 * 8; ++i)
        fe->Frame(1 / 60.f);
    fe->RequestCapture();
    fe->Frame(1 / 60.f);
    auto shot = fe->TakeCapture();
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    if (const char* dir = std::getenv("HT_DERBY_SHOTS"))
        SavePng(std::filesystem::path(dir) / ("derby_arena_" + std::to_string(level) + ".png"), p);
    ASSERT_EQ(p.width, 1280);

    // The health bar under the top bar: a run of bright green (a fresh car) in the middle.
    auto green = [](Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; };
    EXPECT_GT(CountPixels(p, 440, 100, 840, 150, green), 3000);
    // The lower half is the arena, not sky or clear colour: many shades, little of it sky blue.
    auto skyBlue = [](Rgb c) { return c.b > c.r + 40 && c.g > c.r + 15 && c.b > 150; };
    EXPECT_LT(CountPixels(p, 0, 500, 1280, 720, skyBlue), 1280 * 220 / 3);
}

INSTANTIATE_TEST_SUITE_P(Arenas, DerbyScreen, ::testing::Values(1, 5, 8));

}  // namespace
}  // namespace ht::frontend
