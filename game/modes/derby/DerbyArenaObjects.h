#pragma once
// The templates of the derby's arena objects, as both derby scenes make them: the floating health label over
// a computer car, the health pickup (a heart that drops in), the rocket with its trail and explosion, a coin
// and the rocket pickup. Each returns the object it made at a place.

#include "engine/core/World.h"
#include "game/modes/derby/DerbyModeIGM.h"

namespace game {

class LevelDataDerbyModeScript;

// The label: a bar that floats over its car and turns to the camera. Its `HealthImage` (a FollowTarget
// field) is the bar's fill; LabelBar draws it.
DerbyCarTemplate DerbyLabelTemplate();
DerbyCarTemplate DerbyHealthTemplate();
DerbyCarTemplate DerbyRocketTemplate();
DerbyCarTemplate DerbyCoinTemplate();
DerbyCarTemplate DerbyRocketPickupTemplate();
// A computer car of garage car `index`: tagged "opponent", driven by an AIDriver, with its derby component,
// engine and crash sounds. `listener` hears the engine.
ht::GameObject& SpawnDerbyOpponent(ht::World& w, int index, const ht::Vec3& pos, const ht::Quat& rot,
                                   ht::Transform* listener);
// Sets a computer car's driver on the arena's route `slot` (looping, from its first waypoint, at the arena's
// speed and pass radius), with `target` to chase when it is made the chaser.
void PutOnArenaRoute(ht::GameObject& car, const LevelDataDerbyModeScript& record, std::size_t slot,
                     ht::GameObject* target);

// Draws a label's bar from its image's fill and colour.
class LabelBar : public ht::Component {
    HT_COMPONENT(LabelBar)
  public:
    ht::Image* source = nullptr;
    ht::Transform* fill = nullptr;
    ht::Material* fillMaterial = nullptr;
    static void Describe(ht::TypeBuilder<LabelBar>&) {}

  protected:
    void LateUpdate() override;

  private:
    float shown_ = -1;
};

}  // namespace game
