#pragma once
// The main menu's hub, as far as the menu flow needs it: the coin counter, the mode the player picked, the
// rating request and the car-unlock notice that the level grids open, the pointing hand over the garage, the
// coin count-up after a reward and the entry into the online derby. Daily missions, the big bonus, the sky
// choice and the coin flights come with the rewards screens.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

class UIManager : public ht::Component {
    HT_COMPONENT(UIManager)
  public:
    static UIManager* instance;

    ht::Text* TotalCoins = nullptr;
    ht::GameObject* popRate = nullptr;
    ht::GameObject* Rate = nullptr;
    ht::GameObject* Rate_success = nullptr;
    ht::GameObject* textRate = nullptr;
    ht::GameObject* textEpRate = nullptr;
    ht::GameObject* popNotiUnlockCar = nullptr;
    ht::GameObject* popInternet = nullptr;
    ht::GameObject* popSetting = nullptr;
    ht::GameObject* handUnlockCar = nullptr;
    int levelCarNoticeUnlock = 0;

    void UpdatePoints();
    // 1 derby, 2 stunts, 3 racing, 4 free, 5 the online derby (which then starts); others change nothing.
    void ChangeMode(int mode);
    void PlayDerByModeOnline();
    void ClosePopInternet();
    void ShowPopSetting();
    void ShowPopRateUs(int epRate);
    void HintPopRate();
    void ShowPopNotiUnlockCar(int levelCar);
    void HintPopNotiUnlockCar();
    void ShowHandUnlockCar(float time);
    // The counter counts up to the stored total from (total - 200).
    void StartEffect200Coin(int numberPos);
    void StartEffectDailyMission(ht::Vec3 posStart, int point);

    static void Describe(ht::TypeBuilder<UIManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CountUp(int amount);
};

}  // namespace game
