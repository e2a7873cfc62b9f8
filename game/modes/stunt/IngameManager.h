/*
 * Declares the component that owns the state of one stunt run: the chosen level, the car, the
 * clock and the interface objects it shows and hides. The object pointers are plain and start out
 * null, so the methods test them before use. Start fills in the level, car and sky, SkipBtn lets
 * the clock run, and GameFinished stops it. Most operations are public because they are also
 * registered by name in Describe, while the engine's lifecycle calls are protected.
 */
#pragma once
// Runs one stunt level in the scene "Game": the intro fly-over until Skip, the level clock, pause and resume,
// time-out and out-of-lives, and the end of the run (the level-complete screen with its reward, unlocking the
// next level and the next mode, next level / retry / menu, failure and the old-car notice).

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundSettings.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/DrivingControls.h"
#include "game/modes/common/LevelReward.h"

#include <functional>
#include <memory>
#include <vector>

namespace ht {
class FollowCamera;
}

namespace game {

class LevelDataScript;
class PlayerScript;

using CarTemplate = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;

// As a LivesListener it is registered for Mode::Stunts while enabled, and receives LifeLost,
// ExtraLifeSuccess and LevelFailLives through that interface.
class IngameManager : public ht::Component, public LivesListener {
    HT_COMPONENT(IngameManager)
  public:
    // Set in Awake and cleared in OnDestroy, so it can be null outside a stunt level; check before
    // use.
    static IngameManager* instance;

    // Indexed directly by currentLevel. Index 0 is used only when there is no other record to fall
    // back on.
    std::vector<LevelDataScript*> LevlesScript;
    // Indexed by the stored car choice, so the order of the templates decides which car a stored
    // number means.
    std::vector<CarTemplate> PlayerVehicles;
    // Set by SpawnPlayer; null until then, and for good if the level could not be started.
    ht::GameObject* Player = nullptr;
    // Taken from the level record in Start.
    ht::Transform* spawnPoint = nullptr;
    int currentLevel = 0;
    float timer = 0;
    int minutes = 0, seconds = 0;
    // False during the intro, so no time is lost before Skip is pressed.
    bool useTimer = false;
    // Stops the clock and makes LateUpdate turn the camera towards the car.
    bool GameFinished = false;
    ht::Text* TimeShow = nullptr;
    std::vector<ht::GameObject*> OptionalItems;
    // Result of the last SetControls call, handed on whenever the driving controls are shown or
    // hidden.
    bool useSteeringWheel = false;
    ht::FollowCamera* drivingCamera = nullptr;
    ht::GameObject* drivingCameraObject = nullptr;
    std::vector<std::shared_ptr<ht::Material>> Skyboxes;
    std::shared_ptr<ht::Material> currentSkybox;
    bool Rotateskybox = true;
    float skyboxRotationSpeed = 0.5f;
    bool camAngle = true;

    ht::GameObject* SkipButton = nullptr;
    ht::GameObject* loadingScreen = nullptr;
    ht::GameObject* tutoObjects = nullptr;
    ht::GameObject* MissionCompletePanel = nullptr;
    ht::GameObject* MissionFailPanel = nullptr;
    ht::GameObject* timeFinishedPanel = nullptr;
    ht::GameObject* NextBTN = nullptr;
    ht::GameObject* modeDialogue = nullptr;
    ht::Text* textUnlockMode = nullptr;
    ht::GameObject* oldCarShowDialogue = nullptr;
    ht::Text* oldcarText = nullptr;
    ht::GameObject* buttonBot1 = nullptr;
    ht::GameObject* buttonBot2 = nullptr;
    ht::Text* currentPoints = nullptr;
    ht::Text* TotalPoints = nullptr;
    ht::Text* txtPointsX3 = nullptr;
    ht::GameObject* ownAd = nullptr;
    int points = 0;

    std::vector<std::shared_ptr<ht::AudioClip>> listSoundBG;
    // BackGroundMusic, ButtonClickSound, ButtonBackSound and the settings icons.
    SoundControlSettings settings;

    // ---- level controller
    void SetControls();
    void HideObjects();
    void ShowObjects();
    void CheckSound() { settings.CheckSound(world()); }
    void SetValues() { settings.SetValues(world()); }
    void SetSteeringControls() { settings.SetSteeringControls(world()); }
    void SettiltControls() { settings.SettiltControls(world()); }
    void SetButtonControls() { settings.SetButtonControls(world()); }
    void ControlSound();
    void PauseButton(ht::GameObject* panel);
    void ResumeButton(ht::GameObject* panel);
    void SkipBtn();
    void camAngleChange();
    void ResetCar();
    void LifeLost() override;
    void ExtraLifeSuccess() override;
    void TimeFinished();
    void ExtraTimeBTN();
    void ExtraTimeSuccess();
    // The time-out panel's reward button: a reward video that, watched to the end, grants the extra time.
    void ExtraTimeReward();
    void ActivatePanel(ht::GameObject* panel);
    void DeactivatePanel(ht::GameObject* panel);
    void playButtonSound() { settings.PlayClick(); }
    void playButtonBackSound() { settings.PlayBack(); }
    void ownadClick();
    void ownadCloseClick();

    // ---- end of the run
    void LevelFinished();
    void ShowLevelComplete();
    void CalculatePoints();
    void UnlockNextLevel();
    void CollectReward();
    void WatchAdsX2Reward();
    void WatchAdsX2RewardSuccess();
    void NextLevel();
    void RestartLevel();
    void LoadScene(std::string SceneName);
    void modeSelectionClick();
    void LevelFail();
    void LevelFailLives() override;
    // Also called through the old-car subscription made in OnEnable.
    void checkForold();

    PlayerScript* playerScript() const;
    static void Describe(ht::TypeBuilder<IngameManager>& t);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SpawnPlayer();
    // Works on the freshly spawned car and must run once per car, since it divides the current
    // limits.
    void ApplyOldCarHandicap();
    // Handle from SubscribeOldCar, set back to 0 once OnDisable has given it up.
    int oldCarSubscription_ = 0;
    // Shared by PauseButton and ResumeButton, so both must go through the same manager.
    PauseControl pause_;
    LevelReward reward_;
    // World time at Start, kept as a double so that later differences stay exact enough.
    double levelStartTime_ = 0;
};

}  // namespace game
