/*
 * Shows a derby car's damage, from smoke and fire through to the final break-up. AddTo hangs the
 * emitters on the car and collects its body renderer and wheels, so the car needs those parts
 * first. The car scripts then pass their health to DerbyEffectsStage and call Hit for sparks.
 * Wreck runs once per car: it stops the driving, darkens the paint, pushes the car if asked, and
 * throws off wheels and panels as separate bodies. Health itself is kept by the callers.
 */
#include "game/modes/derby/DerbyDamage.h"

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/effects/Puffs.h"
#include "game/modes/derby/DerbyMeshes.h"

#include <algorithm>
#include <cstdint>

namespace game {

// Follows health downwards only: 40 starts the smoke, 20 swaps it for fire, and above 40 nothing
// changes. A caller that raises health has to switch the effects off itself.
void DerbyEffectsStage(int health, ht::GameObject* smoke, ht::GameObject* fire) {
    if (health > 20 && health <= 40) {
        if (smoke) smoke->SetActive(true);
    } else if (health <= 20) {
        if (smoke) smoke->SetActive(false);
        if (fire) fire->SetActive(true);
    }
}

// The limits belong to the lower band: 61 is green, 60 yellow, 40 red.
ht::Color DerbyHealthColour(int health) {
    if (health > 60) return {0.25f, 0.85f, 0.3f, 1};
    if (health > 40) return {0.95f, 0.85f, 0.2f, 1};
    return {0.95f, 0.25f, 0.2f, 1};
}

void DerbyCarLook::Describe(ht::TypeBuilder<DerbyCarLook>& t) {
    t.Property("wrecked", [](const DerbyCarLook& l) { return ht::Value(l.wrecked()); })
        .Property("smoke", [](const DerbyCarLook& l) { return ht::Value(l.Smoke && l.Smoke->activeSelf()); })
        .Property("fire",
                  [](const DerbyCarLook& l) { return ht::Value(l.fireSmoke && l.fireSmoke->activeSelf()); });
}

namespace {

// The emitter is a child of the car, so `at` is in the car's space and the effect travels with it.
ht::GameObject& Emitter(ht::World& w, ht::GameObject& car, const char* name, const ht::Vec3& at,
                        const PuffLook& look) {
    auto& o = w.CreateObject(name, &car.transform());
    o.transform().localPosition = at;
    o.AddComponent<PuffEmitter>().Apply(look);
    return o;
}

}  // namespace

DerbyCarLook& DerbyCarLook::AddTo(ht::World& w, ht::GameObject& car) {
    ht::World::BuildScope scope(w);
    auto& look = car.AddComponent<DerbyCarLook>();
    // Over the bonnet: the front of the body, a little above it.
    ht::Vec3 bonnet(0, 1.1f, 1.3f);
    // Uses the car's own box when it has one. With a centre height of 0.6 and a size of 1.0 high
    // and 4.2 long, the point is 0.6 + 0.5 + 0.1 = 1.2 up and 1.26 forward.
    if (auto* box = car.GetComponent<ht::BoxCollider>())
        bonnet = ht::Vec3(0, box->center.y + box->size.y * 0.5f + 0.1f, box->size.z * 0.3f);
    look.Smoke = &Emitter(w, car, "Smoke", bonnet, puffs::kBonnetSmoke);
    look.fireSmoke = &Emitter(w, car, "fireSmoke", bonnet, puffs::kFire);
    look.SmokeBlast = &Emitter(w, car, "SmokeBlast", bonnet, puffs::kWreckSmoke);
    look.sparks = Emitter(w, car, "Sparks", ht::Vec3(0, 0.6f, 0), puffs::kSparks).GetComponent<PuffEmitter>();
    // These three wait for a damage stage or the wreck. The sparks object stays active because Hit
    // fires it in bursts.
    look.Smoke->SetActive(false);
    look.fireSmoke->SetActive(false);
    look.SmokeBlast->SetActive(false);
    if (auto* body = car.transform().Find("Body"))
        look.bodyRenderer = body->gameObject().GetComponent<ht::MeshRenderer>();
    // Wheels are read from the controller once, here; models assigned to it later wouldn't come
    // loose in a wreck.
    if (auto* controller = car.GetComponent<ht::CarController>())
        for (std::size_t i = 0; i < 4; ++i)
            look.wheelModels[i] =
                controller->wheelModels[i] ? &controller->wheelModels[i]->transform() : nullptr;
    return look;
}

// The burst grows with the closing speed within limits: 12 m/s gives 12 and 6.8, while 3 m/s is
// raised to 4 and gives 3.2.
void DerbyCarLook::Hit(const ht::Vec3& point, float speed) {
    if (sparks) sparks->Burst(std::clamp(static_cast<int>(speed), 4, 16), point, 2 + speed * 0.4f);
}

// `localAt` and `fling` are in the car's space and turned into world space here, because the panel
// has no parent. It therefore outlives the car and needs its own removal after 12 seconds.
void DerbyCarLook::LoosePanel(const ht::Vec3& localAt, const ht::Vec3& size, const ht::Vec3& fling) {
    ht::World& w = world();
    auto& panel = w.CreateObject(gameObject().name + " panel");
    panel.transform().SetPosition(transform().TransformPoint(localAt));
    panel.transform().SetRotation(transform().rotation());
    auto mesh = BoxMesh("LoosePanel", size, ht::Color::White());
    auto& r = panel.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    if (bodyRenderer && bodyRenderer->material()) r.materials.push_back(bodyRenderer->materials.front());
    panel.AddComponent<ht::BoxCollider>().size = size;
    auto& rb = panel.AddComponent<ht::Rigidbody>();
    rb.mass = 15;
    rb.interpolate = true;
    // The panel starts with the car's velocity and the fling is added on top; without that it
    // would drop behind a moving car.
    if (auto* car = gameObject().GetComponent<ht::Rigidbody>()) rb.velocity = car->velocity;
    rb.velocity += transform().TransformDirection(fling);
    // The spin is the fling with its axes shifted round: (3, 2.5, -0.5) becomes (-0.4, 2.4, 2).
    rb.angularVelocity = ht::Vec3(fling.z, fling.x, fling.y) * 0.8f;
    w.Destroy(panel, 12.0);
}

void DerbyCarLook::Wreck(const WreckKind& kind, const ht::Vec3& contactPoint) {
    if (wrecked_) return;
    wrecked_ = true;
    ht::GameObject& car = gameObject();
    // The car scripts recognise each other by tag, so without its tag a wreck neither deals nor
    // takes contact damage.
    car.tag = "Untagged";
    auto* controller = car.GetComponent<ht::CarController>();
    if (controller) {
        // The wheel colliders go off along with the controller, leaving the car as a plain body
        // that no longer drives.
        for (auto* wc : controller->wheelColliders)
            if (wc) wc->gameObject().SetActive(false);
        controller->SetEnabled(false);
    }
    if (Smoke) Smoke->SetActive(false);
    if (SmokeBlast) SmokeBlast->SetActive(true);
    // The burnt-out look: the paint goes dark.
    if (bodyRenderer && bodyRenderer->material()) {
        // A quarter of each channel plus a little grey: 0.8 becomes 0.23, and black still ends at
        // 0.03. Alpha is kept.
        ht::Color c = bodyRenderer->material()->color();
        bodyRenderer->material()->SetColor(
            ht::Color(c.r * 0.25f + 0.03f, c.g * 0.25f + 0.03f, c.b * 0.25f + 0.03f, c.a));
    }
    auto* rb = car.GetComponent<ht::Rigidbody>();
    if (kind.push && rb) rb->AddVelocityChangeAtPosition(kind.velocityChange, contactPoint);
    if (kind.looseWheels) {
        for (ht::Transform* wheel : wheelModels) {
            if (!wheel) continue;
            ht::GameObject& wo = wheel->gameObject();
            // A wheel that already has a body is loose, so it isn't given a second one.
            if (wo.GetComponent<ht::Rigidbody>()) continue;
            // Detached before its body is added, with its place in the world kept. Wheels that
            // aren't detached remain children and go when the car goes.
            if (kind.detachWheels) wheel->SetParent(nullptr, true);
            auto& box = wo.AddComponent<ht::BoxCollider>();
            box.size = ht::Vec3(0.35f, 0.7f, 0.7f);
            auto& body = wo.AddComponent<ht::Rigidbody>();
            body.mass = 20;
            body.interpolate = true;
            if (rb) body.velocity = rb->velocity + ht::Vec3(0, 2.5f, 0);
            // Sends the wheel away from the car's centre: one 0.8 m to the side gains 1.2 m/s that
            // way.
            body.velocity += (wheel->position() - car.transform().position()) * 1.5f;
            // Detached, it no longer goes with the car.
            if (kind.detachWheels) world().Destroy(wo, 12.0);
        }
    }
    // Both panels come off in every wreck, even when the wheels stay on: a flat one from the front
    // and an upright one from the side, thrown outwards.
    LoosePanel(ht::Vec3(0, 1.0f, 1.4f), ht::Vec3(1.4f, 0.08f, 1.1f), ht::Vec3(0.6f, 5, 2));
    LoosePanel(ht::Vec3(0.95f, 0.8f, -0.2f), ht::Vec3(0.06f, 0.6f, 1.1f), ht::Vec3(3, 2.5f, -0.5f));
}

}  // namespace game
