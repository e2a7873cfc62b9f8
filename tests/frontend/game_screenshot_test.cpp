// The game itself, started on a stunt level from the command line, draws the level through the front end
// on SDL's offscreen driver: sky along the top, the HUD's panels with their text, the track and the car.
// Colour ranges rather than exact pixels, so the test survives changes to the level's art.

#include "FrontendTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace ht::frontend {
namespace {

using test::CountPixels;
using test::Rgb;

using test::LoadPng;

int Spread(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Runs the game binary on a level; the picture of the last frame, or nothing when the run failed.
std::optional<Pixels> ShootLevel(int level, int frames, const std::string& name) {
    auto dir = test::TempDir(name);
    auto shot = dir / "shot.png";
    // A config folder of its own: the player's settings neither change the picture nor get changed.
    std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" +
                      (dir / "config").string() + "' '" + HT_GAME_BINARY +
                      "' --memory-profile --ads off --scene Game --level " + std::to_string(level) +
                      " --car 17 --screenshot '" + shot.string() + "' --frames " + std::to_string(frames) +
                      " > '" + (dir / "log.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd << " (log in " << (dir / "log.txt") << ")";
    if (rc != 0) return std::nullopt;
    return LoadPng(shot);
}

TEST(GameScreenshot, StuntLevelShowsSkyHudTrackAndCar) {
    // Late enough for the intro's fly-over to have settled behind the car.
    auto shot = ShootLevel(1, 600, "game_level1");
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    // Sky along the top right of the HUD's panels: tinted towards blue (a grey clear colour or a missing
    // sky is not), and not a single flat colour.
    auto sky = [](Rgb c) { return c.b > c.r + 8 && c.r + c.g + c.b > 180; };
    const int skyArea = (1280 - 780) * 40;
    EXPECT_GT(CountPixels(p, 780, 0, 1280, 40, sky), skyArea / 2);
    std::set<int> skyShades;
    for (int y = 0; y < 40; y += 2)
        for (int x = 780; x < 1280; x += 4) {
            Rgb c = test::PixelAt(p, x, y);
            if (sky(c)) skyShades.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    EXPECT_GT(skyShades.size(), 3u);

    // The lives and coins panels: dark boxes near the top left, with bright text and icons inside them.
    auto dark = [](Rgb c) { return c.r + c.g + c.b < 150; };
    auto bright = [](Rgb c) { return c.r + c.g + c.b > 500; };
    EXPECT_GT(CountPixels(p, 0, 0, 420, 90, dark), 12000);
    EXPECT_GT(CountPixels(p, 20, 13, 410, 77, bright), 300);

    auto saturated = [](Rgb c) { return Spread(c) > 70; };
    // The track: road grey (neutral, mid-dark) over a good part of the lower half.
    auto road = [](Rgb c) {
        int sum = c.r + c.g + c.b;
        return Spread(c) < 30 && sum > 150 && sum < 450;
    };
    EXPECT_GT(CountPixels(p, 0, 360, 1280, 720, road), 1280 * 360 / 10);
    // ...with its painted lines and kerbs (a plain grey below the horizon has neither).
    EXPECT_GT(CountPixels(p, 0, 360, 1280, 720, bright), 3000);
    EXPECT_GT(CountPixels(p, 0, 360, 1280, 720, saturated), 3000);

    // The car: strongly coloured pixels where the camera looks, around the middle of the picture, with
    // the track around it.
    EXPECT_GT(CountPixels(p, 540, 250, 740, 470, saturated), 1500);
    EXPECT_GT(CountPixels(p, 440, 250, 840, 470, road), 10000);

    // Not blank: dark and bright pixels and many colours.
    EXPECT_GT(CountPixels(p, 0, 0, 1280, 720, dark), 5000);
    EXPECT_GT(CountPixels(p, 0, 0, 1280, 720, bright), 5000);
}

}  // namespace
}  // namespace ht::frontend
