#pragma once
// The small components the result screens of every mode share: the level-complete countdown, the pause-proof
// time-out countdown, the counting-up number with its pulse, and the level-start message panel.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

// Five-second countdown on the level-complete panel; each tick is one second of game time (a pulse of the
// number), so it holds while the game is paused.
class MissionComplete : public ht::Component {
    HT_COMPONENT(MissionComplete)
  public:
    static MissionComplete* instance;
    ht::GameObject* btnCancel = nullptr;
    ht::GameObject* imageTime = nullptr;
    ht::GameObject* imageHand = nullptr;
    ht::Text* txtCountDown = nullptr;
    int maxTime = 5;
    int currentTime = 0;

    void CallStart();
    // Hides the badge at once; the count itself goes on to its end.
    void EndCountDown();
    static void Describe(ht::TypeBuilder<MissionComplete>& t);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Tick();
    long long serial_ = 0;  // a new CallStart abandons the ticks of the previous one
};

// Five-second countdown on the time-out panel and the out-of-lives popup, in real time: it runs while the
// game's time scale is 0.
class TimeFinished : public ht::Component {
    HT_COMPONENT(TimeFinished)
  public:
    ht::GameObject* btnCancel = nullptr;
    ht::GameObject* imageTime = nullptr;
    ht::Text* txtCountDown = nullptr;
    int maxTime = 5;
    int currentTime = 0;

    void CallStart();
    static void Describe(ht::TypeBuilder<TimeFinished>& t);

  private:
    ht::Coroutine CountDown();
    ht::CoroutineId run_ = 0;
};

// Counts a number text up to a new value over a few physics steps, swelling and shrinking its size and
// colour on the way.
class EffectUpScore : public ht::Component {
    HT_COMPONENT(EffectUpScore)
  public:
    int timeEffect = 10;
    int timeHalfEffect = 5;
    ht::Color colorEffect = ht::Color::Yellow();
    int addSizeFont = 5;
    ht::Text* myText = nullptr;
    ht::Color oldColor = ht::Color::White();
    int oldSize = 20;
    bool mesEffect = false;
    bool runUp = true;
    int runTime = 0;
    float stepScore = 0, scoreRun = 0, scoreNew = 0;
    ht::Color stepColor = ht::Color::White();
    float stepSize = 0;

    void StartEffect(int score);
    void StartEffect(int score, int currentScore);
    static void Describe(ht::TypeBuilder<EffectUpScore>& t);

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    void Init();
    void Show(float value);
    bool initialised_ = false;
};

// The level-start message panel: an acknowledge button and a button that offers an advert.
class StartingMessage : public ht::Component {
    HT_COMPONENT(StartingMessage)
  public:
    static StartingMessage* instance;
    ht::GameObject* btnGotit = nullptr;
    ht::GameObject* btnAds = nullptr;

    void HintBtnAds();
    static void Describe(ht::TypeBuilder<StartingMessage>& t);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
