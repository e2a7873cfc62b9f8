/*
 * Once per physics step this copies the player's controls onto the CarController of the same
 * object, and does nothing if there is none. Steering has one source at a time, and analogue
 * values are clamped first.
 */
#include "engine/vehicle/PlayerCarControl.h"

#include "engine/vehicle/CarController.h"
#include "engine/vehicle/SteeringSettings.h"

#include <algorithm>

namespace ht {

void PlayerCarControl::FixedUpdate() {
    auto* car = gameObject().GetComponent<CarController>();
    if (!car) return;
    const InputState& in = world().input();
    const SteeringSettings& settings = SteeringSettings::Of(world());
    float steer = in.steer;
    // With both flags set the wheel wins over tilt.
    if (settings.useSteeringWheel) {
        steer = settings.wheelValue;
    } else if (settings.useTilt) {
        steer = in.tilt;
    }
    car->input.steer = std::clamp(steer, -1.f, 1.f);
    car->input.throttle = std::clamp(in.throttle, 0.f, 1.f);
    car->input.brake = std::clamp(in.brake, 0.f, 1.f);
    car->input.handbrake = in.handbrake;
}

}  // namespace ht
