// A stunt level through the real front end, as a player meets it: the pad and the first throttle skip the
// intro, the on-screen controls follow the device in use, and the tutorial shows one page at a time. The
// intro's flight of every mode is in intro_test.cpp, the layout at every window size in layout_test.cpp.

#include "FrontendTestUtil.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/Widgets.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/Game.h"
#include "game/modes/stunt/IngameManager.h"

#include <gtest/gtest.h>

#include <string>

namespace ht::frontend {
namespace {

struct Level {
    std::unique_ptr<game::Game> game;
    std::unique_ptr<Frontend> fe;
    World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fe->Frame(1 / 60.f);
    }
    GameObject* Find(const std::string& name) { return world().Find(name); }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
};

// Stunt level 1 with the banner shown (the instant adverts), past the splash and into the intro.
Level StartLevel(const std::string& name, int width, int height, bool tutorialSeen = true) {
    Level l;
    game::LaunchOptions o;
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    if (tutorialSeen) prefs->SetInt("tutoshow", 1);
    o.prefs = prefs;
    o.adsMode = "instant";
    l.game = std::make_unique<game::Game>(std::move(o));
    EXPECT_TRUE(l.game->StartDirect("Game", 1, 17));
    FrontendOptions fo = test::TestOptions(name);
    fo.width = width;
    fo.height = height;
    l.fe = Frontend::Create(l.world(), fo);
    EXPECT_TRUE(l.fe);
    auto ready = [&l] {
        auto* m = game::IngameManager::instance;
        return m && m->Player && l.Shown("SkipButton") && l.Shown("AdBanner");
    };
    for (int i = 0; i < 600 && !ready(); ++i)
        l.Frames(1);
    EXPECT_TRUE(ready());
    return l;
}

using test::PushKey;

void Click(Vec2 at) {
    test::PushMouse(SDL_MOUSEMOTION, at);
    test::PushMouse(SDL_MOUSEBUTTONDOWN, at);
    test::PushMouse(SDL_MOUSEBUTTONUP, at);
}

TEST(StuntScreen, ThrottleSteeringAndPadButtonSkipTheIntroLikeItsButton) {
    struct Case {
        const char* what;
        int axis = -1, button = -1;
    };
    for (Case c : {Case{"throttle", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
                   Case{"steering", SDL_CONTROLLER_AXIS_LEFTX}, Case{"A", -1, SDL_CONTROLLER_BUTTON_A}}) {
        SCOPED_TRACE(c.what);
        Level l = StartLevel("intro_pad", 1280, 720);
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr);
        l.Frames(3);  // the hot-plug event opens it as a game controller
        EXPECT_TRUE(l.Shown("SkipButton")) << "a resting pad skipped the intro";
        if (c.axis >= 0) SDL_JoystickSetVirtualAxis(joy, c.axis, 32767);
        if (c.button >= 0) SDL_JoystickSetVirtualButton(joy, c.button, 1);
        l.Frames(3);
        EXPECT_FALSE(l.Shown("SkipButton"));
        auto* manager = game::IngameManager::instance;
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->useTimer);
        EXPECT_TRUE(manager->drivingCamera->following);
        EXPECT_FALSE(l.Shown("GasPedal")) << "the pad is in use: no on-screen pedals";
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        l.Frames(1);
    }
}

TEST(StuntScreen, OnScreenControlsFollowTheDeviceInUse) {
    Level l = StartLevel("device", 1280, 720);
    PushKey(SDL_SCANCODE_RETURN);  // skips the intro from the keyboard
    l.Frames(2);
    ASSERT_TRUE(l.Shown("DrivingControls"));
    EXPECT_FALSE(l.Shown("GasPedal"));
    EXPECT_FALSE(l.Shown("BrakePedal"));
    EXPECT_FALSE(l.Shown("SteerButtons"));

    Click({640, 330});  // the middle of the road: nothing to press there
    l.Frames(2);
    EXPECT_TRUE(l.Shown("GasPedal"));
    EXPECT_TRUE(l.Shown("BrakePedal"));
    EXPECT_TRUE(l.Shown("SteerButtons"));
    auto gas = l.fe->WindowRectOf(*l.Find("GasPedal"));
    ASSERT_TRUE(gas);
    EXPECT_GT(gas->size().x, 50.f);

    PushKey(SDL_SCANCODE_C);
    l.Frames(2);
    EXPECT_FALSE(l.Shown("GasPedal"));
}

TEST(StuntScreen, TutorialShowsOnePageAtATimeInTheWordsOfTheDevice) {
    Level l = StartLevel("tutorial", 1280, 720, false);
    PushKey(SDL_SCANCODE_TAB);  // skips the intro from the keyboard
    l.Frames(2);
    ASSERT_TRUE(l.Shown("tutoObjects"));
    // Before its first page nothing of it shows: no empty box, no pictures over each other.
    EXPECT_FALSE(l.Shown("TutorialPanel"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(l.Shown("Page " + std::to_string(i)));
    l.Frames(100);
    ASSERT_TRUE(l.Shown("TutorialNext"));
    auto* text = l.Find("textField")->GetComponent<Text>();
    // Which device the game last saw (0 none, 1 keyboard, 2 mouse, 3 touch, 4 pad), should the words be off.
    auto device = [&] {
        return " (device " + std::to_string(static_cast<int>(l.world().input().lastDevice)) + ")";
    };
    EXPECT_NE(text->text.find("UP or W"), std::string::npos) << text->text << device();
    auto shownPages = [&] {
        std::string pages;
        for (int i = 0; i < 4; ++i)
            if (l.Shown("Page " + std::to_string(i))) pages += std::to_string(i);
        return pages;
    };
    EXPECT_EQ(shownPages(), "0");
    PushKey(SDL_SCANCODE_RETURN);
    l.Frames(2);
    EXPECT_EQ(shownPages(), "1");
    EXPECT_NE(text->text.find("LEFT and RIGHT"), std::string::npos) << text->text << device();
    // A click turns the words to the on-screen controls, on the page that is open.
    Click({640, 600});
    l.Frames(2);
    EXPECT_NE(text->text.find("the arrows, the wheel"), std::string::npos) << text->text << device();
    EXPECT_EQ(l.Find("Page 1")->GetComponent<Text>()->text, "<   STEER   >");
}

}  // namespace
}  // namespace ht::frontend
