// What both cars of the online match share: smoke and fire by health, and the wreck.

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "game/modes/online/OnlineCombatants.h"

namespace game {

// Looks parts up by child name; one that the car lacks is stored as null, and the functions below
// skip it.
void CarWreckParts::Find(ht::GameObject& car) {
    auto child = [&car](const char* name) {
        ht::Transform* t = car.transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    SmokeBlast = child("SmokeBlast");
    Smoke = child("Smoke");
    fireSmoke = child("fireSmoke");
    wheelColliders = child("WheelColliders");
    // Takes at most four wheels in child order; with fewer, the remaining slots are left
    // untouched.
    if (ht::Transform* wheels = car.transform().Find("Wheels"))
        for (int i = 0; i < 4 && i < wheels->childCount(); ++i)
            wheelModels[static_cast<std::size_t>(i)] = wheels->GetChild(i);
}

// Health of 41 and up changes nothing, 40 to 21 shows smoke, and 20 or less swaps smoke for fire.
// Rising health does not put out an effect here; that takes ClearDamage.
void CarWreckParts::ShowDamage(int health) const {
    if (health > 40) return;
    if (health > 20) {
        if (Smoke) Smoke->SetActive(true);
        return;
    }
    if (Smoke) Smoke->SetActive(false);
    if (fireSmoke) fireSmoke->SetActive(true);
}

void CarWreckParts::ClearDamage() const {
    if (Smoke) Smoke->SetActive(false);
    if (fireSmoke) fireSmoke->SetActive(false);
}

// Stops the car driving before it breaks apart: the tag, the wheel colliders and the controller or
// AI driver go first, then the wheels, then the push. A null push adds no shove to the wreck.
void WreckCar(ht::GameObject& car, CarWreckParts& parts, const ht::Vec3* push, const ht::Vec3& at) {
    car.tag = "Untagged";
    if (parts.wheelColliders)
        for (ht::Transform* wheel : parts.wheelColliders->transform().children())
            wheel->gameObject().SetActive(false);
    if (auto* controller = car.GetComponent<ht::CarController>()) controller->SetEnabled(false);
    if (auto* ai = car.GetComponent<ht::AIDriver>()) ai->SetEnabled(false);
    if (parts.Smoke) parts.Smoke->SetActive(false);
    if (parts.SmokeBlast) parts.SmokeBlast->SetActive(true);
    // The wheel models come off as loose parts (bodies of their own, so no longer children of the car);
    // they go with the car when it is removed.
    for (ht::Transform*& wheel : parts.wheelModels) {
        if (!wheel) continue;
        ht::GameObject& w = wheel->gameObject();
        wheel->SetParent(nullptr, true);
        auto& body = w.AddComponent<ht::Rigidbody>();
        body.mass = 20;
        // Without the car's velocity the loose wheel would start from rest while the wreck moves
        // on. It is copied before the push below, so the shove is not in it.
        if (auto* carBody = car.GetComponent<ht::Rigidbody>()) body.velocity = carBody->velocity;
        auto& box = w.AddComponent<ht::BoxCollider>();
        box.size = ht::Vec3(0.3f, 0.7f, 0.7f);
        car.world().Destroy(w, 12);
    }
    if (push)
        if (auto* rb = car.GetComponent<ht::Rigidbody>())
            rb->AddForceAtPosition(*push, at, ht::ForceMode::VelocityChange);
}

}  // namespace game
