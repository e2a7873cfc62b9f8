#pragma once
// The one game-wide service object: the chosen mode, whether the HUD or the menu is up, the daily-mission
// counters and their day rollover, the big-bonus countdown, the player's country and the opponents' names.
// It survives scene loads; a later copy (a scene that carries its own) destroys itself.

#include "engine/core/Component.h"
#include "engine/platform/Resources.h"
#include "game/core/Keys.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class Mode { Derby = 0, Stunts = 1, Racing = 2, Free = 3, DerbyOnline = 4 };
enum class StateScene { Menu = 0, GamePlay = 1 };

class GameManager : public ht::Component {
    HT_COMPONENT(GameManager)
  public:
    static GameManager* instance;

    int countWatchAds = 0;
    int countWinGame = 0;
    int maxTimeBigBonus = 120;
    int currentTimeBigBonus = 0;
    bool checkUnlockCar = false;
    bool checkShowAdsBackMenu = false;  // set when a mode scene goes back to the menu; nothing reads it yet
    int levelCarNoticeUnlock = 0;
    Mode currentMode = Mode::Derby;
    StateScene stateScene = StateScene::Menu;
    std::string YourCountry;
    std::vector<std::string> listNameAICar;

    // Set by the menu hub while it is up: re-evaluates the daily-mission badge after a counted ad.
    std::function<void()> onMissionsChanged;

    void ResetTimeDailyMission();
    ht::Coroutine CountDownTimeBigBonus();
    void ResetTimeBigBonus();
    void IncreaseCountWatchAds();
    void IncreaseCountWinGame();
    static std::string ToCountryCode(int language);
    std::shared_ptr<ht::Sprite> GetYouSprite();
    std::shared_ptr<ht::Sprite> GetRandomSprite();
    std::string GetRandomName();

    static void Describe(ht::TypeBuilder<GameManager>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CheckMissionDay();
    std::shared_ptr<ht::Sprite> FlagOrDefault(const std::string& code);
    void StartBigBonusCountdown();
    ht::CoroutineId bigBonusRun_ = 0;
};

}  // namespace game
