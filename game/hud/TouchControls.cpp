#include "game/hud/TouchControls.h"

#include "engine/core/World.h"
#include "engine/vehicle/SteeringSettings.h"

#include <algorithm>

namespace game {

void TouchControls::Update() {
    auto& steering = ht::SteeringSettings::Of(world());
    bool wheelScheme = steering.useSteeringWheel;
    bool tiltScheme = steering.useTilt;
    if (buttonsGroup && buttonsGroup->activeSelf() != (!wheelScheme && !tiltScheme))
        buttonsGroup->SetActive(!wheelScheme && !tiltScheme);
    if (wheelGroup && wheelGroup->activeSelf() != wheelScheme) wheelGroup->SetActive(wheelScheme);

    auto& in = world().input();
    auto held = [](ht::HoldButton* b) { return b && b->pressed && b->isActiveAndEnabled(); };
    if (held(gas)) in.throttle = 1;
    if (held(brake)) in.brake = 1;
    if (held(handbrake)) in.handbrake = true;
    float steer = 0;
    if (held(left)) steer -= 1;
    if (held(right)) steer += 1;
    if (wheelScheme && wheel && wheel->isActiveAndEnabled() && wheel->held) steer = wheel->value;
    if (steer != 0) in.steer = std::clamp(steer, -1.f, 1.f);
}

}  // namespace game
