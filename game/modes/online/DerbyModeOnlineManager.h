#pragma once
// Runs the derby of the scene "DerbyModeOnline", staged as an online match: a cover while five named
// opponents with country flags join one after another, the starting offer and the 3-2-1 countdown, the clock
// and the safe area that closes once 170 s or less are left, the opponent that chases the player chosen in
// turns, health pickups and the player's rockets; then the scoreboard, the player's rank, the end of the
// match, its points and leaving the scene. Nothing goes over a network: every opponent is a computer car.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundSettings.h"
#include "game/modes/common/DrivingControls.h"
#include "game/modes/common/LevelReward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {
class FollowCamera;
}

namespace game {

class LevelDataDerbyModeScript;
class ProfileCar;
class AIDerbyOnlineScript;
class PlayerDerbyOnlineScript;

using OnlineCarTemplate = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;

class DerbyModeOnlineManager : public ht::Component {
    HT_COMPONENT(DerbyModeOnlineManager)
  public:
    static DerbyModeOnlineManager* instance;
    // The arena entry the match is always played on, whatever the menu stored.
    static constexpr int kArenaIndex = 5;

    bool camAngle = true;
    std::shared_ptr<ht::Material> currentSkybox;
    std::vector<std::shared_ptr<ht::Material>> Skyboxes;
    bool Rotateskybox = true;
    float skyboxRotationSpeed = 0.5f;
    ht::FollowCamera* drivingCamera = nullptr;
    std::vector<LevelDataDerbyModeScript*> LevlesScript;
    std::vector<OnlineCarTemplate> PlayerVehicles;
    std::vector<OnlineCarTemplate> OpponentPlayers;  // five, one per joining player
    std::vector<ht::MeshRenderer*> enviornmentMeshRenderer;
    std::vector<std::shared_ptr<ht::Material>> enviornmentMaterial;

    ht::GameObject* Player = nullptr;
    std::vector<ht::GameObject*> positionpanel;           // the floating name-and-health tag of each opponent
    std::function<ht::GameObject&(ht::World&)> position;  // the tag template
    ht::GameObject* positionCanvas = nullptr;
    std::vector<ht::GameObject*> AICar;  // opponents still in the match, in join order
    ht::Transform* spawnPoint = nullptr;
    bool GameFinished = false;
    int currentLevel = kArenaIndex;
    bool useSteeringWheel = false;
    int points = 0;
    int TotalChancesleft = 2;
    float timer = 0;
    int minutes = 0, seconds = 0;
    bool useTimer = true;
    bool startGame = false;
    int rand = 0;
    float respawingtime = 0;
    int numberRocket = 1;
    int maxAICar = 5;
    std::vector<ProfileCar*> listProfileCarGamePlay;
    std::vector<bool> listCheckCarDestroy;
    int countCarDestroy = 0;
    bool checkPlayWarning = false;
    int rankPlayer = 6;
    bool theMatchIsOver = false;
    std::vector<std::string> listCurrentName;
    bool Trial = false;

    // ---- scene objects
    ht::GameObject* loading1 = nullptr;  // the cover while the opponents join
    ht::Text* loadingJoined = nullptr;   // "PLAYERS 3/6" on the cover
    ht::GameObject* startingPopup = nullptr;
    ht::GameObject* popRocket = nullptr;
    ht::GameObject* loadingScreen = nullptr;
    ht::GameObject* PausePanel = nullptr;
    ht::GameObject* MissionCompletePanel = nullptr;
    ht::GameObject* MissionFailPanel = nullptr;
    ht::GameObject* NextBTN = nullptr;
    ht::GameObject* CrackPanel = nullptr;
    ht::GameObject* effectWarning = nullptr;
    ht::GameObject* boxWarning = nullptr;
    ht::GameObject* rocketButton = nullptr;
    ht::GameObject* profileCarParentGamePlay = nullptr;
    std::function<ht::GameObject&(ht::World&, ht::GameObject& parent)> profileCarFrefab;
    OnlineCarTemplate healthobject;
    OnlineCarTemplate rocketTemplate;
    std::vector<ht::GameObject*> OptionalItems;
    ht::Image* imageCarPlayer = nullptr;
    ht::Image* HealthImage = nullptr;  // the player's health bar
    ht::Text* TimeShow = nullptr;
    ht::Text* StartRaceText = nullptr;
    ht::Text* CarsLeftText = nullptr;
    ht::Text* ChancesLeftText = nullptr;
    ht::Text* textNumberRocket = nullptr;
    ht::Text* textRankPlayerComplete = nullptr;
    ht::Text* currentPoints = nullptr;
    ht::Text* TotalPoints = nullptr;
    ht::Text* txtPointsX3 = nullptr;
    ht::GameObject* buttonBot1 = nullptr;
    ht::GameObject* buttonBot2 = nullptr;
    ht::AudioSource* WarningSound = nullptr;
    std::vector<std::shared_ptr<ht::AudioClip>> listSoundBG;
    // BackGroundMusic, ButtonClickSound, ButtonBackSound, the scheme buttons, their colours and the sound
    // pictures.
    SoundControlSettings settings;

    // ---- the match (set-up, opponents, clock)
    void StartChasing();
    void chasePlayer();
    void startSpawnHealthObj();
    void SetTextNumberRocket();
    void SetUpEffectWarning(bool show);
    void showCarckPanel();
    void HideCrackPanel();
    void ClickButtonRocket();
    void EarnRocket();
    void WatchAdsGetRocket();
    void WatchAdsGetRocketPopup() {}
    void startTheRace();
    void startRace();
    void UpdateTotalCarsLeft();
    // The opponent a rocket goes for: the one with the least health, the earlier joined on a tie.
    ht::GameObject* GetCarAITarget() const;

    // ---- standings and result
    void RemoveCar(ht::GameObject* car, int idCar, std::string name);
    void UpdateProfileCar(int idCar);
    void ChangeRankPlayer();
    void ChangeRankPlayerLast();
    void playerHit();
    void MissionFail();
    void LevelFail();
    void LevelFinished();
    void ShowLevelComplete();
    void CalculatePoints();
    void CollectReward();
    void WatchAdsX2Reward();
    void RestartLevel();
    void NextLevel();
    void LoadScene(std::string SceneName);
    void modeSelectionClick();
    void UnlockNextLevel();
    void HideText();

    // ---- the pause menu and the buttons
    void PauseButton(ht::GameObject* panel);
    void ResumeButton(ht::GameObject* panel);
    void ActivatePanel(ht::GameObject* panel);
    void DeactivatePanel(ht::GameObject* panel);
    void camAngleChange();
    void ResetCar() {}  // no reset button in a derby; the HUD's hook asks for one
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

    LevelDataDerbyModeScript* levelRecord() const;
    PlayerDerbyOnlineScript* playerScript() const;
    // The joining is over: the starting offer may start the match.
    bool joined() const { return joined_; }

    static void Describe(ht::TypeBuilder<DerbyModeOnlineManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    ht::Coroutine SpawnOpponentVehicle();
    ht::Coroutine StartingRace();
    ht::Coroutine SpawnHealthObject();
    void setEnviornment();
    void LoadImageCarPlayer();
    void SpawnPlayerVehicle();
    void HoldCar(ht::GameObject* car, bool hold);
    void ShowRaceText(const std::string& text, ht::Color color);
    PauseControl pause_{false};
    LevelReward reward_;
    bool joined_ = false;
    bool started_ = false;
    bool completed_ = false;
};

}  // namespace game
