// The race's small parts: standings along the course, the floating label, the see-through opponent, and the
// best time kept per level.

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/vehicle/AIDriver.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/race/RaceCars.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/race/RaceStandings.h"
#include "game/modes/race/RaceTrackObjects.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using ht::GameObject;
using ht::Vec3;

// Sets up small scenes by hand, then reads back what the race's helper components made of them.
// The standings need no frames: positions are set, Update sorts, and PlayerPosition and Table
// report. The label and the opponent follower work inside World::Frame, so those tests place their
// objects first and look after stepping. The best-time test runs a whole headless Game, racing
// level 2 three times on one profile, so the order of its runs matters.
TEST(RaceStandings, OrdersFinishersByCrossingThenTheRestByProgress) {
    ht::World w;
    std::vector<Vec3> line;
    // The points lie 5 apart, straight along z, so a car's progress comes out about equal to its z
    // and the expected order can be read from the positions.
    for (int z = 0; z <= 1000; z += 5)
        line.push_back({0, 0, static_cast<float>(z)});
    RaceStandings s;
    s.SetLine(line);
    GameObject& me = w.CreateObject("Me");
    GameObject& a = w.CreateObject("A");
    GameObject& b = w.CreateObject("B");
    s.Add(&me, "YOU", true);
    s.Add(&a, "CPU 1", false);
    s.Add(&b, "CPU 2", false);
    auto at = [](GameObject& o, float z, float x = 0) { o.transform().SetPosition({x, 0.5f, z}); };
    at(me, 100, 3), at(a, 40), at(b, 250, -2);
    s.Update();
    EXPECT_EQ(s.PlayerPosition(), 2);
    // Put back far behind (a respawn): found again wherever it is.
    at(b, 20);
    s.Update();
    EXPECT_EQ(s.PlayerPosition(), 1);
    EXPECT_NEAR(s.PlayerEntry()->progress, 100, 1);
    // The last car to cross can still finish ahead of one that leads on the road but has not crossed.
    s.Finished(&a, 61.995);
    s.Finished(&a, 70);  // only the first crossing counts
    at(me, 900);
    // A has crossed, so it ranks first although it stands at 40 and the player at 900; B, put back
    // to 20, is last.
    s.Update();
    EXPECT_EQ(s.PlayerPosition(), 2);
    // 61.995 s rounds up to 62.00 and the carry must reach the seconds, giving 1:02.00; had the
    // second crossing counted, the row would read 1:10.00.
    EXPECT_EQ(s.Table(), "1. CPU 1  1:02.00\n2. YOU  --\n3. CPU 2  --");
    EXPECT_EQ(RaceStandings::FormatTime(125.344), "2:05.34");
}

TEST(FollowTarget, FloatsOverItsCarFacesTheCameraAndGoesWithIt) {
    ht::World w;
    GameObject& car = w.CreateObject("Car");
    GameObject& cam = w.CreateObject("Camera");
    cam.transform().SetPosition({0, 5, -20});
    GameObject& label = w.CreateObject("Label");
    auto& f = label.AddComponent<FollowTarget>();
    f.target = &car.transform();
    f.lookat = &cam.transform();
    // The offset is subtracted: (10, 0, 30) minus (0, -2, 0) puts the label at (10, 2, 30), so a
    // negative y lifts it above the car.
    f.distance = {0, -2, 0};
    car.transform().SetPosition({10, 0, 30});
    w.Frame(1.f / 60);
    EXPECT_NEAR(glm::length(label.transform().position() - Vec3(10, 2, 30)), 0, 1e-3f);
    Vec3 toCam = glm::normalize(cam.transform().position() - label.transform().position());
    EXPECT_GT(glm::dot(label.transform().forward(), toCam), 0.99f);
    w.Destroy(car);
    w.Frame(1.f / 60);
    w.Frame(1.f / 60);
    EXPECT_EQ(w.Find("Label"), nullptr) << "a label whose car is gone removes itself";
}

TEST(OpponentFollow, FollowsTheFirstComputerCarAndMakesItSeeThroughWhileThePlayerIsClose) {
    ht::World w;
    ht::physics::Install(w);
    GameObject& opponent = w.CreateObject("opponent Car0");
    opponent.AddComponent<ht::AIDriver>();
    // The test and the car's AiData share this one material, so a shader or alpha set through the
    // car can be read through paint.
    auto paint = std::make_shared<ht::Material>(OpponentFollow::kSolid);
    opponent.AddComponent<AiData>().carMaterials = {paint};
    opponent.transform().SetPosition({5, 1, 50});
    GameObject& see = w.CreateObject("OpponentFollow");
    auto& follow = see.AddComponent<OpponentFollow>();
    GameObject& player = w.CreateObject("Player");
    player.tag = "Player";
    w.Frame(1.f / 60);
    EXPECT_EQ(follow.target, nullptr) << "it looks for its car after 3 s";
    // With the frame above this makes 201 frames, or 3.35 s, just past the 3 s wait.
    for (int i = 0; i < 200; ++i)
        w.Frame(1.f / 60);
    ASSERT_EQ(follow.target, &opponent.transform());
    EXPECT_NEAR(glm::length(see.transform().position() - Vec3(5, 1, 50)), 0, 1e-3f);
    w.DispatchTrigger(see, player, ht::ContactPhase::Enter);
    EXPECT_EQ(paint->shader, OpponentFollow::kSeeThrough);
    EXPECT_LT(paint->color().a, 1);
    w.DispatchTrigger(see, player, ht::ContactPhase::Exit);
    EXPECT_EQ(paint->shader, OpponentFollow::kSolid);
    EXPECT_EQ(paint->color().a, 1);
}

// The level's best time: kept in the profile, "NEW BEST" when beaten, the old one shown otherwise.
TEST(RaceBestTime, IsKeptPerLevelAndOnlyEverImproves) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Game g(std::move(o));
    auto& w = g.world();
    auto race = [&](double seconds) {
        w.prefs().SetInt("CurrentLevel", 2);
        EXPECT_TRUE(g.Start("SecondMode"));
        GameManager::instance->currentMode = Mode::Racing;
        RaceModeIGM* m = nullptr;
        // Gives up after 1800 frames, which is 30 s of game time, so a race clock that stands
        // still cannot hang the test.
        for (int i = 0; i < 60 * 30; ++i) {
            w.Frame(1.f / 60);
            m = RaceModeIGM::instance;
            if (m && m->RaceTime() >= seconds) break;
        }
        m->CheckPosition(0, 0, m->Player);
        return m->BestTimeText->text;
    };
    std::string first = race(2);
    // Searching from index 0 makes rfind a prefix test; the hundredths stay open because the loop
    // stops on the first frame at or past the asked time.
    EXPECT_EQ(first.rfind("NEW BEST 0:02.", 0), 0u) << first;
    int kept = w.prefs().GetInt("RaceBestTime2", 0);
    // The profile holds whole hundredths: 2 s is 200, and one frame of overshoot adds less than 2.
    EXPECT_NEAR(kept, 200, 3);
    EXPECT_EQ(race(3), "BEST " + RaceStandings::FormatTime(kept / 100.0));
    EXPECT_EQ(w.prefs().GetInt("RaceBestTime2", 0), kept);
    EXPECT_EQ(race(1).rfind("NEW BEST 0:01.", 0), 0u);
    EXPECT_LT(w.prefs().GetInt("RaceBestTime2", 0), kept);
    EXPECT_EQ(w.prefs().GetInt("RaceBestTime3", 0), 0) << "other levels keep their own";
}

}  // namespace
}  // namespace game
