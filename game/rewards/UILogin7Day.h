#pragma once
// The seven-day login calendar: one reward per login day (coins on days 1, 2, 4, 5 and 6, a car on days 3
// and 7), claimed once, plainly or tripled by a reward video on coin days. The day moves on at the first
// start on a later day after a claimed day.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace game {

class UILogin7Day : public ht::Component {
    HT_COMPONENT(UILogin7Day)
  public:
    static UILogin7Day* instance;

    static constexpr const char* LOGIN7DAY_COUNT = "count_login";
    static constexpr const char* LOGIN7DAY_LAST_DAY_PLAY = "last_day_play";
    static constexpr const char* LOGIN7DAY_CLAIMED = "login_7_claimed";
    static constexpr const char* NOTI_SUCCESSFULLY = "Successfully!";

    // One entry per day, 1 to 8, in day order: child "Highlight" marks today's, "Claimed" a claimed day.
    std::vector<ht::GameObject*> listUIReward;
    ht::GameObject* btnActiveClaim = nullptr;
    ht::GameObject* btnActiveClaimX2 = nullptr;
    int countLogin = 0;
    bool isReady = false;
    ht::GameObject* posCoin1 = nullptr;
    ht::GameObject* posCoin2 = nullptr;
    ht::GameObject* posCoin4 = nullptr;
    ht::GameObject* posCoin5 = nullptr;
    ht::GameObject* posCoin6 = nullptr;

    static int GetCountDayLogin(ht::World& w);
    // True when today's reward was already claimed; moves the day on at the first start of a later day.
    static bool CheckClaimedLogin(ht::World& w);
    // The coins of a day (before the multiplier), or 0; the car of a day, or -1.
    static int CoinsOfDay(int day);
    static int CarOfDay(int day);

    void SetUIStart();
    void ButtonClaim(int mul);
    void ButtonClaimX2Ads();
    void CloseLogin();

    static void Describe(ht::TypeBuilder<UILogin7Day>& t);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ht::GameObject* Entry(int day) const;
    void Mark(int day, const char* child, bool on);
    ht::GameObject* CoinAnchor(int day) const;
};

}  // namespace game
