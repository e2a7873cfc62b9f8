#pragma once
// Runs one demolition derby in the scene "DerbyMode" (and its trial variant "DerbyModeTrial"): the player's
// car and the level's computer cars start in an arena, the start popup (with its rocket offer) waits for the
// player, a countdown releases the cars, one computer car at a time is sent to ram the player, health
// pickups appear, rockets home on the weakest opponent; the player wins by wrecking every computer car and
// loses when the own car is wrecked or falls out with no chances left. Also the clock with its extra time,
// the win screen's points (plain or tripled), level unlocking, pause, the control-scheme and sound toggles
// and the scene changes.

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundSettings.h"
#include "game/modes/common/DrivingControls.h"
#include "game/modes/common/LevelReward.h"
#include "game/modes/derby/DerbyCars.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {
class FollowCamera;
}

namespace game {

class LevelDataDerbyModeScript;

using DerbyCarTemplate = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;

class DerbyModeIGM : public ht::Component, public DerbyMatch {
    HT_COMPONENT(DerbyModeIGM)
  public:
    static DerbyModeIGM* instance;

    bool camAngle = true;
    std::shared_ptr<ht::Material> currentSkybox;
    std::vector<std::shared_ptr<ht::Material>> Skyboxes;
    bool Rotateskybox = true;
    float skyboxRotationSpeed = 0.5f;
    ht::FollowCamera* drivingCamera = nullptr;
    ht::GameObject* drivingCameraObject = nullptr;
    std::vector<DerbyCarTemplate> PlayerVehicles;
    // Computer car templates, indexed by the level's choice of car for each opponent.
    std::vector<DerbyCarTemplate> OpponentPlayers;
    ht::GameObject* loadingScreen = nullptr;
    ht::GameObject* Player = nullptr;  // cleared if the car object goes
    ht::Transform* spawnPoint = nullptr;
    bool GameFinished = false;
    int currentLevel = 0;
    std::vector<ht::GameObject*> OptionalItems;
    bool useSteeringWheel = false;
    ht::GameObject* PausePanel = nullptr;
    ht::GameObject* MissionCompletePanel = nullptr;
    ht::GameObject* MissionFailPanel = nullptr;
    ht::GameObject* timeFinishedPanel = nullptr;
    ht::GameObject* NextBTN = nullptr;
    ht::GameObject* noRewardPanel = nullptr;
    ht::GameObject* controlButtons = nullptr;
    ht::Text* currentPoints = nullptr;
    ht::Text* TotalPoints = nullptr;
    ht::Text* txtPointsX3 = nullptr;
    ht::GameObject* buttonBot1 = nullptr;
    ht::GameObject* buttonBot2 = nullptr;
    ht::Text* LevelFailInfo = nullptr;
    int points = 0;
    ht::Text* TimeShow = nullptr;
    float timer = 0;
    int minutes = 0, seconds = 0;
    bool useTimer = true;
    bool Trial = false;
    // BackGroundMusic, ButtonClickSound, ButtonBackSound, the scheme buttons, their colours and the sound
    // pictures.
    SoundControlSettings settings;

    std::vector<LevelDataDerbyModeScript*> LevlesScript;
    DerbyCarTemplate position;  // the floating label over a computer car (a FollowTarget)
    std::vector<ht::GameObject*> positionpanel;
    std::vector<ht::GameObject*> AICar;
    ht::Button* btnRocket = nullptr;
    ht::Text* StartRaceText = nullptr;
    int TotalChancesleft = 2;
    ht::Text* CarsLeftText = nullptr;
    ht::Text* ChancesLeftText = nullptr;
    ht::Transform* positionCanvas = nullptr;
    ht::Image* HealthImage = nullptr;
    ht::GameObject* CrackPanel = nullptr;
    DerbyCarTemplate healthobject;
    std::vector<ht::MeshRenderer*> enviornmentMeshRenderer;
    std::vector<std::shared_ptr<ht::Material>> enviornmentMaterial;
    bool startGame = false;
    int rand_ = 0;
    float respawingtime = 10;
    DerbyCarTemplate rocketTemplate;
    int numberRocket = 1;
    ht::Text* textNumberRocket = nullptr;
    ht::GameObject* popRocket = nullptr;
    ht::GameObject* startingPopup = nullptr;
    std::shared_ptr<ht::AudioClip> SoundBG1, SoundBG2;
    // The arena's coin places with their coins, and the rocket pickup (set up at the start).
    ht::GameObject* coinParent = nullptr;
    ht::GameObject* rocketPickup = nullptr;
    DerbyCarTemplate coinTemplate;
    DerbyCarTemplate rocketPickupTemplate;
    ht::AudioSource* CountdownBeep = nullptr;
    ht::AudioSource* CountdownGo = nullptr;

