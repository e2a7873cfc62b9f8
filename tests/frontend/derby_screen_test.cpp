// Derby arenas in play through the real front end: the start popup pressed, the cars released, the player's
// car on the autopilot for a few seconds of fighting; the frame shows the arena floor, the cars and the HUD's
// health bar. The pictures are kept (HT_DERBY_SHOTS names a folder) for a person to look at.

#include "FrontendTestUtil.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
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
    // The floor in the palest dressing the arena may draw, and no crack over it yet.
    std::shared_ptr<Material> palest;
    float palestLevel = -1;
    for (const auto& d : m->enviornmentMaterial) {
        Color c = d->color();
        if (std::max({c.r, c.g, c.b}) > palestLevel) {
            palestLevel = std::max({c.r, c.g, c.b});
            palest = d;
        }
    }
    ASSERT_TRUE(palest && !m->enviornmentMeshRenderer.empty());
    m->enviornmentMeshRenderer[0]->materials = {palest};
    m->HideCrack();
    g.world().time().timeScale = 0;  // the same picture twice, with and without the crack
    auto capture = [&] {
        fe->RequestCapture();
        fe->Frame(1 / 60.f);
        return fe->TakeCapture();
    };
    auto shot = capture();
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    m->showCarckPanel();
    auto cracked = capture();
    ASSERT_TRUE(cracked);
    if (const char* dir = std::getenv("HT_DERBY_SHOTS")) {
        SavePng(std::filesystem::path(dir) / ("derby_arena_" + std::to_string(level) + ".png"), p);
        SavePng(std::filesystem::path(dir) / ("derby_arena_" + std::to_string(level) + "_crack.png"),
                *cracked);
    }
    ASSERT_EQ(p.width, 1280);

    // The floor reads as a floor near the car: lit, not clipped to white (it was, wholesale, in a pale
    // dressing).
    auto white = [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; };
    EXPECT_LT(CountPixels(p, 0, 250, 1280, 720, white), 1280 * 470 / 20) << palest->name;
    // The crack shows, off to one side: the middle, where the cars are, stays clear of it.
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb a = test::PixelAt(p, x, y), b = test::PixelAt(*cracked, x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++n;
            }
        return n;
    };
    EXPECT_GT(changed(0, 0, 1280, 720), 2000) << "no crack on screen";
    EXPECT_LT(changed(440, 280, 840, 620), 400 * 340 / 100) << "the crack covers the cars";
    g.world().time().timeScale = 1;

    // The health bar under the top bar: a run of bright green (a fresh car) in the middle.
    auto green = [](Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; };
    EXPECT_GT(CountPixels(p, 440, 100, 840, 150, green), 3000);
    // The lower half is the arena, not sky or clear colour: many shades, little of it sky blue.
    auto skyBlue = [](Rgb c) { return c.b > c.r + 40 && c.g > c.r + 15 && c.b > 150; };
    EXPECT_LT(CountPixels(p, 0, 500, 1280, 720, skyBlue), 1280 * 220 / 3);
}

INSTANTIATE_TEST_SUITE_P(Arenas, DerbyScreen, ::testing::Values(1, 5, 8));

// Pictures of a fight for a person to look at (HT_DERBY_SHOTS names the folder; without it there is nothing
// to do; HT_DERBY_FIGHT_ARENA picks the arena, a platform by default): the last moments before each of the
// first cars is wrecked or pushed out with the player's car on the autopilot, and the win screen, reached by
// rockets at what is left once the fight has run its course.
TEST(DerbyFightPictures, APushOverTheEdgeAndTheWinScreen) {
    const char* dir = std::getenv("HT_DERBY_SHOTS");
    if (!dir) GTEST_SKIP() << "HT_DERBY_SHOTS names no folder";
    game::LaunchOptions o;
    o.prefs = std::make_shared<MemoryPreferenceStore>();
    o.adsMode = "off";
    game::Game g(std::move(o));
    const int level =
        std::getenv("HT_DERBY_FIGHT_ARENA") ? std::atoi(std::getenv("HT_DERBY_FIGHT_ARENA")) : 2;
    ASSERT_TRUE(g.StartDirect("DerbyMode", level, 13));
    auto fe = Frontend::Create(g.world(), test::TestOptions("derby_fight"));
    ASSERT_TRUE(fe);
    for (int i = 0; i < 1200 && !(game::DerbyModeIGM::instance && game::DerbyModeIGM::instance->Player); ++i)
        fe->Frame(1 / 60.f);
    auto* m = game::DerbyModeIGM::instance;
    ASSERT_TRUE(m && m->Player);
    fe->Frame(1 / 60.f);
    std::string error;
    ASSERT_TRUE(game::Autopilot::Engage(*m->Player, std::nullopt, error)) << error;
    if (m->startingPopup) m->startingPopup->SetActive(false);
    m->startTheRace();
    auto save = [&](const std::string& name) {
        fe->RequestCapture();
        fe->Frame(1 / 60.f);
        if (auto shot = fe->TakeCapture()) SavePng(std::filesystem::path(dir) / name, *shot);
    };
    // The last second and a half of the fight is kept, drawn every eighth frame; when a car goes over the
    // edge with health left (pushed out), those pictures are the push.
    std::deque<Pixels> recent;
    int pushes = 0;
    std::size_t carsBefore = m->AICar.size();
    std::map<ht::GameObject*, int> lastHealth;
    for (int i = 0; i < 60 * 115 && pushes < 3 && !m->GameFinished; ++i) {
        if (i % 8 == 0) {
            fe->RequestCapture();
            fe->Frame(1 / 60.f);
            if (auto shot = fe->TakeCapture()) recent.push_back(std::move(*shot));
            if (recent.size() > 12) recent.pop_front();
        } else {
            g.world().Frame(1 / 60.f);
        }
        if (m->AICar.size() < carsBefore) {
            carsBefore = m->AICar.size();
            // Pushed out, or worn down: a car pushed out leaves with health to spare.
            bool pushedOut = false;
            for (auto& [car, health] : lastHealth)
                if (std::find(m->AICar.begin(), m->AICar.end(), car) == m->AICar.end() && health > 0)
                    pushedOut = true;
            ++pushes;
            std::string name = (pushedOut ? "fight_pushed_out_" : "fight_wreck_") + std::to_string(pushes);
            for (std::size_t k = 0; k < recent.size(); k += 3)
                SavePng(std::filesystem::path(dir) / (name + "_" + std::to_string(k) + ".png"), recent[k]);
        }
        lastHealth.clear();
        for (ht::GameObject* car : m->AICar)
            if (auto* ai = car->GetComponent<game::aiDerbyScript>()) lastHealth[car] = ai->Health;
    }
    // What is left goes to rockets, through the real flight and hits.
    for (int i = 0; i < 60 * 60 && !m->AICar.empty(); ++i) {
        if (i % 60 == 0) {
            m->numberRocket = std::max(m->numberRocket, 1);
            m->ClickButtonRocket();
        }
        g.world().Frame(1 / 60.f);
    }
    for (int i = 0; i < 60 * 5 && !(m->MissionCompletePanel && m->MissionCompletePanel->activeSelf()); ++i)
        fe->Frame(1 / 60.f);
    for (int i = 0; i < 60 * 3; ++i)
        fe->Frame(1 / 60.f);
    save("fight_win.png");
    EXPECT_TRUE(m->MissionCompletePanel && m->MissionCompletePanel->activeSelf());
}

}  // namespace
}  // namespace ht::frontend
