#pragma once
// The world side of every level scene: sun and fog, the music and button sounds, the driving camera and the
// player's car templates. Each mode adds its own controller, level records and car script.

#include "engine/core/World.h"
#include "game/core/SoundSettings.h"

#include <functional>
#include <memory>
#include <vector>

namespace ht {
class FollowCamera;
}

namespace game {

void AddSunAndFog(ht::World& w, float fogStart, float fogEnd);
// The four music tracks into `music`, the music and button sources into `settings`, and the coin sound.
void AddLevelSounds(ht::World& w, SoundControlSettings& settings,
                    std::vector<std::shared_ptr<ht::AudioClip>>& music);
// "DrivingCamera": a camera with the follow controller 6 m behind and 2.5 m above the car.
ht::FollowCamera& AddDrivingCamera(ht::World& w, float farClip);

using CarFactory = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;
// One template per garage car: the car tagged "Player" with its engine and impact sounds and the player's
// controls, and whatever `addScript` puts on it (the mode's car component).
std::vector<CarFactory> PlayerCarTemplates(std::function<void(ht::GameObject&)> addScript);
// The stored "SelectedVehicle" when one of `templates` cars has that index, else car 0 (with a warning).
int StoredCarChoice(ht::World& w, int templates);

}  // namespace game
