#pragma once
// How the player's car reads its steering, for the whole world: keys or on-screen buttons (both off), the
// on-screen steering wheel, or tilt (a gamepad stick or the mouse on the desktop). The modes set it from
// the stored control scheme; PlayerCarControl reads it.

#include "engine/core/World.h"

namespace ht {

struct SteeringSettings : World::System {
    bool useSteeringWheel = false;
    bool useTilt = false;
    // The on-screen wheel's position, -1 .. 1, written by the UI that draws it.
    float wheelValue = 0;

    // The world's settings, created on first use.
    static SteeringSettings& Of(World& world) {
        if (auto* s = world.GetSystem<SteeringSettings>()) return *s;
        return world.AddSystem<SteeringSettings>();
    }
};

}  // namespace ht
