// The online match through the real front end: the cover while the players join, the scoreboard and the
// name tags in play (at 1280x720 and at 4K), and the result with the rank. The pictures are kept in the
// test's folder (printed) for a look.

#include "FrontendTestUtil.h"
#include "game/Game.h"
#include "game/modes/online/DerbyModeOnlineManager.h"
#include "game/modes/online/OnlineCombatants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace ht::frontend {
namespace {

using test::CountPixels;
using test::Rgb;

struct Match {
    std::unique_ptr<game::Game> game;
    std::unique_ptr<Frontend> fe;
    std::filesystem::path dir;
    World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fe->Frame(1 / 60.f);
    }
    // Game time without drawing (a big window draws slowly on a software GPU); the last frames are drawn.
    void Run(int n) {
        for (int i = 0; i < n - 10; ++i)
            world().Frame(1 / 60.f);
        Frames(std::min(n, 10));
    }
    Pixels Shot(const std::string& name) {
        fe->RequestCapture();
        Frames(1);
        auto p = fe->TakeCapture();
        EXPECT_TRUE(p);
        if (!p) return {};
        SavePng(dir / (name + ".png"), *p);
        std::cout << "picture: " << (dir / (name + ".png")).string() << "\n";
        return *p;
    }
};

Match Start(const std::string& name, int width, int height) {
    Match m;
    game::LaunchOptions o;
    o.adsMode = "off";
    o.seed = 5;
    m.game = std::make_unique<game::Game>(std::move(o));
    EXPECT_TRUE(m.game->StartDirect("DerbyModeOnline", -1, 9));
    FrontendOptions fo = test::TestOptions(name);
    fo.width = width;
    fo.height = height;
    m.dir = fo.picturesDir;
    m.fe = Frontend::Create(m.world(), fo);
    EXPECT_TRUE(m.fe);
    for (int i = 0; i < 900 && !game::DerbyModeOnlineManager::instance; ++i)
        m.world().Frame(1 / 60.f);
    m.Frames(2);
    return m;
}

bool Bright(Rgb c) {
    return c.r + c.g + c.b > 560;
}
bool Gold(Rgb c) {
    return c.r > 180 && c.g > 130 && c.b < 110;
}

TEST(OnlineScreen, CoverScoreboardAndResult) {
    Match m = Start("online", 1280, 720);
    auto* mgr = game::DerbyModeOnlineManager::instance;
    ASSERT_TRUE(mgr);
    m.Run(60 * 4);  // three players in
    Pixels cover = m.Shot("online_cover");
    ASSERT_EQ(cover.width, 1280);
    // The title in gold and the count in the middle of a dark screen.
    EXPECT_GT(CountPixels(cover, 340, 160, 940, 250, Gold), 1500);
    EXPECT_GT(CountPixels(cover, 0, 0, 1280, 720, [](Rgb c) { return c.r + c.g + c.b < 90; }),
              1280 * 720 / 2);

    m.Run(60 * 5);
    ASSERT_TRUE(mgr->joined());
    mgr->startTheRace();
    m.Run(60 * 8);
    Pixels play = m.Shot("online_play");
    // The scoreboard, top right: six lines of bright names over its dark back.
    EXPECT_GT(CountPixels(play, 960, 100, 1280, 440, Bright), 1200);
    // Name tags over the opponents in view: bright text somewhere in the middle band of the picture.
    EXPECT_GT(CountPixels(play, 0, 150, 940, 560, Bright), 150);

    for (ht::GameObject* car : std::vector<ht::GameObject*>(mgr->AICar))
        if (auto* s = car->GetComponent<game::AIDerbyOnlineScript>()) {
            s->Health = 0;
            s->CheckExplodeCarAI();
        }
    m.Run(60 * 4);
    Pixels result = m.Shot("online_result");
    // The rank in gold on the result panel.
    EXPECT_GT(CountPixels(result, 560, 230, 760, 330, Gold), 300);
}

TEST(OnlineScreen, ScoreboardAt4K) {
    Match m = Start("online_4k", 3840, 2160);
    auto* mgr = game::DerbyModeOnlineManager::instance;
    ASSERT_TRUE(mgr);
    m.Run(60 * 9);
    mgr->startTheRace();
    m.Run(60 * 7);
    Pixels play = m.Shot("online_play_4k");
    ASSERT_EQ(play.width, 3840);
    // Three times the size in each direction: the names cover about nine times the pixels.
    EXPECT_GT(CountPixels(play, 2880, 300, 3840, 1320, Bright), 9 * 1200);
}

}  // namespace
}  // namespace ht::frontend
