// Rigid bodies, colliders, contacts, triggers, layers and ray queries on small scenes stepped by hand.

#include "engine/physics/Physics.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ht {
namespace {

constexpr float kStep = 0.02f;

// Writes down every contact and trigger callback its object receives.
class EventLog : public Component {
    HT_COMPONENT(EventLog)
  public:
    struct Entry {
        std::string what;
        std::string other;
        float speed = 0;
        int points = 0;
        Vec3 normal{0.f};
    };
    std::vector<Entry> entries;

    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(GameObject& o) override { entries.push_back({"tenter", o.name}); }
    void OnTriggerStay(GameObject& o) override { entries.push_back({"tstay", o.name}); }
    void OnTriggerExit(GameObject& o) override { entries.push_back({"texit", o.name}); }

    int Count(const std::string& what, const std::string& other = {}) const {
        int n = 0;
        for (auto& e : entries)
            n += e.what == what && (other.empty() || e.other == other);
        return n;
    }
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

  private:
    void Add(const char* what, const Collision& c) {
        entries.push_back({what, c.other->name, glm::length(c.relativeVelocity),
                           static_cast<int>(c.contacts.size()),
                           c.contacts.empty() ? Vec3(0.f) : c.contacts.front().normal});
    }
};

class PhysicsScene : public ::testing::Test {
  protected:
    World world;
    PhysicsWorld& physics = physics::Install(world);

    GameObject& Ground(float y = 0) {
        GameObject& g = world.CreateObject("Ground");
        g.transform().localPosition = Vec3(0, y - 0.5f, 0);
        g.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
        return g;
    }
    GameObject& Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1.f), float mass = 1) {
        GameObject& o = world.CreateObject(name);
        o.transform().localPosition = pos;
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<Rigidbody>().mass = mass;
        return o;
    }
    void Run(float seconds) {
        int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i)
            world.Frame(kStep);
    }
};

TEST_F(PhysicsScene, FallingBoxFollowsGravityAndComesToRest) {
    Ground();
    GameObject& box = Box("Box", Vec3(0, 10, 0));
    Run(0.5f);
    // Free fall: v = g t (the first frame only starts components).
    auto& rb = *box.GetComponent<Rigidbody>();
    EXPECT_NEAR(rb.velocity.y, -9.81f * 0.5f, 0.25f);
    Run(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb.velocity), 0.05f);
}

TEST_F(PhysicsScene, ContactReportsImpactSpeedBeforeTheSolver) {
    // Dropped from heights h above the ground, a box arrives at sqrt(2 g h) whatever it bounces to.
    for (float h : {1.f, 5.f, 12.f}) {
        World w;
        physics::Install(w);
        GameObject& g = w.CreateObject("Ground");
        g.transform().localPosition = Vec3(0, -0.5f, 0);
        g.AddComponent<BoxCollider>().size = Vec3(50, 1, 50);
        GameObject& box = w.CreateObject("Box");
        box.transform().localPosition = Vec3(0, 0.5f + h, 0);
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>();
        auto& log = box.AddComponent<EventLog>();
        auto& groundLog = g.AddComponent<EventLog>();
        for (int i = 0; i < 200 && !log.First("enter"); ++i)
            w.Frame(kStep);
        const auto* enter = log.First("enter");
        ASSERT_NE(enter, nullptr) << "h=" << h;
        float expected = std::sqrt(2 * 9.81f * h);
        EXPECT_NEAR(enter->speed, expected, 0.25f) << "h=" << h;
        EXPECT_EQ(enter->other, "Ground");
        EXPECT_GE(enter->points, 1);
        EXPECT_GT(enter->normal.y, 0.9f) << "normal points towards the box";
        // The static side hears it too, with the normal towards itself.
        ASSERT_NE(groundLog.First("enter"), nullptr);
        EXPECT_EQ(groundLog.First("enter")->other, "Box");
        EXPECT_LT(groundLog.First("enter")->normal.y, -0.9f);
    }
}

