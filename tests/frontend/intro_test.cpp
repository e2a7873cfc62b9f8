// The intro of every mode's level through the real front end: the camera flies before Skip, and after Skip
// (by Enter) it sits behind the car at the follow distance, looking at it, with the clock running. The derby
// waits on its start popup instead: the camera circles the arena until START is pressed, and sits behind
// the car once the countdown is over. A mode joins the table with one line naming its scene and its
// controller.

#include "GameRun.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/stunt/IngameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ht::frontend {
namespace {

// What the test reads of a level's controller.
struct IntroView {
    FollowCamera* camera = nullptr;
    GameObject* car = nullptr;
    const bool* clockRunning = nullptr;
};

template <typename Controller>
IntroView ViewOf() {
    Controller* m = Controller::instance;
    if (!m) return {};
    return {m->drivingCamera, m->Player, &m->useTimer};
}

// The derby's clock runs from the end of its countdown.
IntroView DerbyView() {
    game::DerbyModeIGM* m = game::DerbyModeIGM::instance;
    if (!m) return {};
    return {m->drivingCamera, m->Player, &m->startGame};
}

struct ModeIntro {
    const char* scene;
    int level;
    std::function<IntroView()> view;
    // What shows while the camera flies, and the button that ends it (none: Enter skips).
    const char* waiting = "SkipButton";
    const char* start = nullptr;
    int settleFrames = 2;  // from the press until the player drives
};

const ModeIntro kModes[] = {
    {"Game", 1, ViewOf<game::IngameManager>},
    {"Game", 8, ViewOf<game::IngameManager>},
    {"SecondMode", 1, ViewOf<game::RaceModeIGM>},
    {"SecondMode", 5, ViewOf<game::RaceModeIGM>},                              // on the ground
    {"DerbyMode", 1, DerbyView, "startingPopup", "StartButton", 60 * 5 + 10},  // a bowl; the countdown
    {"DerbyMode", 5, DerbyView, "startingPopup", "StartButton", 60 * 5 + 10},  // a platform in the sky
};

TEST(Intro, CameraFliesUntilSkipThenSitsBehindTheCarInEveryMode) {
    for (const ModeIntro& mode : kModes) {
        SCOPED_TRACE(std::string(mode.scene) + " level " + std::to_string(mode.level));
        test::Launch launch;
        launch.scene = mode.scene;
        launch.level = mode.level;
        test::GameRun run = test::StartGame("intro", launch);
        ASSERT_TRUE(run.RunUntil([&] {
            IntroView v = mode.view();
            return v.camera && v.car && run.Shown(mode.waiting);
        }));
        IntroView v = mode.view();
        Transform& cam = v.camera->transform();
        run.Frames(20);
        Vec3 a = cam.position();
        run.Frames(10);
        Vec3 b = cam.position();
        EXPECT_GT(glm::length(b - a), 1.f) << "the intro camera stands still";
        EXPECT_TRUE(run.Shown(mode.waiting));
        EXPECT_FALSE(*v.clockRunning);

        if (mode.start) {
            GameObject* button = run.Find(mode.start);
            ASSERT_TRUE(button && button->activeInHierarchy()) << mode.start;
            auto rect = run.fe->WindowRectOf(*button);
            ASSERT_TRUE(rect);
            test::Click(rect->center());
        } else {
            test::PushKey(SDL_SCANCODE_RETURN);
        }
        run.Frames(mode.settleFrames);
        EXPECT_FALSE(run.Shown(mode.waiting));
        EXPECT_TRUE(*v.clockRunning);
        EXPECT_TRUE(v.camera->following);
        const Transform& car = v.car->transform();
        Vec3 toCar = car.position() - cam.position();
        EXPECT_GT(glm::dot(glm::normalize(Vec3(toCar.x, 0, toCar.z)), car.forward()), 0.9f)
            << "not behind the car";
        EXPECT_NEAR(glm::length(Vec3(toCar.x, 0, toCar.z)), v.camera->distance, 1.f);
        EXPECT_GT(glm::dot(cam.forward(), glm::normalize(toCar)), 0.9f) << "not looking at the car";
    }
}

}  // namespace
}  // namespace ht::frontend
