/*
 * Fills the daily-mission rows from the counters in GameManager and pays a finished mission
 * through ClaimOnce. CallStart redraws the rows and recounts countNotice; CollectMission checks
 * the counters again, stores the claim, hides the row and starts the coin effect. Close hands the
 * remaining countNotice to UIManager for the notice on its button. A mission number indexes
 * mission, txtReaward and reward directly, while the win lists are shifted by one because number 0
 * is the ad mission.
 */
#include "game/rewards/DailyMission.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/Popups.h"
#include "game/rewards/RewardLedger.h"
#include "game/rewards/UIManager.h"

namespace game {

DailyMission* DailyMission::instance = nullptr;

void DailyMission::Describe(ht::TypeBuilder<DailyMission>& t) {
    t.Field("countNotice", &DailyMission::countNotice)
        .Field("reward", &DailyMission::reward)
        .Op("CallStart", &DailyMission::CallStart)
        .Op("CollectMission", &DailyMission::CollectMission)
        .Op("Close", &DailyMission::Close);
}

void DailyMission::Awake() {
    if (!instance) instance = this;
}

void DailyMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {
// A list shorter than the number of missions gives null here, and the callers skip that widget.
template <typename T>
T* At(const std::vector<T*>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
}
bool Collected(ht::World& w, int number) {
    return w.prefs().GetInt(Keys::Indexed(Keys::CollectMission, number), 0) == 1;
}
}  // namespace

void DailyMission::CallStart() {
    // Reset before the loop, because SetUpMission adds one for each complete row; a second opening
    // would otherwise count the same rows twice.
    countNotice = 0;
    for (std::size_t i = 0; i < txtReaward.size() && i < reward.size(); ++i)
        if (txtReaward[i]) txtReaward[i]->text = std::to_string(reward[i]);
    for (int n = 0; n < static_cast<int>(mission.size()); ++n) {
        ht::GameObject* row = mission[static_cast<std::size_t>(n)];
        if (!row) continue;
        if (Collected(world(), n)) {
            row->SetActive(false);
        } else {
            row->SetActive(true);
            SetUpMission(n);
        }
    }
}

bool DailyMission::Complete(int number) const {
    auto* gm = GameManager::instance;
    if (!gm) return false;
    if (number == 0) return gm->countWatchAds >= maxCountAds;
    // Win missions read their target at number - 1: with {1, 3, 5}, mission 2 needs maxCountWin[1]
    // = 3 wins.
    if (number >= 1 && number <= static_cast<int>(maxCountWin.size()))
        return gm->countWinGame >= maxCountWin[static_cast<std::size_t>(number - 1)];
    return false;
}

void DailyMission::SetUpMission(int number) {
    auto* gm = GameManager::instance;
    // This bound also protects the maxCountWin lookup below, which has no check of its own.
    if (!gm || number < 0 || number > static_cast<int>(maxCountWin.size())) return;
    ht::Button* button = number == 0 ? btnCollectAds : At(btnCollectWin, number - 1);
    ht::Text* progress = number == 0 ? txtCountAds : At(txtCountWin, number - 1);
    ht::Image* image = number == 0 ? imgCollectAds : At(imgCollectWin, number - 1);
    ht::Image* background = number == 0 ? popMissAds : At(popMissWin, number - 1);
    int count = number == 0 ? gm->countWatchAds : gm->countWinGame;
    int target = number == 0 ? maxCountAds : maxCountWin[static_cast<std::size_t>(number - 1)];
    if (count < target) {
        if (progress) progress->text = std::to_string(count);
        if (button) button->interactable = false;
        // An unfinished row leaves here with its sprites untouched and is not added to
        // countNotice.
        return;
    }
    // The target is shown instead of the count, so 7 wins against a target of 5 read as 5.
    if (progress) progress->text = std::to_string(target);
    if (button) button->interactable = true;
    // White: the sprites show in their own colours.
    if (image) {
        image->sprite = btnCollect;
        image->color = ht::Color::White();
    }
    if (background) {
        background->sprite = popSuccess;
        background->color = ht::Color::White();
    }
    ++countNotice;
}

void DailyMission::CollectMission(int number) {
    // Only a complete mission pays, and only once a day: the mark and the coins are saved together.
    if (number < 0 || number >= static_cast<int>(reward.size()) || !Complete(number)) return;
    // A false result means the mark was already 1; leaving here keeps countNotice from dropping
    // twice and no coins fly.
    if (!ClaimOnce(world().prefs(), Keys::Indexed(Keys::CollectMission, number),
                   reward[static_cast<std::size_t>(number)]))
        return;
    --countNotice;
    if (ht::GameObject* row = At(mission, number)) row->SetActive(false);
    if (auto* hub = UIManager::instance) {
        ht::Text* label = At(txtReaward, number);
        ht::Vec2 at = label ? ht::ui::CanvasPoint(label->gameObject()) : ht::Vec2(640, 360);
        // Runs after the claim is stored, because the hub's count-up reads the new total from the
        // profile and subtracts this amount to get the old one.
        hub->StartEffectDailyMission(ht::Vec3(at, 0), reward[static_cast<std::size_t>(number)]);
    }
}

void DailyMission::Close() {
    if (auto* hub = UIManager::instance) {
        // The hub takes the popup's own count here, so the notice is right after collecting
        // without a new check of all missions.
        hub->SetUpButtonDailyMission(countNotice);
        if (hub->popDailyMission) {
            if (auto* anim = hub->popDailyMission->GetComponent<AnimationPopup>())
                anim->Hide();
            else
                hub->popDailyMission->SetActive(false);
        }
    }
}

}  // namespace game