    static constexpr int kWinPoints = 500;
    static constexpr double kChaseDelay = 2;
    static constexpr double kFinishDelay = 3;
    static constexpr double kFailDelay = 1.5;

    // ---- buttons
    void startTheRace();
    void WatchAdsGetRocket();
    void ClickButtonRocket();
    void WatchAdsGetRocketPopup();
    void PauseButton(ht::GameObject* panel);
    void ResumeButton(ht::GameObject* panel);
    void RestartLevel();
    void NextLevel();
    void LoadScene(std::string sceneName);
    void modeSelectionClick();
    void ExtraTimeBTN();
    void ExtraTimeSuccess();
    void CollectReward();
    void WatchAdsX2Reward();
    void WatchAdsX2RewardSuccess();
    void camAngleChange();
    void SetControls();
    void SetSteeringControls() { settings.SetSteeringControls(world()); }
    void SettiltControls() { settings.SettiltControls(world()); }
    void SetButtonControls() { settings.SetButtonControls(world()); }
    void ControlSound() { settings.ToggleStoredSound(world()); }
    void playButtonSound() { settings.PlayClick(); }
    void playButtonBackSound() { settings.PlayBack(); }
    void ActivatePanel(ht::GameObject* panel);
    void DeactivatePanel(ht::GameObject* panel);
    // The HUD's reset button: a car left on its side or roof is set back on its wheels where it is.
    void ResetCar();

    // ---- the match (DerbyMatch, for the car components and the pickups)
    bool MatchFinished() const override { return GameFinished; }
    ht::Image* PlayerHealthBar() const override { return HealthImage; }
    void RemoveCar(ht::GameObject* car) override;
    void StartChasing() override;
    void playerHit() override;
    void MissionFail() override;
    void showCarckPanel() override;
    void startSpawnHealthObj() override;
    void EarnRocket() override;
    void PlayerShaken(float speed) override;
    ht::GameObject* GetCarAITarget() const;

    void chasePlayer();
    void startRace();
    void ShowObjects();
    void HideObjects();
    void CheckSound() { settings.CheckSound(world(), 0.3f); }
    void SetValues() { settings.SetValues(world()); }
    void UpdateTotalCarsLeft();
    void UpdateChancesLeft();
    void UpdateRocketText();
    void LevelFinished();
    void ShowLevelComplete();
    void CalculatePoints();
    void UnlockNextLevel();
    void LevelFail();
    void ShowMissionFail();
    void TimeFinished();
    void HideCrack();

    LevelDataDerbyModeScript* levelRecord() const;
    PlayerDerbyScript* playerScript() const;
    // Seconds since the countdown released the cars (0 before).
    double FightTime() const;
    // The health pickup waiting on the arena, if there is one.
    ht::GameObject* HealthOnArena() const { return healthOnArena_; }

    static void Describe(ht::TypeBuilder<DerbyModeIGM>& t);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    ht::Coroutine StartingRace();
    ht::Coroutine HideText();
    ht::Coroutine SpawnHealthObject();
    void setEnviornment();
    void SpawnPlayerVehicle();
    void SpawnOpponentVehicle();
    void SetUpPickups();
    void Hold(ht::GameObject* car, bool hold);
    void BigText(const std::string& text, const ht::Color* colour);
    LevelReward reward_;
    PauseControl pause_{false};
    ht::CoroutineId hideText_ = 0;
    ht::GameObject* healthOnArena_ = nullptr;
    bool countdownStarted_ = false;
    double releasedAt_ = -1;
};

}  // namespace game
