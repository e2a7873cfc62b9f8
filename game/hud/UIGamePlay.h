#pragma once
// The heads-up display of every mode scene: the player's lives (stunt and racing), the coins picked up during
// the run, the reward coin flight, the rating request, the notice that a better car is needed, and the
// screen-crack effect. Lives calls go on to the controller of the current mode.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

// A mode controller that the HUD tells about lives.
class LivesListener {
  public:
    virtual ~LivesListener() = default;
    virtual void LifeLost() = 0;
    virtual void ExtraLifeSuccess() = 0;
    virtual void LevelFailLives() = 0;
};

class UIGamePlay : public ht::Component {
    HT_COMPONENT(UIGamePlay)
  public:
    static UIGamePlay* instance;
    // The stunt and racing controllers register here while they are alive.
    static void RegisterLivesListener(Mode mode, LivesListener* listener);
    static void UnregisterLivesListener(LivesListener* listener);

    int currentLives = 5;
    ht::Text* text_Lives = nullptr;
    ht::GameObject* popLives = nullptr;
    ht::GameObject* popLiveButton = nullptr;
    int pointsGamePlay = 0;
    int pointPlus = 50;
    ht::Text* textPointsGamePlay = nullptr;
    ht::GameObject* coinAnimUI = nullptr;
    ht::GameObject* posStartAnimCoin = nullptr;
    ht::GameObject* posMidAnimCoin = nullptr;
    ht::GameObject* posEndAnimCoin = nullptr;
    ht::Text* TotalCoins = nullptr;
    std::vector<ht::GameObject*> effcoin;
    std::vector<ht::GameObject*> posStartEffCoin;
    ht::GameObject* effCrack = nullptr;
    ht::GameObject* popRate = nullptr;
    std::vector<ht::Image*> _Star;
    std::shared_ptr<ht::Sprite> starOn;
    std::shared_ptr<ht::Sprite> starOff;
    ht::GameObject* Rate = nullptr;
    ht::GameObject* Rate_success = nullptr;
    ht::GameObject* textRate = nullptr;
    ht::GameObject* textEpRate = nullptr;
    ht::GameObject* popNotiUnlockCar = nullptr;
    int levelCarNoticeUnlock = 0;

    // ---- lives
    bool CheckLife() const { return currentLives > 0; }
    void MinusLife();
    void SetTextLives(int number);
    void LifeLost();
    void ExtraLifeBTN();
    void ExtraLifeSuccess();
    void LevelFail();
    void ShowPopupLiveButton();
    void HintPopupGetLive();
    // ---- coins
    void EarnCoinGameplay();
    void EffectCoinReward(int number, int point);
    void CallEffCrack();
    // ---- popups
    void ShowPopRateUs(bool epRate);
    void HintPopRate();
    void Rate_Star(int index);
    void ShowPopNotiUnlockCar(int levelCar);
    void HintPopNotiUnlockCar();
    void ShowAdsGamePlay();

    static void Describe(ht::TypeBuilder<UIGamePlay>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    LivesListener* Listener() const;
    ht::Coroutine StartEffCoinReward(int number);
    ht::Coroutine ShowRateSuccess();
};

}  // namespace game
