/*
 * Runs the login calendar from three stored values: the day number, the date and the claimed flag.
 * SetUIStart marks the entries and sets isReady from CheckClaimedLogin, which may itself move the
 * stored day on. ButtonClaim works only while isReady is set and pays through ClaimOnce with the
 * claimed flag as its key, so that flag has to return to 0 before another reward can be paid.
 */
#include "game/rewards/UILogin7Day.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/Keys.h"
#include "game/menu/MainMenuManager.h"
#include "game/rewards/RewardLedger.h"
#include "game/rewards/UIManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

UILogin7Day* UILogin7Day::instance = nullptr;

void UILogin7Day::Describe(ht::TypeBuilder<UILogin7Day>& t) {
    t.Field("countLogin", &UILogin7Day::countLogin)
        .Field("isReady", &UILogin7Day::isReady)
        .Op("SetUIStart", &UILogin7Day::SetUIStart)
        .Op("ButtonClaim", &UILogin7Day::ButtonClaim)
        .Op("ButtonClaimX2Ads", &UILogin7Day::ButtonClaimX2Ads)
        .Op("CloseLogin", &UILogin7Day::CloseLogin);
}

void UILogin7Day::Awake() {
    if (!instance) instance = this;
}

void UILogin7Day::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UILogin7Day::Start() {
    SetUIStart();
}

int UILogin7Day::GetCountDayLogin(ht::World& w) {
    return w.prefs().GetInt(LOGIN7DAY_COUNT, 0);
}

bool UILogin7Day::CheckClaimedLogin(ht::World& w) {
    auto& prefs = w.prefs();
    ht::DateTime now = w.clock().NowLocal();
    // The day number, the date and the claim flag change together: a crash between them could otherwise
    // reopen a claimed day.
    if (!prefs.HasKey(LOGIN7DAY_LAST_DAY_PLAY)) {
        // A profile without a date begins at day 1, open for claiming at once.
        prefs.SetAll({{LOGIN7DAY_LAST_DAY_PLAY, now.ToIso()}, {LOGIN7DAY_COUNT, 1}, {LOGIN7DAY_CLAIMED, 0}});
        return false;
    }
    // An unclaimed day stays open however much time passes, so a missed day skips no reward.
    if (prefs.GetInt(LOGIN7DAY_CLAIMED, 0) != 1) return false;
    std::string storedText = prefs.GetString(LOGIN7DAY_LAST_DAY_PLAY);
    ht::DateTime stored;
    if (!ht::DateTime::Parse(storedText, now.utcOffsetMinutes, stored)) {
        // Unreadable: today counts as the claimed day, and tomorrow moves on as usual.
        ht::Log::Warn("Login reward: the stored day '{}' is not a date; counting today as claimed",
                      storedText);
        prefs.SetString(LOGIN7DAY_LAST_DAY_PLAY, now.ToIso());
        return true;
    }
    // A clock turned back opens nothing.
    if (stored.DaysUntil(now) < 0) return true;
    if (stored.day == now.day) return true;
    int count = prefs.GetInt(LOGIN7DAY_COUNT, 0);
    // After day 14 the count returns to 8, not to 1: 7 becomes 8, 13 becomes 14 and 14 becomes 8,
    // so this step never leads back to days 1 to 7.
    prefs.SetAll({{LOGIN7DAY_CLAIMED, 0},
                  {LOGIN7DAY_LAST_DAY_PLAY, now.ToIso()},
                  {LOGIN7DAY_COUNT, count == 14 ? 8 : count + 1}});
    return false;
}

int UILogin7Day::CoinsOfDay(int day) {
    switch (day) {
        case 1:
            return 2000;
        case 2:
            return 3000;
        case 4:
            return 5000;
        case 5:
            return 7000;
        case 6:
            return 10000;
        default:
            return 0;
    }
}

// The result is a car index, not a count: day 3 gives car 3, day 7 gives car 6, and -1 means no
// car.
int UILogin7Day::CarOfDay(int day) {
    return day == 3 ? 3 : day == 7 ? 6 : -1;
}

