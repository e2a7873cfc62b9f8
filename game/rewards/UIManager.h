#pragma once
// The main menu's hub: the coin counter and the coins that fly into it, the popups (settings, skies, daily
// missions, rating, car-unlock notice, no network), the mode tabs and the entry into the online derby, the
// daily-mission badge, the big-bonus button and the sky behind the menu. Reached through its static instance.

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class GameManager;
class UiAnimator;

class UIManager : public ht::Component {
    HT_COMPONENT(UIManager)
  public:
    static UIManager* instance;
    GameManager* gameManager = nullptr;

    // ---- rating
    ht::GameObject* popRate = nullptr;
    ht::GameObject* Rate = nullptr;
    ht::GameObject* Rate_success = nullptr;
    std::vector<ht::Image*> _Star;
    std::shared_ptr<ht::Sprite> starOn, starOff;
    ht::GameObject* textRate = nullptr;
    ht::GameObject* textEpRate = nullptr;

    // ---- popups
    ht::GameObject* popDailyMission = nullptr;
    ht::GameObject* popSetting = nullptr;
    ht::GameObject* popSkybox = nullptr;
    ht::GameObject* popNotiUnlockCar = nullptr;
    ht::GameObject* popInternet = nullptr;

    // ---- coin flight
    ht::GameObject* posStartEffCoin1 = nullptr;
    ht::GameObject* posStartEffCoin2 = nullptr;
    ht::GameObject* posStartEffCoin3 = nullptr;
    ht::GameObject* posStartEffCoin4 = nullptr;
    ht::GameObject* posEndEffCoin = nullptr;
    std::vector<ht::GameObject*> effcoin;
    ht::Text* TotalCoins = nullptr;

    // ---- daily missions and the big bonus
    ht::GameObject* noticeDailyMission = nullptr;
    ht::Text* txtNoticeDailyMission = nullptr;
    ht::Text* txtCountDownBigBonus = nullptr;
    ht::Image* imageFillBigBonus = nullptr;
    UiAnimator* animBigBonus = nullptr;
    ht::Button* btnBigBonus = nullptr;
    bool fillBigBonusFull = false;
    std::vector<ht::GameObject*> mission;
    int countNotice = 0;
    int maxCountAds = 1;
    std::vector<int> maxCountWin{1, 3, 5};

    // ---- sky
    std::vector<std::shared_ptr<ht::Material>> Skyboxes;
    std::shared_ptr<ht::Material> currentSkybox;
    bool Rotateskybox = false;
    float skyboxRotationSpeed = 1;

    // ---- car-unlock notice
    ht::GameObject* handUnlockCar = nullptr;
    int levelCarNoticeUnlock = 0;
    ht::GameObject* textGirl = nullptr;  // not used

    // A short line over the menu (an address this computer cannot open), hidden again after a moment.
    ht::Text* txtMessage = nullptr;

    void UpdatePoints();
    void ShowPopSetting();
    void ShowPopSkybox();
    void HidePopSkybox();
    void ShowDailyMission();
    void ShowPopRateUs(int epRate);
    void HintPopRate();
    void Rate_Star(int index);
    // 1 derby, 2 stunts, 3 racing, 4 free, 5 the online derby (which then starts); others change nothing.
    void ChangeMode(int mode);
    void PlayDerByModeOnline();
    void ClosePopInternet();
    void ShowPopNotiUnlockCar(int levelCar);
    void HintPopNotiUnlockCar();
    void ShowHandUnlockCar(float time);

    // ---- coins: the counter counts up to the stored total, the coins fly from an anchor or a point.
    void StartEffectCoin(int point);
    void StartEffect200Coin(int numberPos);
    void StartEffectDailyMission(ht::Vec3 posStart, int point);
    void StartEffCoin(int number);
    void StartEffCoinDailyMission(ht::Vec3 posStart);
    void ScaleIconCoin();

    // ---- daily missions
    void StartCheckMission();
    void CheckMission(int number);
    void SetUpButtonDailyMission();
    void SetUpButtonDailyMission(int notice);

    // ---- big bonus
    void CheckFillBigBonus();
    void BigBonusFull();
    void WatchAdsBigBonus();
    void GetBigBonusSuccess();
    // "m:ss" of the seconds left; "0:00" below zero.
    static std::string BigBonusClock(int remaining);

    void ShowMessage(const std::string& text);

    static void Describe(ht::TypeBuilder<UIManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void CountUp(int amount);
    ht::Coroutine FlyCoins(ht::Vec2 from, bool move);
    ht::Coroutine ShowRateSuccess();
    ht::Coroutine HintHandUnlockCar(float time);
    void ChooseMenuSky();
    double skyStart_ = 0;
};

}  // namespace game
