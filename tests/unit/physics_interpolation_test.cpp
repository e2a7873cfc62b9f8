// Bodies drawn between fixed steps (Rigidbody::interpolate): what game code sees at step time and between
// frames, teleports and kinematic moves, bodies nested under a drawn body.

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ht {
namespace {

// Writes down, at every fixed step, where the watched objects are, and every event its object receives.
class StepRecorder : public Component {
    HT_COMPONENT(StepRecorder)
  public:
    std::vector<GameObject*> watched;
    std::vector<Vec3> seen;
    std::vector<std::string> events;

    void FixedUpdate() override {
        for (GameObject* o : watched)
            seen.push_back(o->transform().position());
    }
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(GameObject& o) override { events.push_back("tenter " + o.name); }
    void OnTriggerExit(GameObject& o) override { events.push_back("texit " + o.name); }

  private:
    void Note(const char* what, const Collision& c) {
        Vec3 p = c.contacts.empty() ? Vec3(0.f) : c.contacts.front().point;
        events.push_back(std::string(what) + " " + c.other->name + " " + std::to_string(p.x) + " " +
                         std::to_string(p.y) + " " + std::to_string(p.z));
    }
};

struct Scene {
    World world;
    PhysicsWorld& physics = physics::Install(world);

    GameObject& Box(const std::string& name, Vec3 pos, bool interpolate, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.transform().localPosition = pos;
        o.AddComponent<BoxCollider>().size = Vec3(1.f);
        o.AddComponent<Rigidbody>().interpolate = interpolate;
        return o;
    }
    GameObject& Static(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        GameObject& o = world.CreateObject(name);
        o.transform().localPosition = pos;
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
};

struct Observed {
    std::vector<Vec3> atSteps;         // positions FixedUpdate read
    std::vector<std::string> events;   // contacts (with their first point) and triggers
    std::vector<Vec3> simulatedAfter;  // Rigidbody::position() after each frame
    std::vector<Vec3> transformAfter;  // transform().position() after each frame
    int framesShowingABlend = 0;
};

// A box falling onto the ground and sliding, a box shot through a trigger gate, a box carrying a trigger
// that sweeps over a resting box; drawn at `fps` for three seconds.
Observed BusyScene(bool interpolate, float fps) {
    Scene s;
    s.Static("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
    s.Static("Gate", Vec3(0, 1, 10), Vec3(4, 4, 0.5f), true);
    GameObject& faller = s.Box("Faller", Vec3(0, 4, 0), interpolate);
    faller.GetComponent<Rigidbody>()->velocity = Vec3(3, 0, 0);
    GameObject& shot = s.Box("Shot", Vec3(0, 1.5f, 0), interpolate);
    auto& shotRb = *shot.GetComponent<Rigidbody>();
    shotRb.useGravity = false;
    shotRb.velocity = Vec3(0, 0, 9);
    GameObject& sweeper = s.Box("Sweeper", Vec3(-8, 3, -5), interpolate);
    sweeper.GetComponent<Rigidbody>()->useGravity = false;
    sweeper.GetComponent<Rigidbody>()->velocity = Vec3(6, 0, 0);
    GameObject& scoop = s.world.CreateObject("Scoop", &sweeper.transform());
    scoop.transform().localPosition = Vec3(0, -2, 0);
    auto& scoopCol = scoop.AddComponent<BoxCollider>();
    scoopCol.size = Vec3(1, 1, 1);
    scoopCol.isTrigger = true;
    s.Box("Resting", Vec3(0, 0.5f, -5), interpolate);

    auto& rec = s.world.CreateObject("Recorder").AddComponent<StepRecorder>();
    rec.watched = {&faller, &shot, &sweeper};
    for (GameObject* o : {&faller, &shot, &sweeper})
        o->AddComponent<StepRecorder>();
    Observed out;
    for (int f = 0; f < static_cast<int>(3 * fps); ++f) {
        s.world.Frame(1 / fps);
        for (GameObject* o : {&faller, &shot, &sweeper}) {
            Vec3 drawn = o->transform().position();
            Vec3 simulated = o->GetComponent<Rigidbody>()->position();
            out.simulatedAfter.push_back(simulated);
            out.transformAfter.push_back(drawn);
            if (drawn != simulated) ++out.framesShowingABlend;
        }
    }
    out.atSteps = rec.seen;
    for (GameObject* o : {&faller, &shot, &sweeper})
        for (auto& e : o->GetComponent<StepRecorder>()->events)
            out.events.push_back(o->name + ": " + e);
    return out;
}

TEST(PhysicsInterpolation, StepTimeReadsEventsAndSimulatedPosesAreThoseOfARunWithout) {
    for (float fps : {60.f, 144.f, 35.f}) {
        Observed drawn = BusyScene(true, fps);
        Observed plain = BusyScene(false, fps);
        ASSERT_FALSE(plain.events.empty());
        EXPECT_EQ(drawn.atSteps, plain.atSteps) << fps << " fps";
        EXPECT_EQ(drawn.events, plain.events) << fps << " fps";
        EXPECT_EQ(drawn.simulatedAfter, plain.transformAfter) << fps << " fps";
        EXPECT_EQ(plain.simulatedAfter, plain.transformAfter) << "without interpolation they are one";
        EXPECT_GT(drawn.framesShowingABlend, 0) << "between frames the transform shows the drawn pose";
        EXPECT_EQ(plain.framesShowingABlend, 0);
    }
}

TEST(PhysicsInterpolation, TeleportsAndGameCodeMovesShowAtTheNewPlaceWithNoBlendFromTheOld) {
    // Every phase of 60 fps frames against 50 Hz steps: the move lands in frames with and without a step.
    for (int phase = 0; phase < 6; ++phase) {
        for (int how = 0; how < 3; ++how) {
            Scene s;
            GameObject& box = s.Box("Box", Vec3(0, 0, 0), true);
            auto& rb = *box.GetComponent<Rigidbody>();
            rb.useGravity = false;
            rb.velocity = Vec3(10, 0, 0);
            for (int f = 0; f < 30 + phase; ++f)
                s.world.Frame(1 / 60.f);
            const Vec3 target(0, 0, 50);
            if (how == 0) {
                rb.Teleport(target, Quat(1, 0, 0, 0));
            } else if (how == 1) {
                box.transform().SetPosition(target);
            } else {
                rb.MovePosition(target);
            }
            EXPECT_EQ(rb.position(), target) << "the simulated pose is the new place at once";
            float elapsed = 0;
            for (int f = 0; f < 4; ++f) {
                s.world.Frame(1 / 60.f);
                elapsed += 1 / 60.f;
                Vec3 p = box.transform().position();
                // At or ahead of the new place along the motion, never on the way from the old one.
                EXPECT_GE(p.x, 0) << "phase " << phase << " how " << how << " frame " << f;
                EXPECT_LE(p.x, 10 * elapsed + 1e-4f) << "phase " << phase << " how " << how << " frame " << f;
                EXPECT_FLOAT_EQ(p.z, 50) << "phase " << phase << " how " << how << " frame " << f;
            }
        }
        // A respawn (stopped and put back): exactly at the new place on the next frame.
        Scene s;
        GameObject& box = s.Box("Box", Vec3(0, 0, 0), true);
        auto& rb = *box.GetComponent<Rigidbody>();
        rb.useGravity = false;
        rb.velocity = Vec3(10, 0, 0);
        for (int f = 0; f < 30 + phase; ++f)
            s.world.Frame(1 / 60.f);
        rb.velocity = Vec3(0.f);
        rb.Teleport(Vec3(3, 0, 50), Quat(1, 0, 0, 0));
        s.world.Frame(1 / 60.f);
        EXPECT_EQ(box.transform().position(), Vec3(3, 0, 50)) << "phase " << phase;
    }
}

// Moves its object every frame in Update, as game code drives a lift or a platform.
class Lift : public Component {
    HT_COMPONENT(Lift)
  public:
    Vec3 placed{0.f};
    void Update() override {
        placed = transform().localPosition + Vec3(0, 0, 4 * world().time().deltaTime);
        transform().localPosition = placed;
    }
};

TEST(PhysicsInterpolation, KinematicBodyStaysExactlyWhereGameCodePutsIt) {
    Scene s;
    GameObject& lift = s.Box("Lift", Vec3(0, 0, 0), true);
    lift.GetComponent<Rigidbody>()->isKinematic = true;
    auto& mover = lift.AddComponent<Lift>();
    for (int f = 0; f < 90; ++f) {
        s.world.Frame(1 / 60.f);
        ASSERT_EQ(lift.transform().localPosition, mover.placed) << "frame " << f;
    }
    EXPECT_NEAR(lift.transform().position().z, 6, 1e-3f);
}

TEST(PhysicsInterpolation, BodyUnderADrawnParentIsDrawnAtItsOwnPose) {
    // A loose part with its own body under a moving, interpolated parent (a wheel come off a wreck): the
    // parent's blend must not carry it along.
    for (bool childInterpolates : {false, true}) {
        Scene s;
        GameObject& parent = s.Box("Parent", Vec3(0, 5, 0), true);
        auto& prb = *parent.GetComponent<Rigidbody>();
        prb.useGravity = false;
        prb.velocity = Vec3(0, 0, 15);
        GameObject& part = s.Box("Part", Vec3(6, 0, 0), childInterpolates, &parent.transform());
        part.GetComponent<Rigidbody>()->useGravity = false;
        float worst = 0;
        for (int f = 0; f < 60; ++f) {
            s.world.Frame(1 / 60.f);
            worst = std::max(worst, glm::length(part.transform().position() - Vec3(6, 5, 0)));
        }
        EXPECT_LT(worst, 1e-4f) << "child interpolates: " << childInterpolates;
        EXPECT_GT(parent.transform().position().z, 10) << "the parent did move";
    }
}

TEST(PhysicsInterpolation, DisablingOrSwitchingOffLeavesTheBodyAtItsSimulatedPose) {
    Scene s;
    GameObject& a = s.Box("A", Vec3(0, 0, 0), true);
    GameObject& b = s.Box("B", Vec3(5, 0, 0), true);
    for (GameObject* o : {&a, &b}) {
        o->GetComponent<Rigidbody>()->useGravity = false;
        o->GetComponent<Rigidbody>()->velocity = Vec3(0, 0, 10);
    }
    // Find a frame that ends between steps, so both are drawn at a blend.
    for (int f = 0; f < 60 && a.transform().position() == a.GetComponent<Rigidbody>()->position(); ++f)
        s.world.Frame(1 / 60.f);
    ASSERT_NE(a.transform().position(), a.GetComponent<Rigidbody>()->position());
    Vec3 simA = a.GetComponent<Rigidbody>()->position();
    Vec3 simB = b.GetComponent<Rigidbody>()->position();
    a.GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(a.transform().position(), simA);
    b.GetComponent<Rigidbody>()->interpolate = false;
    s.world.Frame(1 / 60.f);
    // Off between frames: drawn at the simulated pose from then on (one step of 10 m/s at most further on).
    EXPECT_EQ(b.transform().position(), b.GetComponent<Rigidbody>()->position());
    EXPECT_LE(b.transform().position().z - simB.z, 10 * 0.02f + 1e-4f);
}

}  // namespace
}  // namespace ht
