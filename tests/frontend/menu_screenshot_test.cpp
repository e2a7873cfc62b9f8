// The game's main menu drawn through the front end on SDL's offscreen driver: the main panel with the car on
// its stand, a level grid with its states, and the garage with the car, its bars and its price. Each picture
// is checked where the car and the buttons must be, so a missing car or grid fails, not only a blank frame;
// the garage's turntable must mirror the car.

#include "FrontendTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ht::frontend {
namespace {

using test::CountPixels;
using test::PixelAt;
using test::Rgb;

using test::LoadPng;

// The menu on one of its screens with car 17 (red) on the stand.
std::optional<Pixels> ShootMenu(const std::string& screen, const std::string& name) {
    auto dir = test::TempDir(name);
    auto shot = dir / "shot.png";
    std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME='" +
                      (dir / "config").string() + "' '" + HT_GAME_BINARY +
                      "' --memory-profile --ads off --scene MainMenu --car 17" + " --menu " + screen +
                      " --screenshot '" + shot.string() + "' --frames 120 > '" + (dir / "log.txt").string() +
                      "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd << " (log in " << (dir / "log.txt") << ")";
    if (rc != 0) return std::nullopt;
    return LoadPng(shot);
}

bool CarRed(Rgb c) {
    return c.r > 150 && c.g < 80 && c.b < 80;
}

TEST(MenuScreenshot, MainPanelAndTheCarOnItsStand) {
    auto shot = ShootMenu("Main", "menu_main");
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    ASSERT_EQ(p.width, 1280);
    // The PLAY button, green, on the dark panel at the left.
    EXPECT_GT(CountPixels(p, 80, 270, 380, 330, [](Rgb c) { return c.g > c.r + 60 && c.g > 100; }), 8000);
    EXPECT_GT(CountPixels(p, 0, 560, 460, 720, [](Rgb c) { return c.r + c.g + c.b < 180; }), 40000);
    // The car: its red body right of the panel, where the stand is.
    EXPECT_GT(CountPixels(p, 460, 200, 1280, 600, CarRed), 5000);
    // Sky above the floor.
    EXPECT_GT(CountPixels(p, 460, 90, 1280, 150, [](Rgb c) { return c.b > c.r + 30; }), 20000);
}

TEST(MenuScreenshot, StuntGridShowsEveryLevelInItsState) {
    auto shot = ShootMenu("Stunts", "menu_grid");
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    // Fifteen buttons, five to a row: level 1 open (bright blue), level 2 the one a video opens (orange),
    // the others locked (dimmed blue with a padlock in the corner).
    for (int i = 0; i < 15; ++i) {
        int x = 335 + (i % 5) * 150 - 40, y = 235 + (i / 5) * 120 + 30;
        Rgb c = PixelAt(p, x, y);
        SCOPED_TRACE("level " + std::to_string(i + 1));
        if (i == 1) {
            EXPECT_TRUE(c.r > 200 && c.g > 120 && c.b < 90) << c.r << "," << c.g << "," << c.b;
        } else if (i == 0) {
            EXPECT_TRUE(c.b > 200 && c.b > c.r + 120) << c.r << "," << c.g << "," << c.b;
        } else {
            EXPECT_TRUE(c.b > c.r + 40 && c.b < 170) << c.r << "," << c.g << "," << c.b;
            // The padlock: light grey in the top right corner of the button.
            int lx = 335 + (i % 5) * 150 + 38, ly = 235 + (i / 5) * 120 - 10;
            EXPECT_GT(CountPixels(p, lx - 14, ly - 12, lx + 14, ly + 12, [](Rgb k) { return k.r > 120; }),
                      120);
        }
    }
}

TEST(MenuScreenshot, GarageShowsTheCarItsBarsAndItsPrice) {
    auto shot = ShootMenu("Garage", "menu_garage");
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    EXPECT_GT(CountPixels(p, 600, 280, 1120, 520, CarRed), 8000);
    // The three bars, orange, filled part of the way (car 17: 0.6, 0.625, 0.85 of 380 units).
    auto orange = [](Rgb c) { return c.r > 200 && c.g > 120 && c.g < 200 && c.b < 80; };
    for (int y : {295, 350, 405}) {
        int filled = CountPixels(p, 60, y - 4, 440, y + 4, orange) / 8;
        EXPECT_GT(filled, 200) << "bar at " << y;
        EXPECT_LT(filled, 360) << "bar at " << y;
    }
    // Not owned: the green buy button with its price, the video unlock below it.
    EXPECT_GT(CountPixels(p, 890, 180, 1210, 260, [](Rgb c) { return c.g > c.r + 60; }), 8000);
    EXPECT_GT(CountPixels(p, 890, 290, 1210, 370, orange), 8000);
}

bool Gold(Rgb c) {
    return c.r > 200 && c.g > 160 && c.b < 100;
}

TEST(MenuScreenshot, HubPopupsOverTheMenu) {
    // The daily missions: four rows, each with its gold coin beside the reward.
    auto missions = ShootMenu("Missions", "menu_missions");
    ASSERT_TRUE(missions);
    for (int row = 0; row < 4; ++row) {
        int y = 210 + row * 105;
        SCOPED_TRACE("mission row " + std::to_string(row));
        EXPECT_GT(CountPixels(*missions, 660, y - 20, 700, y + 20, Gold), 600);
    }
    // The login calendar on its first day: day 1 has the gold rim of today, day 2 none.
    auto login = ShootMenu("Login", "menu_login");
    ASSERT_TRUE(login);
    EXPECT_GT(CountPixels(*login, 150, 178, 385, 192, Gold), 600);
    EXPECT_LT(CountPixels(*login, 400, 178, 635, 192, Gold), 50);
}

TEST(MenuScreenshot, GarageTurntableMirrorsTheCar) {
    auto shot = ShootMenu("Garage", "menu_garage_mirror");
    ASSERT_TRUE(shot);
    const Pixels& p = *shot;
    // On the turntable below the car: its red body upside down, blended into the polished surface, and
    // the sky beside it. Without the reflection the turntable there is a plain blue-grey (its blue above its
    // red everywhere, in light and in shadow).
    auto reflectedRed = [](Rgb c) { return c.r > c.b + 5 && c.r > c.g + 10; };
    const int red = CountPixels(p, 620, 505, 1060, 580, reflectedRed);
    EXPECT_GT(red, 4000) << "reflected car pixels";
    const int sky = CountPixels(p, 460, 430, 640, 560, [](Rgb c) { return c.b > c.r + 40 && c.b > 150; });
    EXPECT_GT(sky, 1500) << "reflected sky pixels";
}

}  // namespace
}  // namespace ht::frontend