TEST_F(PhysicsScene, ContactEnterOnceThenStayThenExitOnce) {
    Ground();
    GameObject& box = Box("Box", Vec3(0, 0.6f, 0));
    auto& log = box.AddComponent<EventLog>();
    Run(1);
    EXPECT_EQ(log.Count("enter"), 1);
    EXPECT_GT(log.Count("stay"), 30);
    EXPECT_EQ(log.Count("exit"), 0);
    // Thrown upwards it leaves the ground: one exit.
    box.GetComponent<Rigidbody>()->velocity = Vec3(0, 8, 0);
    Run(0.3f);
    EXPECT_EQ(log.Count("exit"), 1);
    Run(3);
    EXPECT_EQ(log.Count("enter"), 2);
}

TEST_F(PhysicsScene, CompoundReportsOnePairAndTheColliderHit) {
    Ground();
    // Two boxes under one body: one Enter per pair of objects, though both parts touch.
    GameObject& car = Box("Car", Vec3(0, 0.6f, 0), Vec3(2, 0.5f, 4), 1000);
    GameObject& bumper = world.CreateObject("Bumper", &car.transform());
    bumper.transform().localPosition = Vec3(0, 0, 2.2f);
    bumper.AddComponent<BoxCollider>().size = Vec3(2, 0.5f, 0.4f);
    auto& log = car.AddComponent<EventLog>();
    auto& groundLog = world.Find("Ground")->AddComponent<EventLog>();
    Run(1);
    EXPECT_EQ(log.Count("enter"), 1);
    EXPECT_EQ(groundLog.Count("enter", "Car"), 1) << "the body's object is the other side, not the part";
    EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(PhysicsScene, TriggerEnterAndExitOncePerPassThrough) {
    GameObject& gate = world.CreateObject("Gate");
    gate.transform().localPosition = Vec3(0, 0, 10);
    auto& volume = gate.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = Vec3(4, 4, 1);
    auto& gateLog = gate.AddComponent<EventLog>();

    // A sphere and a box fly through on a line that clips the gate's bounding box corner region first.
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().localPosition = Vec3(0, 0, 0);
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = Vec3(0, 0, 10);
    auto& ballLog = ball.AddComponent<EventLog>();
    Run(2.5f);
    EXPECT_EQ(gateLog.Count("tenter", "Ball"), 1);
    EXPECT_EQ(gateLog.Count("texit", "Ball"), 1);
    EXPECT_EQ(ballLog.Count("tenter", "Gate"), 1);
    EXPECT_EQ(ballLog.Count("texit", "Gate"), 1);
    // 1 m volume + 1 m ball at 10 m/s: about 0.2 s inside, i.e. some Stay calls.
    EXPECT_GE(gateLog.Count("tstay"), 5);
    EXPECT_LE(gateLog.Count("tstay"), 12);
    // A trigger never pushes.
    EXPECT_NEAR(rb.velocity.z, 10, 1e-3f);
}

TEST_F(PhysicsScene, TriggerMovingWithABodyMeetsStaticAndDynamicColliders) {
    // A kinematic rocket with its trigger on a child, flown by game code through a wall and a crate.
    GameObject& wall = world.CreateObject("Wall");
    wall.transform().localPosition = Vec3(0, 0, 10);
    wall.AddComponent<BoxCollider>().size = Vec3(4, 4, 1);
    GameObject& crate = Box("Crate", Vec3(0, 0, 20));
    crate.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& rocket = world.CreateObject("Rocket");
    auto& rrb = rocket.AddComponent<Rigidbody>();
    rrb.isKinematic = true;
    GameObject& tip = world.CreateObject("Tip", &rocket.transform());
    auto& sphere = tip.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.3f;
    auto& tipLog = tip.AddComponent<EventLog>();
    auto& crateLog = crate.AddComponent<EventLog>();
    for (int i = 0; i < 150; ++i) {
        rrb.MovePosition(Vec3(0, 0, static_cast<float>(i) * 0.2f));
        world.Frame(kStep);
    }
    EXPECT_EQ(tipLog.Count("tenter", "Wall"), 1);
    EXPECT_EQ(tipLog.Count("texit", "Wall"), 1);
    EXPECT_EQ(tipLog.Count("tenter", "Crate"), 1);
    EXPECT_EQ(tipLog.Count("texit", "Crate"), 1);
    EXPECT_EQ(crateLog.Count("tenter", "Tip"), 1);
    EXPECT_EQ(tipLog.Count("tenter", "Rocket"), 0) << "its own body is not an overlap";
    EXPECT_NEAR(crate.transform().position().z, 20, 1e-3f) << "a trigger does not push";
}

TEST_F(PhysicsScene, TriggerIsExactNotItsBoundingBox) {
    // A ball passing diagonally near a rotated thin volume: its bounding box overlaps, the shape does not.
    GameObject& gate = world.CreateObject("Gate");
    gate.transform().localRotation = EulerDegrees(0, 45, 0);
    auto& volume = gate.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = Vec3(10, 1, 0.2f);
    auto& gateLog = gate.AddComponent<EventLog>();
    GameObject& ball = world.CreateObject("Ball");
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    // The slab lies along z = -x; at x = 3.2 going +z from z = -1 the ball crosses the slab's bounding box
    // corner but stays more than 1 m from the slab.
    ball.transform().localPosition = Vec3(3.2f, 0, -1);
    rb.velocity = Vec3(0, 0, 4);
    Run(1);
    EXPECT_EQ(gateLog.Count("tenter"), 0);
}

TEST_F(PhysicsScene, DeactivatedTriggerCleansUpSoReentryFiresEnterAgain) {
    GameObject& zone = world.CreateObject("Zone");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = Vec3(6, 6, 6);
    auto& zoneLog = zone.AddComponent<EventLog>();
    GameObject& ball = world.CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().useGravity = false;
    auto& ballLog = ball.AddComponent<EventLog>();
    Run(0.2f);
    EXPECT_EQ(ballLog.Count("tenter"), 1);
    zone.SetActive(false);
    Run(0.2f);
    // Chosen behaviour: no Exit on deactivation; the overlap is forgotten.
    EXPECT_EQ(ballLog.Count("texit"), 0);
    zone.SetActive(true);
    Run(0.2f);
    EXPECT_EQ(ballLog.Count("tenter"), 2);
    EXPECT_EQ(zoneLog.Count("tenter"), 2);
    // Destroyed while the ball is inside: nothing dangles, nothing fires.
    world.Destroy(zone);
    Run(0.2f);
    EXPECT_EQ(ballLog.Count("texit"), 0);
}

TEST_F(PhysicsScene, IgnoredLayersPassThroughAndCollideAgainWhenSwitchedBack) {
    Ground();
    GameObject& lower = Box("Lower", Vec3(0, 0.5f, 0));
    GameObject& upper = Box("Upper", Vec3(0, 3, 0));
    lower.layer = 8;
    upper.layer = 10;
    auto& log = upper.AddComponent<EventLog>();
    physics.IgnoreLayerCollision(8, 10, true);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(10, 8));
    Run(2);
    EXPECT_EQ(log.Count("enter", "Lower"), 0);
    EXPECT_NEAR(upper.transform().position().y, 0.5f, 0.05f) << "fell through onto the ground";

    // Switched back on while they overlap: they push apart and report the contact.
    physics.IgnoreLayerCollision(8, 10, false);
    Run(1);
    EXPECT_EQ(log.Count("enter", "Lower"), 1);
    float dy = std::fabs(upper.transform().position().y - lower.transform().position().y);
    float dx = glm::length(Vec2(upper.transform().position().x - lower.transform().position().x,
                                upper.transform().position().z - lower.transform().position().z));
    EXPECT_GT(std::max(dx, dy), 0.9f);
}

