#pragma once
// Scene 1's controller: prepares the menu when it opens (first-start values, sound, the steering-scheme
// display, the car on the stand, the level grids), opens the derby and racing modes for reward videos, gives
// coins for a video, hands the chosen car and level to a mode's scene behind the loading panel, asks before
// quitting, and runs the garage (browse, buy, unlock by videos, paint, select). Operations are bound to the
// menu's buttons; the level buttons and the menu hub call the rest.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundSettings.h"
#include "game/menu/LevelButton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class OrbitCamera;

// Builds one car for the stand (the scene's car template list).
using StandCarTemplate = std::function<ht::GameObject&(ht::World&, const ht::Vec3&, const ht::Quat&)>;
// Builds one level button under a grid's parent.
using LevelButtonTemplate = std::function<LevelButton&(ht::World&, ht::GameObject& parent)>;

class MainMenuManager : public ht::Component {
    HT_COMPONENT(MainMenuManager)
  public:
    static MainMenuManager* instance;

    // ---- menu flow
    float TimetoWait = 0.1f;
    bool CheckSound = false;
    int currentVehicle = 0;
    ht::GameObject* LoadingPanel = nullptr;
    ht::GameObject* ExitPanel = nullptr;
    ht::GameObject* MainMenuPanel = nullptr;
    ht::GameObject* upperPanel = nullptr;
    ht::GameObject* modeSelection = nullptr;
    ht::GameObject* PopUnlockMode = nullptr;
    ht::GameObject* LevelSelectionPanel = nullptr;
    ht::GameObject* RaceLevelSelectionPanel = nullptr;
    ht::GameObject* DerbyLevelSelectionPanel = nullptr;
    ht::GameObject* MainMenuCar = nullptr;
    OrbitCamera* CameraScript = nullptr;
    ht::GameObject* thanksGiving = nullptr;
    ht::GameObject* uiLogin7Day = nullptr;
    ht::GameObject* button7Day = nullptr;
    std::vector<std::shared_ptr<ht::AudioClip>> listSoundBG;
    // BackGroundMusic, ButtonClickSound, ButtonBackSound, the scheme icons and their tints, the sound icons.
    SoundControlSettings settings;

    // ---- level grids
    LevelButtonTemplate levelStuntsTemplate, levelRaceTemplate, levelDerbyTemplate;
    ht::GameObject* levelStuntsParent = nullptr;
    ht::GameObject* levelRaceParent = nullptr;
    ht::GameObject* levelDerbyParent = nullptr;
    int countLevelStunts = 0, countLevelRace = 0, countLevelDerby = 0;
    std::vector<LevelButton*> ListLevelStunts, ListLevelRace, ListLevelDerby;
    // The fixed-button form of the grids (CheckLockLevels); empty in this menu.
    std::vector<ht::Button*> LevelBTNs, RaceLevelBTNs, DerbyLevelBTNs;
    std::vector<ht::GameObject*> Locks, RaceLocks, DerbyLocks;
    std::shared_ptr<ht::Sprite> currentLevel;  // marks the level to play next

    // ---- garage
    std::vector<StandCarTemplate> PlayerVehicles;
    ht::GameObject* Player = nullptr;
    ht::Transform* SpawnObject = nullptr;
    std::vector<int> CarUnlockingPoints;
    ht::Text* vehiclePrice = nullptr;
    ht::Button* PlayBTN = nullptr;
    ht::GameObject* BuyBTN = nullptr;
    ht::GameObject* insufficeintCoinsPanel = nullptr;
    ht::GameObject* buySuccessCoinsPanel = nullptr;
    ht::GameObject* ColorSelectionPanel = nullptr;
    std::vector<std::shared_ptr<ht::Material>> CarsMAterial;
    std::vector<ht::Color> Colors;
    std::vector<ht::GameObject*> arrowCurentCar, imgPopCurentCar, imgLockCar;
    ht::GameObject* btnWatchAdsUnlockCar = nullptr;
    ht::Text* txtCurrentCountWatchAds = nullptr;
    ht::Text* txtMaxCountWatchAds = nullptr;
    std::vector<int> maxCountWatchAds;
    ht::Image* imageFillSpeed = nullptr;
    ht::Image* imageFillAcelerate = nullptr;
    ht::Image* imageFillControl = nullptr;
    std::vector<float> valueSpeed, valueAcelerate, valueControl;
    ht::Text* carName = nullptr;  // the name of the car on the stand
    std::vector<std::string> carNames;

