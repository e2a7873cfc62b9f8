#pragma once
// The sky of a level run: one of the unlocked skies drawn at start, turned slowly while the level runs.

#include "engine/core/World.h"
#include "engine/render/Render.h"

#include <memory>
#include <vector>

namespace game {

// Draws uniformly among skies 0 and 1 and every sky n >= 2 whose "Skybox" + n is non-zero, and makes it the
// scene's sky. Returns the chosen material (null when there are no skies).
std::shared_ptr<ht::Material> PickSky(ht::World& w, const std::vector<std::shared_ptr<ht::Material>>& skies);

// The sky's "_Rotation" for `seconds` of game time at `degreesPerSecond`.
void RotateSky(ht::Material* sky, float seconds, float degreesPerSecond);

}  // namespace game
