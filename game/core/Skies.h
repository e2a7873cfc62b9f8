#pragma once
// The game's skies, in the order every scene lists them: skies 0 and 1 are always available, the others are
// unlocked one by one ("Skybox" + n, n = 2 to 6): sunset, starry night, pink dawn, storm and aurora.

#include "engine/render/Render.h"

#include <memory>
#include <vector>

namespace game {

std::vector<std::shared_ptr<ht::Material>> MakeSkies();

}  // namespace game