TEST_F(PhysicsScene, KinematicSwitchAndFrozenAxes) {
    Ground();
    GameObject& a = Box("A", Vec3(0, 5, 0));
    auto& rb = *a.GetComponent<Rigidbody>();
    rb.isKinematic = true;
    Run(1);
    EXPECT_FLOAT_EQ(a.transform().position().y, 5);
    rb.isKinematic = false;
    Run(2);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.05f);

    // Frozen along Z: pushes along Z do nothing, X still moves.
    GameObject& b = Box("B", Vec3(5, 0.5f, 0));
    auto& rbB = *b.GetComponent<Rigidbody>();
    rbB.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
    rbB.AddForce(Vec3(3, 0, 5), ForceMode::VelocityChange);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b.transform().position().z, 0);
    EXPECT_GT(b.transform().position().x, 5.3f);
    rbB.constraints = RigidbodyConstraints::None;
    rbB.AddForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
    Run(0.3f);
    EXPECT_GT(b.transform().position().z, 0.5f);
}

TEST_F(PhysicsScene, ForceModesScaleAsStated) {
    // Over one second of steps, on bodies of mass 1 and 4 with no gravity.
    struct Case {
        ForceMode mode;
        bool perStep;
        float expectedSpeedMass1, expectedSpeedMass4;
    };
    for (const Case& c :
         {Case{ForceMode::Force, true, 2, 0.5f}, Case{ForceMode::Acceleration, true, 2, 2},
          Case{ForceMode::Impulse, false, 2, 0.5f}, Case{ForceMode::VelocityChange, false, 2, 2}}) {
        World w;
        physics::Install(w);
        std::vector<Rigidbody*> bodies;
        for (float m : {1.f, 4.f}) {
            GameObject& o = w.CreateObject("O");
            o.transform().localPosition = Vec3(m * 10, 0, 0);
            o.AddComponent<SphereCollider>();
            auto& rb = o.AddComponent<Rigidbody>();
            rb.mass = m;
            rb.useGravity = false;
            rb.angularDrag = 0;
            bodies.push_back(&rb);
        }
        w.Frame(kStep);
        for (int i = 0; i < 50; ++i) {
            for (auto* rb : bodies)
                if (c.perStep || i == 0) rb->AddForce(Vec3(2, 0, 0), c.mode);
            w.Frame(kStep);
        }
        EXPECT_NEAR(bodies[0]->velocity.x, c.expectedSpeedMass1, 0.02f) << static_cast<int>(c.mode);
        EXPECT_NEAR(bodies[1]->velocity.x, c.expectedSpeedMass4, 0.02f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsScene, VelocityChangeAtAPointAlsoSpins) {
    GameObject& o = Box("O", Vec3(0, 0, 0), Vec3(2, 1, 4), 10);
    o.GetComponent<Rigidbody>()->useGravity = false;
    world.Frame(kStep);
    o.GetComponent<Rigidbody>()->AddVelocityChangeAtPosition(Vec3(0, 3, 0), Vec3(0, 0, 2));
    world.Frame(kStep);
    auto& rb = *o.GetComponent<Rigidbody>();
    EXPECT_NEAR(rb.velocity.y, 3, 0.01f);
    EXPECT_LT(rb.angularVelocity.x, -0.5f) << "lifting the front pitches the nose up";
}

TEST_F(PhysicsScene, GameCodeMovesStaticAndDynamicObjects) {
    GameObject& wall = world.CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size = Vec3(1, 4, 4);
    GameObject& box = Box("Box", Vec3(10, 0, 0));
    box.GetComponent<Rigidbody>()->useGravity = false;
    Run(0.1f);
    // The wall moves (no body): a ray now finds it there.
    wall.transform().localPosition = Vec3(0, 0, 20);
    physics.SyncTransforms();
    auto hit = physics.Raycast(Vec3(0, 0, 10), Vec3(0, 0, 1), 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-3f);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The dynamic box is teleported by setting its transform.
    box.transform().localPosition = Vec3(-30, 2, 0);
    Run(0.1f);
    EXPECT_NEAR(box.transform().position().x, -30, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 2, 1e-3f);
}

// Static colliders cost nothing while they stand still; whatever moves them later (their parent, a scale, a
// re-parent), long after they settled, is picked up for queries and for the next step.
TEST_F(PhysicsScene, SettledStaticCollidersFollowTheirParentsScalesAndReparents) {
    Ground();
    GameObject& rig = world.CreateObject("Rig");
    GameObject& zone = world.CreateObject("Zone", &rig.transform());
    zone.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& wall = world.CreateObject("Wall", &rig.transform());
    wall.transform().localPosition = Vec3(0, 0, 20);
    wall.AddComponent<BoxCollider>().size = Vec3(4, 4, 1);
    GameObject& crate = Box("Crate", Vec3(10, 0.5f, 0));
    auto& log = crate.AddComponent<EventLog>();
    Run(3);
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping()) << "the crate came to rest";
    EXPECT_EQ(log.Count("tenter"), 0);

    // The parent carries the trigger onto the sleeping crate, which it sees and goes on seeing.
    rig.transform().localPosition = Vec3(10, 0.5f, 0);
    Run(0.1f);
    EXPECT_EQ(log.Count("tenter", "Zone"), 1);
    int stays = log.Count("tstay", "Zone");
    Run(0.1f);
    EXPECT_GT(log.Count("tstay", "Zone"), stays);

    // Shape fields assigned long after: a smaller zone no longer holds the crate, a larger one (set the way
    // a script sets fields) holds it again.
    auto& zoneBox = *zone.GetComponent<BoxCollider>();
    zoneBox.center = Vec3(0, 3, 0);
    Run(0.1f);
    EXPECT_EQ(log.Count("texit", "Zone"), 1);
    ASSERT_TRUE(zoneBox.Type().FindField("size")->set(zoneBox, Value(Vec3(8, 8, 8))));
    EXPECT_EQ(zoneBox.size, Vec3(8, 8, 8));
    Run(0.1f);
    EXPECT_EQ(log.Count("tenter", "Zone"), 2);

    // A scale reaches the wall's shape at the next step; a sync between steps leaves that to it.
    auto distance = [&] {
        auto hit = physics.Raycast(Vec3(10, 0.5f, 10), Vec3(0, 0, 1), 50);
        return hit && hit->object == &wall ? hit->distance : -1.f;
    };
    EXPECT_NEAR(distance(), 9.5f, 1e-3f);
    wall.transform().localScale = Vec3(1, 1, 3);
    physics.SyncTransforms();
    Run(0.1f);
    EXPECT_NEAR(distance(), 8.5f, 1e-3f);

    // Moved to another parent, keeping its local pose: it stands where the new parent puts it.
    GameObject& other = world.CreateObject("Other");
    other.transform().localPosition = Vec3(10, 0.5f, 5);
    wall.transform().SetParent(&other.transform(), false);
    Run(0.1f);
    EXPECT_NEAR(distance(), 13.5f, 1e-3f);
    other.transform().localPosition = Vec3(10, 0.5f, 0);
    Run(0.1f);
    EXPECT_NEAR(distance(), 8.5f, 1e-3f);
}

// Rays cast during a step that skip one body (a car's wheels) share one broadphase query; they find what
// the same rays find between steps, near the first ray and far from it.
TEST_F(PhysicsScene, RaysDuringAStepFindWhatTheyFindBetweenSteps) {
    Ground();
    GameObject& car = Box("Car", Vec3(0, 2, 0), Vec3(2, 1, 4), 800);
    car.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& crate = Box("Crate", Vec3(3, 0.5f, 0));
    crate.GetComponent<Rigidbody>()->isKinematic = true;
    GameObject& post = world.CreateObject("Post");
    post.transform().localPosition = Vec3(30, 1, 0);
    post.AddComponent<BoxCollider>().size = Vec3(1, 2, 1);
    GameObject& zone = world.CreateObject("Zone");
    zone.transform().localPosition = Vec3(0, 1, 2);
    zone.AddComponent<BoxCollider>().isTrigger = true;

    struct Ray {
        Vec3 from, dir;
        float length;
    };
    const std::vector<Ray> rays = {{{0, 2, 0}, {0, -1, 0}, 5}, {{1, 2, 1.5f}, {0, -1, 0}, 3},
                                   {{3, 3, 0}, {0, -1, 0}, 5}, {{30, 5, 0}, {0, -1, 0}, 8},
                                   {{0, 1, 2}, {0, -1, 0}, 3}, {{-2, 0.5f, 0}, {1, 0, 0}, 10},
                                   {{40, 5, 0}, {0, -1, 0}, 2}};
    auto cast = [&] {
        std::vector<std::string> out;
        for (const Ray& r : rays) {
            auto hit = physics.Raycast(r.from, r.dir, r.length, kAllLayers, QueryTriggers::Ignore,
                                       car.GetComponent<Rigidbody>());
            out.push_back(hit ? hit->object->name + " " + std::to_string(hit->distance) : "none");
        }
        return out;
    };
    struct Caster final : StepListener {
        std::function<std::vector<std::string>()> cast;
        std::vector<std::string> seen;
        void OnPhysicsStep(StepPhase, float) override { seen = cast(); }
    } caster;
    caster.cast = cast;
    Run(0.1f);
    physics.AddStepListener(StepPhase::Wheels, &caster);
    Run(0.02f);
    physics.RemoveStepListener(&caster);
    std::vector<std::string> between = cast();
    EXPECT_EQ(caster.seen, between);
    EXPECT_EQ(between[2].rfind("Crate", 0), 0u) << between[2];
    EXPECT_EQ(between[3].rfind("Post", 0), 0u) << between[3];
    EXPECT_EQ(between[6], "none");
}

TEST_F(PhysicsScene, RaycastHonoursMasksTriggersAndIgnoredBody) {
    GameObject& near = Box("Near", Vec3(0, 0, 5));
    near.GetComponent<Rigidbody>()->isKinematic = true;
    near.layer = 3;
    GameObject& far = world.CreateObject("Far");
    far.transform().localPosition = Vec3(0, 0, 10);
    far.AddComponent<BoxCollider>();
    GameObject& zone = world.CreateObject("Zone");
    zone.transform().localPosition = Vec3(0, 0, 2);
    zone.AddComponent<BoxCollider>().isTrigger = true;

    struct Case {
        std::uint32_t mask;
        QueryTriggers triggers;
        const Rigidbody* ignore;
        const char* expected;
        float distance;
    };
    const Rigidbody* nearBody = near.GetComponent<Rigidbody>();
    for (const Case& c : {Case{kAllLayers, QueryTriggers::Ignore, nullptr, "Near", 4.5f},
                          Case{kAllLayers, QueryTriggers::Collide, nullptr, "Zone", 1.5f},
                          Case{kAllLayers & ~(1u << 3), QueryTriggers::Ignore, nullptr, "Far", 9.5f},
                          Case{kAllLayers, QueryTriggers::Ignore, nearBody, "Far", 9.5f}}) {
        auto hit = physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, c.mask, c.triggers, c.ignore);
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->object->name, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.expected;
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
    EXPECT_FALSE(physics.Raycast(Vec3(0, 0, 0), Vec3(0, 0, -1), 100));
}

TEST_F(PhysicsScene, BodyAndColliderAddedAtRunTimeSplitFromTheParent) {
    // A wreck: a loose wheel under a moving body gets its own body and box and falls away on its own.
    Ground();
    GameObject& car = Box("Car", Vec3(0, 3, 0), Vec3(2, 1, 4), 800);
    GameObject& wheel = world.CreateObject("Wheel", &car.transform());
    wheel.transform().localPosition = Vec3(1.2f, -0.3f, 1.4f);
    Run(0.1f);
    EXPECT_EQ(physics.bodyCount(), 1);
    auto& wrb = wheel.AddComponent<Rigidbody>();
    wrb.mass = 20;
    wheel.AddComponent<BoxCollider>().size = Vec3(0.3f, 0.7f, 0.7f);
    wrb.AddForce(Vec3(5, 2, 0), ForceMode::VelocityChange);
    Run(2);
    EXPECT_EQ(physics.bodyCount(), 2);
    EXPECT_GT(wheel.transform().position().x - car.transform().position().x, 3);
    EXPECT_NEAR(wheel.transform().position().y, 0.35f, 0.1f);
    // Detached, it keeps its world pose.
    Vec3 before = wheel.transform().position();
    wheel.transform().SetParent(nullptr, true);
    Run(0.1f);
    EXPECT_LT(glm::length(wheel.transform().position() - before), 0.2f);
}

TEST_F(PhysicsScene, MeshColliderIsSolidGround) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& track = world.CreateObject("Track");
    track.transform().localPosition = Vec3(0, 1, 0);
    track.AddComponent<MeshCollider>().mesh = mesh;
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().localPosition = Vec3(0, 4, 0);
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<EventLog>();
    Run(2);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(log.Count("enter", "Track"), 1);
    auto hit = physics.Raycast(Vec3(5, 10, 5), Vec3(0, -1, 0), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
}

}  // namespace
}  // namespace ht
