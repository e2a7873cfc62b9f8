#pragma once
// The global steering settings: how the player's steering input is read (keys or on-screen buttons by default,
// an on-screen steering wheel, or tilt). One per world.

#include "engine/core/World.h"

namespace ht {

struct SteeringSettings : World::System {
    bool useSteeringWheel = false;
    bool useTilt = false;

    // The world's settings, created on first use.
    static SteeringSettings& Of(World& world) {
        if (auto* s = world.GetSystem<SteeringSettings>()) return *s;
        return world.AddSystem<SteeringSettings>();
    }
};

}  // namespace ht
