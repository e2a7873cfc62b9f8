/*
 * Fills a level's world with light, fog, sounds and a follow camera, and prepares the factories
 * that later spawn the player's car. StoredCarChoice gives an index meant for the list
 * PlayerCarTemplates returns; no car exists until one of those factories is called.
 */
#include "game/modes/common/LevelSceneParts.h"
#include "game/menu/CarPaint.h"

#include "engine/platform/Log.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/Keys.h"
#include "game/core/SoundManager.h"
#include "game/effects/EngineSound.h"
#include "game/effects/ImpactSound.h"
#include "game/modes/common/ModeSceneUi.h"
#include "game/modes/stunt/StuntScene.h"

#include <fmt/format.h>

namespace game {

void AddSunAndFog(ht::World& w, float fogStart, float fogEnd) {
    auto& rs = w.renderSettings();
    rs.fog = true;
    rs.fogStart = fogStart;
    rs.fogEnd = fogEnd;
    auto& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<ht::Light>().intensity = 1.1f;
}

void AddLevelSounds(ht::World& w, SoundControlSettings& settings,
                    std::vector<std::shared_ptr<ht::AudioClip>>& music) {
    // Tracks are appended in order, music_bg_0 to music_bg_3, so index and track number agree only
    // if `music` comes in empty. The source below starts out with track 0 as its clip.
    for (int i = 0; i < 4; ++i)
        music.push_back(w.resources().LoadClip(fmt::format("Sounds/music_bg_{}", i)));
    settings.BackGroundMusic = &SceneSound(w, "BackGroundMusic", "Sounds/music_bg_0", 0.8f);
    settings.ButtonClickSound = &SceneSound(w, "ButtonClickSound", "Sounds/button_click");
    settings.ButtonBackSound = &SceneSound(w, "ButtonBackSound", "Sounds/button_back");
    auto& soundManager = w.CreateObject("SoundManager").AddComponent<SoundManager>();
    soundManager.sourceCoin = &SceneSound(w, "CoinSound", "Sounds/coin");
}

// No target is set here, so the caller has to give the camera its car.
ht::FollowCamera& AddDrivingCamera(ht::World& w, float farClip) {
    auto& camObj = w.CreateObject("DrivingCamera");
    camObj.AddComponent<ht::Camera>().farClip = farClip;
    auto& follow = camObj.AddComponent<ht::FollowCamera>();
    follow.distance = 6;
    follow.height = 2.5f;
    return follow;
}

std::vector<CarFactory> PlayerCarTemplates(std::function<void(ht::GameObject&)> addScript) {
    std::vector<CarFactory> out;
    for (int i = 0; i < ht::kCarCount; ++i) {
        // Index and script are captured by value because the factory is called after this loop has
        // ended; a reference to either would dangle.
        out.push_back(
            [i, addScript](ht::World& world, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
                ht::World::BuildScope scope(world);
                ht::GameObject& car = ht::SpawnCar(world, i, pos, rot);
                car.tag = "Player";
                // The mode's script goes on before the sounds, controls and paint, so those steps
                // already find it on the car.
                addScript(car);
                car.AddComponent<EngineSound>();
                car.AddComponent<ImpactSound>();
                AddPlayerControls(world, car);
                ApplyStoredPaint(world, car, i);
                return car;
            });
    }
    return out;
}

int StoredCarChoice(ht::World& w, int templates) {
    int car = w.prefs().GetInt(Keys::SelectedVehicle, 0);
    // With 5 templates, 0 to 4 pass, while -1 or 5 falls back to car 0. The stored value itself is
    // left as it was.
    if (car >= 0 && car < templates) return car;
    ht::Log::Warn("Stored car {} does not exist: driving car 0", car);
    return 0;
}

}  // namespace game
