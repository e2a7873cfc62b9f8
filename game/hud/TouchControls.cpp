/*
 * Shows the controls that fit the steering scheme and the last input device, then turns what is
 * held into the frame's input. Visibility is settled first in Update, because a control that is
 * not active does not count as held. Values are written only for held controls, so an untouched
 * screen leaves the input already there as it is.
 */
#include "game/hud/TouchControls.h"

#include "engine/core/World.h"
#include "engine/vehicle/SteeringSettings.h"

#include <algorithm>

namespace game {

namespace {

void Show(ht::GameObject* o, bool shown) {
    // Update asks every frame, so SetActive is called only on a change.
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

bool TouchControls::onScreen() const {
    ht::InputDevice d = world().input().lastDevice;
    return d == ht::InputDevice::None || ht::IsPointerDevice(d);
}

void TouchControls::Update() {
    auto& steering = ht::SteeringSettings::Of(world());
    bool wheelScheme = steering.useSteeringWheel;
    bool tiltScheme = steering.useTilt;
    const bool shown = onScreen();
    Show(buttonsGroup, shown && !wheelScheme && !tiltScheme);
    Show(wheelGroup, shown && wheelScheme);
    Show(gas ? &gas->gameObject() : nullptr, shown);
    Show(brake ? &brake->gameObject() : nullptr, shown);
    Show(handbrake ? &handbrake->gameObject() : nullptr, shown);

    auto& in = world().input();
    auto held = [](ht::HoldButton* b) { return b && b->pressed && b->isActiveAndEnabled(); };
    if (held(gas)) in.throttle = 1;
    if (held(brake)) in.brake = 1;
    if (held(handbrake)) in.handbrake = true;
    float steer = 0;
    if (held(left)) steer -= 1;
    if (held(right)) steer += 1;
    // A held wheel replaces the button sum. Left and right together give 0, which writes nothing.
    if (wheelScheme && wheel && wheel->isActiveAndEnabled() && wheel->held) steer = wheel->value;
    if (steer != 0) in.steer = std::clamp(steer, -1.f, 1.f);
}

}  // namespace game
