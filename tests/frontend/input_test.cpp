// Keys, key bindings and gamepads into the game's InputState through the real front end.

#include "FrontendTestUtil.h"
#include "frontend/Bindings.h"
#include "frontend/DemoScene.h"
#include "frontend/InputDevices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace ht::frontend {
namespace {

// Records the actions the game saw pressed (InputState::pressed is cleared at the end of each frame).
class ActionProbe : public Component {
    HT_COMPONENT(ActionProbe)
  public:
    // A multiset keeps repeats: an action seen in two frames counts twice, which is how the tests
    // notice a press reported more than once.
    std::multiset<std::string> seen;

  protected:
    void Update() override {
        for (const auto& a : world().input().pressed)
            seen.insert(a);
    }
};

using test::PushKey;

TEST(Input, KeysBecomeActionsOncePerPress) {
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<ActionProbe>();
    auto fe = Frontend::Create(world, test::TestOptions("keys"));
    ASSERT_TRUE(fe);
    PushKey(SDL_SCANCODE_R);
    PushKey(SDL_SCANCODE_ESCAPE);
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    // Two keys give three names: R gives "Reset", Escape both "Back" and "Pause". Comparing the
    // whole multiset makes an extra or repeated action fail as well.
    EXPECT_EQ(probe.seen, (std::multiset<std::string>{"Back", "Pause", "Reset"}));
}

TEST(Input, VirtualGamepadSteersAndPressesButtons) {
    World world;
    auto demo = BuildDemoScene(world);
    auto& probe = world.CreateObject("probe").AddComponent<ActionProbe>();
    auto fe = Frontend::Create(world, test::TestOptions("pad"));
    ASSERT_TRUE(fe);
    // With the controller's own axis and button counts, the SDL_CONTROLLER_* values below can
    // serve as the virtual joystick's indices. The result is a device index, negative on failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own to set the virtual axes and buttons; the front end opens
    // the pad separately.
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    fe->Frame(1 / 60.f);  // the hot-plug event opens it as a game controller

    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    // SDL applies virtual values only at its next joystick update, so nothing set above counts
    // until a frame has run. Start stays held through both frames and must still give a single
    // "Pause".
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    EXPECT_NEAR(world.input().steer, 1.f, 1e-3);
    EXPECT_NEAR(world.input().tilt, 1.f, 1e-3);
    EXPECT_NEAR(world.input().throttle, 1.f, 1e-3);
    EXPECT_EQ(probe.seen.count("Pause"), 1u);

    // Inside the dead zone the car goes straight; the car has turned right meanwhile.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -3000);
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    // -3000 is about -0.09 of full deflection. The dead zone must give exactly 0, so this check
    // has no tolerance, unlike those for full deflection.
    EXPECT_EQ(world.input().steer, 0.f);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    // The trigger was never let go, so a throttle of 0 after these frames shows that unplugging
    // the pad clears what it last reported.
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(world.input().steer, 0.f);
    EXPECT_EQ(world.input().throttle, 0.f);
}

TEST(Input, MenuMovesFromArrowsTabDpadAndStick) {
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<ActionProbe>();
    auto fe = Frontend::Create(world, test::TestOptions("menu_moves"));
    ASSERT_TRUE(fe);
    PushKey(SDL_SCANCODE_UP);
    PushKey(SDL_SCANCODE_LEFT);
    PushKey(SDL_SCANCODE_TAB);
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(probe.seen.count("Up"), 1u);
    EXPECT_EQ(probe.seen.count("Left"), 1u);
    EXPECT_EQ(probe.seen.count("Next"), 1u);
    EXPECT_EQ(probe.seen.count("Skip"), 1u) << "Tab still skips the intro in a level";
    // Shift turns Tab's direction round: the plain Tab pushed above gave "Next".
    EXPECT_EQ(InputDevices::MenuMoveOfKey(SDL_SCANCODE_TAB, KMOD_LSHIFT), "Previous");
    EXPECT_EQ(InputDevices::MenuMoveOfKey(SDL_SCANCODE_R, 0), "");

    // Drops what the keyboard gave, so the counts below come from the pad alone.
    probe.seen.clear();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    fe->Frame(1 / 60.f);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    // A frame has to run between press and release: set to 1 and back to 0 without one, the button
    // would show no change at the next update.
    fe->Frame(1 / 60.f);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(probe.seen.count("Down"), 1u);
    // A stick pushed and held is one move; back to the middle and pushed again, another.
    for (int i = 0; i < 5; ++i) {
        // 30000 is about 0.92 of full deflection. The five held frames must add one "Right" and
        // the push after the return to 0 a second, hence the count of 2 below.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
        fe->Frame(1 / 60.f);
    }
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 0);
    fe->Frame(1 / 60.f);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    EXPECT_EQ(probe.seen.count("Right"), 2u);
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    fe->Frame(1 / 60.f);
}

