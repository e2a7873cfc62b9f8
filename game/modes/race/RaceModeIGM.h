#pragma once
// Runs one race in the scene "SecondMode" (and its trial variant "SecondModeTrial"): the grid, the light
// countdown that releases every car 5.5 s after the start, the level clock with its free extra time, the
// finish ranking, the win screen's points (plain or tripled), level unlocking, pause, lives and respawns, the
// control-scheme and sound toggles of the pause menu and the scene changes. Every car is held on its grid
// place until the lights turn green.

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundSettings.h"
#include "game/hud/UIGamePlay.h"
#include "game/modes/common/DrivingControls.h"
#include "game/modes/common/LevelReward.h"
#include "game/modes/race/RaceStandings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {
class FollowCamera;
}

namespace game {

class LevelDataRaceModeScript;
class PlayerRaceScript;

using RaceCarTemplate = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;

class RaceModeIGM : public ht::Component, public LivesListener {
    HT_COMPONENT(RaceModeIGM)
  public:
    static RaceModeIGM* instance;

    bool camAngle = true;
    ht::GameObject* modeDialogue = nullptr;
    std::shared_ptr<ht::Material> currentSkybox;
    std::vector<std::shared_ptr<ht::Material>> Skyboxes;
    bool Rotateskybox = true;
    float skyboxRotationSpeed = 0.5f;
    ht::FollowCamera* drivingCamera = nullptr;
    ht::GameObject* drivingCameraObject = nullptr;
    std::vector<LevelDataRaceModeScript*> LevlesScript;
    std::vector<RaceCarTemplate> PlayerVehicles;
    // Computer car templates. Indexed by the level's choice of car for each opponent (opponentCars); a
    // level that names none uses them in order.
    std::vector<RaceCarTemplate> OpponentPlayers;
    ht::GameObject* loadingScreen = nullptr;
    ht::GameObject* Player = nullptr;
    std::vector<ht::GameObject*> AICar;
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
    ht::GameObject* SkipButton = nullptr;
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
    bool useTimer = false;
    std::vector<std::shared_ptr<ht::AudioClip>> listSoundBG;
    std::vector<ht::Image*> Lights;
    std::shared_ptr<ht::Sprite> GreenLight, RedLight;
    ht::GameObject* LightsPanel = nullptr;
    bool Trial = false;
    // BackGroundMusic, ButtonClickSound, ButtonBackSound, the scheme buttons, their colours and the sound
    // pictures.
    SoundControlSettings settings;
    ht::AudioSource* CountdownBeep = nullptr;  // each red light
    ht::AudioSource* CountdownGo = nullptr;    // the green

    // Live standings: the HUD's "2/5", and the finishing order with times and the best time on the result
    // screens.
    ht::Text* PositionShow = nullptr;
    ht::Text* StandingsText = nullptr;
    ht::Text* BestTimeText = nullptr;
    ht::Text* FailStandingsText = nullptr;
    RaceStandings standings;

    // ---- the race
    void CheckPosition(int PositionNo, int type, ht::GameObject* car);
    void ShowLevelComplete();
    void CalculatePoints();
    void UnlockNextLevel();
    void CollectReward();
    void WatchAdsX2Reward();
    void WatchAdsX2RewardSuccess();
    void NextLevel();
    void RestartLevel();
    void LoadScene(std::string sceneName);
    void modeSelectionClick();
    void TimeFinished();
    void ExtraTimeBTN();
    void ExtraTimeSuccess();
    void ResetCar();
    void LifeLost() override;
    void ExtraLifeSuccess() override;
    void LevelFailLives() override;
    void LevelFail();
    void LevelFinished();
    void startRace();

    // ---- the pause menu and the buttons
    void PauseButton(ht::GameObject* panel);
    void ResumeButton(ht::GameObject* panel);
    void SkipBtn();
    void camAngleChange();
    void SetControls();
    void HideObjects();
    void ShowObjects();
    void CheckSound() { settings.CheckSound(world()); }
    void SetValues() { settings.SetValues(world()); }
    void SetSteeringControls() { settings.SetSteeringControls(world()); }
    void SettiltControls() { settings.SettiltControls(world()); }
    void SetButtonControls() { settings.SetButtonControls(world()); }
    void ControlSound() { settings.ToggleStoredSound(world()); }
    void playButtonSound() { settings.PlayClick(); }
    void playButtonBackSound() { settings.PlayBack(); }
    void ActivatePanel(ht::GameObject* panel);
    void DeactivatePanel(ht::GameObject* panel);

    // The level record of this run (null before the start or when the stored level does not exist).
    LevelDataRaceModeScript* levelRecord() const;
    // The player's route through the level: a waypoint container whose children, in order, run along the
    // middle of the course from the grid to past the finish line (the same kind of container the computer
    // cars follow). For an autopilot driving the player's car. Null before the level has started.
    ht::GameObject* PlayerRoute() const;
    PlayerRaceScript* playerScript() const;
    // Seconds since the lights turned green (0 before).
    double RaceTime() const;

    static void Describe(ht::TypeBuilder<RaceModeIGM>& t);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    ht::Coroutine StartingRace();
    void setEnviornment();
    void SpawnPlayerVehicle();
    void SpawnOpponentVehicle();
    void HoldOnGrid(ht::GameObject* car, bool hold);
    void ShowStandings();
    PauseControl pause_{true};
    LevelReward reward_;
    double greenAt_ = -1;
    bool introShowing_ = false;
};

}  // namespace game