    // ---- menu flow operations
    void SetValues();
    void LoadScene();
    void LoadRacingScene();
    void LoadDerbygScene();
    void ClickPlayTrial(int mode);
    void Setvalues(int LevelNo);
    void WatchAdsUnlockDerbyMode();
    void WatchAdsUnlockRacingMode();
    void MoveStuntMode();
    void WatchAdsGet200Coin(int number);
    void ShowPopExit();
    void ExitYesClick();
    void ExitNoClick();
    void ShowPopLogin7D();
    void BackSceneStart();
    void BackSceneMenu();
    void EnableCameraScript();
    void DisableCameraScript();
    void ActivatePanel(ht::GameObject* Panel);
    void DeactivatePanel(ht::GameObject* Panel);
    void StartLoadingScene(std::string sceneName);
    void SetSteeringControls() { settings.SetSteeringControls(world()); }
    void SettiltControls() { settings.SettiltControls(world()); }
    void SetButtonControls() { settings.SetButtonControls(world()); }
    void ControlSound();
    void playButtonSound() { settings.PlayClick(); }
    void playButtonBackSound() { settings.PlayBack(); }
    void SettingBTn() {}
    void rewardADShow() {}
    void IncreaseTotalPoint(int point, ht::Vec3 posStart);
    void CheckLogin7Day();

    // ---- level grids
    void CreateLevel();
    void UnlockNextLevel(int mode, int level);
    void CheckLockLevels();
    // The button of a mode's level (1-based), or null.
    LevelButton* LevelButtonOf(ModeLevel mode, int level) const;

    // ---- garage
    void NextCar();
    void PreviousCar();
    void ChangeCar(int number);
    void ShowCar(int number);
    void CheckVehicle();
    void SetupListCar();
    void SetUpUnlockCar();
    void SetupTextWatchAdsUnlockCar();
    void CheckBtnWatchAdsUnlockCar();
    void HideBtnWatchAdsUnlockCar();
    void BuyVehicle();
    void WatchAdsUnlockCar();
    void UnlockCarByAds();
    void UnlockCar(int levelCar);
    void NextCarUnlockLV89(int levelCar);
    void SelectCar();
    void ChangeColor(int colorIndex);
    bool Owns(int car) const;
    int carCount() const { return static_cast<int>(PlayerVehicles.size()); }

    // The desktop's Back (Esc, gamepad B): closes the uppermost screen, or asks whether to quit.
    void Back();
    // Opens a screen straight away: "Main", "Modes", "Garage", "Stunts", "Race" or "Derby" (scripts,
    // screenshots).
    void OpenScreen(std::string screen);
    // The screen the next menu opens on (the command line's --menu).
    static std::string startScreen;

    static void Describe(ht::TypeBuilder<MainMenuManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    ht::Coroutine StartSceneAfterLoading(std::string sceneName);
    ht::Coroutine EffectFillParam(float target, ht::Image* img);
    void ShowLoadingScene();
    void SpawnStandCar();
    void ApplySoundSetting(bool on);
    std::vector<ht::CoroutineId> fills_;
};

// Only keeps its static instance (scenes refer to it).
class MenuController : public ht::Component {
    HT_COMPONENT(MenuController)
  public:
    static MenuController* instance;

  protected:
    void Awake() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
