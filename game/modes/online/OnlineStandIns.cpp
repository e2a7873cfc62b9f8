/*
 * Makes a health pickup and a homing rocket out of coloured cubes, and flies the rocket. A rocket
 * stands still until SetUp gives it a target and a start time; from then on Update picks the phase
 * from its age: sideways hop, climb, then pursuit. A hit is decided by distance and reported to
 * the opponent's AIDerbyOnlineScript, so no collider on the rocket is involved.
 */
#include "game/modes/online/OnlineStandIns.h"

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Render.h"
#include "game/modes/online/OnlineArena.h"
#include "game/modes/online/OnlineCombatants.h"

namespace game {
namespace {

constexpr double kHop = 0.2, kClimb = 0.5;  // seconds
constexpr double kLongest = 8;              // a rocket that never arrives goes after this
constexpr float kReach = 2;                 // metres from the target's centre that count as a hit

// The colour goes into the cube mesh, while the material just carries the name.
ht::MeshRenderer& Look(ht::GameObject& o, const std::string& name, ht::Color c) {
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = UnitCube(name, c);
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = name;
    r.materials.push_back(std::move(mat));
    return r;
}

}  // namespace

void OnlineRocket::Describe(ht::TypeBuilder<OnlineRocket>& t) {
    t.Field("speed", &OnlineRocket::speed).Field("checkMove", &OnlineRocket::checkMove);
}

void OnlineRocket::SetUp(ht::Transform* t, bool moveLeft) {
    target = t;
    side_ = ht::Vec3(moveLeft ? -1.5f : 1.5f, 0, 0);
    startedAt_ = world().time().time;
}

void OnlineRocket::Update() {
    // A negative start time means SetUp has not run yet; done_ covers the time between the
    // explosion and the object's removal.
    if (done_ || startedAt_ < 0) return;
    double age = world().time().time - startedAt_;
    float dt = world().time().deltaTime;
    // The opponent may be removed during the flight. Dropping the pointer lets the rocket fly
    // straight on until kLongest ends it.
    if (target && target->gameObject().destroyed()) target = nullptr;
    if (age < kHop) {
        // The steps add up to about side_ over the hop: 1.5 m in 0.2 s, whatever the frame rate.
        transform().Translate(side_ * (dt / static_cast<float>(kHop)), true);
        return;
    }
    if (age < kHop + kClimb) {
        transform().Translate(ht::Vec3(0, 2.5f, 0) * (dt / static_cast<float>(kClimb)), true);
        return;
    }
    checkMove = true;
    if (target) {
        ht::Vec3 to = target->position() + ht::Vec3(0, 0.6f, 0) - transform().position();
        // Tested before moving. At 40 m/s and 60 frames a second a step is about 0.67 m, well
        // inside the 2 m reach, so the rocket does not skip past its target.
        if (glm::length(to) <= kReach) {
            if (auto* ai = target->gameObject().GetComponent<AIDerbyOnlineScript>()) ai->HitDameRocket();
            Explode();
            return;
        }
        transform().LookAt(transform().position() + to);
    }
    transform().Translate(transform().forward() * (speed * dt), true);
    if (age > kLongest) Explode();
}

void OnlineRocket::Explode() {
    // Stops Update at once, so a rocket waiting for its delayed removal cannot hit a second time.
    done_ = true;
    checkMove = false;
    world().Destroy(gameObject(), 1);
}

ht::GameObject& MakeHealthPickup(ht::World& w, const ht::Vec3& at, const ht::Quat& rot) {
    auto& o = w.CreateObject("healthobject");
    o.tag = "life";
    o.transform().SetPosition(at);
    o.transform().SetRotation(rot);
    o.transform().localScale = ht::Vec3(1.2f);
    // A trigger lets cars drive through it, and the "life" tag is what the player's OnTriggerEnter
    // looks for.
    o.AddComponent<ht::BoxCollider>().isTrigger = true;
    Look(o, "HealthPickup", {0.9f, 0.15f, 0.2f, 1});
    return o;
}

ht::GameObject& MakeRocket(ht::World& w, const ht::Vec3& at) {
    auto& o = w.CreateObject("Rocket");
    o.transform().SetPosition(at + ht::Vec3(0, 1.2f, 0));
    // The stretched scale sits on a child, which keeps the root that moves and turns unscaled.
    auto& model = w.CreateObject("rocket");
    model.transform().SetParent(&o.transform(), false);
    model.transform().localScale = ht::Vec3(0.25f, 0.25f, 1.1f);
    Look(model, "Rocket", {0.95f, 0.6f, 0.1f, 1});
    o.AddComponent<OnlineRocket>();
    return o;
}

}  // namespace game