TEST(Input, DeadZoneRescalesTheStick) {
    struct Case {
        float in, out;
    };
    // What lies beyond the dead zone is stretched to the full range, keeping its sign: 0.575 gives
    // (0.575 - 0.15) / (1 - 0.15) = 0.5. The edge itself, -0.15, still gives 0, and 1.2 is limited
    // to 1.
    for (Case c : {Case{0.1f, 0.f}, Case{-0.15f, 0.f}, Case{0.575f, 0.5f}, Case{-1.f, -1.f}, Case{1.2f, 1.f}})
        EXPECT_NEAR(InputDevices::DeadZone(c.in, 0.15f), c.out, 1e-5) << c.in;
}

TEST(Bindings, SaveAndLoadRoundTripAndDamagedEntriesKeepDefaults) {
    auto dir = test::TempDir("bindings");
    Bindings b;
    // Emptied first, so that V ends up as the action's only key.
    b.Clear(BindAction::Camera);
    EXPECT_TRUE(b.Add(BindAction::Camera, SDL_SCANCODE_V));
    EXPECT_FALSE(b.Add(BindAction::Camera, SDL_SCANCODE_V));    // already there
    EXPECT_FALSE(b.Add(BindAction::Camera, SDL_SCANCODE_F12));  // the front end's own key
    ASSERT_TRUE(b.Save(dir / "bindings.json"));
    EXPECT_EQ(Bindings::Load(dir / "bindings.json"), b);

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir / "damaged.json")
        << R"({"Reset": ["T", "NoSuchKey", "F1"], "Camera": 5, "Unknown": ["X"]})";
    Bindings d = Bindings::Load(dir / "damaged.json");
    // Damage is handled entry by entry: of Reset's list only "T" survives, Camera's number in
    // place of a list leaves its default keys, and Throttle, which the file does not mention,
    // keeps its own.
    EXPECT_EQ(d.Keys(BindAction::Reset), std::vector<SDL_Scancode>{SDL_SCANCODE_T});
    EXPECT_EQ(d.Keys(BindAction::Camera), Bindings::Defaults().Keys(BindAction::Camera));
    EXPECT_EQ(d.Keys(BindAction::Throttle), Bindings::Defaults().Keys(BindAction::Throttle));
    std::ofstream(dir / "garbage.json") << "{ not json";
    // A file that does not parse and one that does not exist both end in the complete defaults.
    EXPECT_EQ(Bindings::Load(dir / "garbage.json"), Bindings::Defaults());
    EXPECT_EQ(Bindings::Load(dir / "missing.json"), Bindings::Defaults());
}

TEST(Bindings, ReboundKeyDrivesTheActionInTheGame) {
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<ActionProbe>();
    FrontendOptions opts = test::TestOptions("rebind");
    Bindings b;
    b.Clear(BindAction::Reset);
    b.Add(BindAction::Reset, SDL_SCANCODE_K);
    // Saved before Create, so the front end finds the file in the config folder it is given.
    ASSERT_TRUE(b.Save(opts.configDir / "bindings.json"));
    auto fe = Frontend::Create(world, opts);
    ASSERT_TRUE(fe);
    PushKey(SDL_SCANCODE_R);
    PushKey(SDL_SCANCODE_K);
    fe->Frame(1 / 60.f);
    fe->Frame(1 / 60.f);
    // Both keys were pushed, so one "Reset" means that K works and R no longer does; if R still
    // counted, the name would be there twice.
    EXPECT_EQ(probe.seen, (std::multiset<std::string>{"Reset"}));
}

}  // namespace
}  // namespace ht::frontend