ht::GameObject* UILogin7Day::Entry(int day) const {
    // Days start at 1 and the list at 0. A day past the end, such as 14 with eight entries, gives
    // null and Mark then does nothing.
    if (day < 1 || day > static_cast<int>(listUIReward.size())) return nullptr;
    return listUIReward[static_cast<std::size_t>(day - 1)];
}

void UILogin7Day::Mark(int day, const char* child, bool on) {
    ht::GameObject* entry = Entry(day);
    if (!entry) return;
    if (auto* t = entry->transform().Find(child)) t->gameObject().SetActive(on);
}

ht::GameObject* UILogin7Day::CoinAnchor(int day) const {
    switch (day) {
        case 1:
            return posCoin1;
        case 2:
            return posCoin2;
        case 4:
            return posCoin4;
        case 5:
            return posCoin5;
        case 6:
            return posCoin6;
        default:
            return nullptr;
    }
}

void UILogin7Day::SetUIStart() {
    countLogin = GetCountDayLogin(world());
    // Earlier days can all be marked claimed, because CheckClaimedLogin raises the count only
    // after a claim.
    for (int d = 1; d < countLogin; ++d)
        Mark(d, "Claimed", true);
    if (countLogin == 0) countLogin = 1;
    if (CheckClaimedLogin(world())) {
        Mark(countLogin, "Claimed", true);
        if (btnActiveClaim) btnActiveClaim->SetActive(false);
        if (btnActiveClaimX2) btnActiveClaimX2->SetActive(false);
        isReady = false;
    } else {
        Mark(countLogin, "Highlight", true);
        isReady = true;
    }
    // Days 3 and 7 give a car and no coins, so there is nothing for the video to multiply.
    if ((countLogin == 3 || countLogin == 7) && btnActiveClaimX2) btnActiveClaimX2->SetActive(false);
}

void UILogin7Day::ButtonClaim(int mul) {
    if (!isReady) return;
    int day = countLogin;
    // A multiplier below 1 counts as 1. Day 4 with 3 pays 3 * 5000 = 15000.
    int coins = std::max(1, mul) * CoinsOfDay(day);
    int car = CarOfDay(day);
    std::vector<RewardMark> more;
    // The car's mark travels in the same write as the claim, so a car day cannot be marked claimed
    // without its car.
    if (car >= 0) more.push_back({Keys::Car(car), 1});
    // The reward and the claim flag are saved together; a claim already in the profile pays nothing.
    bool paid = ClaimOnce(world().prefs(), LOGIN7DAY_CLAIMED, coins, more);
    // The effect follows the stored payment and is left out on days without coins.
    if (paid && coins > 0 && UIManager::instance) {
        ht::GameObject* anchor = CoinAnchor(day);
        ht::Vec2 at = anchor ? ht::ui::CanvasPoint(*anchor) : ht::Vec2(640, 360);
        UIManager::instance->StartEffectDailyMission(ht::Vec3(at, 0), coins);
    }
    if (paid && car >= 0 && MainMenuManager::instance) MainMenuManager::instance->UnlockCar(car);
    // From here on the steps run even when nothing was paid, so a popup whose day was already
    // claimed also closes its buttons.
    if (btnActiveClaim) btnActiveClaim->SetActive(false);
    if (btnActiveClaimX2) btnActiveClaimX2->SetActive(false);
    isReady = false;
    Mark(day, "Claimed", true);
    Mark(day, "Highlight", false);
}

void UILogin7Day::ButtonClaimX2Ads() {
    // If the calendar is gone when the video ends, nothing is claimed and the day stays open.
    // Otherwise day 1 pays 3 * 2000 = 6000.
    ads::ShowReward([] {
        if (instance) instance->ButtonClaim(3);
    });
}

void UILogin7Day::CloseLogin() {
    // Hidden, not destroyed, so the instance pointer stays set.
    gameObject().SetActive(false);
}

}  // namespace game
