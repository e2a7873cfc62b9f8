/*
 * Chooses a run's skybox from an index list of unlocked materials and turns it by writing an angle
 * to the material.
 */
#include "game/modes/common/ModeSky.h"

#include "game/core/Keys.h"

namespace game {

std::shared_ptr<ht::Material> PickSky(ht::World& w, const std::vector<std::shared_ptr<ht::Material>>& skies) {
    if (skies.empty()) return nullptr;
    std::vector<int> choices;
    // With four skies and only number 3 unlocked, choices becomes {0, 1, 3}.
    for (int n = 0; n < static_cast<int>(skies.size()); ++n)
        if (n < 2 || w.prefs().GetInt(Keys::Indexed(Keys::Skybox, n), 0) != 0) choices.push_back(n);
    int pick = choices[static_cast<std::size_t>(w.random().Range(0, static_cast<int>(choices.size())))];
    auto sky = skies[static_cast<std::size_t>(pick)];
    w.renderSettings().skybox = sky;
    return sky;
}

void RotateSky(ht::Material* sky, float seconds, float degreesPerSecond) {
    // The angle is absolute, so pass total elapsed time: 10 seconds at 2 degrees gives 20.
    if (sky) sky->SetFloat("_Rotation", seconds * degreesPerSecond);
}

}  // namespace game
