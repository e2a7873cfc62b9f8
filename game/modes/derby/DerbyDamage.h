#pragma once
// What damage looks like on a derby car, for the offline and the online cars alike: the bonnet's smoke and
// the fire of a car near its end, the sparks of each damaging hit, and the wreck: the explosion's smoke, the
// body gone dark, the wheels and two panels coming loose as bodies of their own, the car no longer driven.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <array>
#include <memory>

namespace ht {
class CarController;
}

namespace game {

class PuffEmitter;

// Health 21 to 40: smoke; 20 or less: fire instead; above 40 nothing changes.
void DerbyEffectsStage(int health, ht::GameObject* smoke, ht::GameObject* fire);
// The bar's colour band: green above 60, yellow 41 to 60, red 40 and below.
ht::Color DerbyHealthColour(int health);

// How a car is wrecked (the table of causes): the push at the contact point, and what the wheels do.
struct WreckKind {
    bool push = true;
    ht::Vec3 velocityChange{0, 2, 3};
    bool looseWheels = true;    // each wheel model gets its own body and collider
    bool detachWheels = false;  // and leaves the car's hierarchy
};

class DerbyCarLook : public ht::Component {
    HT_COMPONENT(DerbyCarLook)
  public:
    ht::GameObject* Smoke = nullptr;
    ht::GameObject* fireSmoke = nullptr;
    ht::GameObject* SmokeBlast = nullptr;
    PuffEmitter* sparks = nullptr;
    ht::MeshRenderer* bodyRenderer = nullptr;
    std::array<ht::Transform*, 4> wheelModels{};

    // Puts the effect objects on a car made by SpawnCar (above its bonnet; hidden until needed).
    static DerbyCarLook& AddTo(ht::World& w, ht::GameObject& car);

    // Sparks at the contact point, more the harder the hit (m/s).
    void Hit(const ht::Vec3& point, float speed);
    // The common part of every wreck, then the kind's push and wheels. Untags the car.
    void Wreck(const WreckKind& kind, const ht::Vec3& contactPoint);
    bool wrecked() const { return wrecked_; }

    static void Describe(ht::TypeBuilder<DerbyCarLook>& t);

  private:
    void LoosePanel(const ht::Vec3& localAt, const ht::Vec3& size, const ht::Vec3& fling);
    bool wrecked_ = false;
};

}  // namespace game
