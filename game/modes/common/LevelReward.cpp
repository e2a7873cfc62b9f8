/*
 * Pays for a finished level and opens the next one. Collect and CollectTripled both end in Pay,
 * which sets taken_ so that a second press or a late video pays nothing. AskTripled merely starts
 * the video; the function passed to it has to call CollectTripled for coins to be added.
 */
#include "game/modes/common/LevelReward.h"

#include "game/core/Keys.h"
#include "game/hud/ResultScreens.h"
#include "game/hud/UIGamePlay.h"
#include "game/services/ads/AdsManager.h"

#include <algorithm>
#include <climits>

namespace game {

void UnlockLevelAfter(ht::PreferenceStore& prefs, const char* key, int unset, int currentLevel, int records) {
    // With 11 records the last level is 10: finishing 9 stores 10, finishing 10 stores nothing.
    if (currentLevel < records - 1 && prefs.GetInt(key, unset) < currentLevel + 1)
        prefs.SetInt(key, currentLevel + 1);
}

void AddCoins(ht::PreferenceStore& prefs, int amount) {
    // The sum is made in 64 bits, since an int could overflow before the clamp had a chance to
    // act.
    long long total = static_cast<long long>(prefs.GetInt(Keys::TotalPoint, 0)) + amount;
    prefs.SetInt(Keys::TotalPoint, static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX)));
}

void LevelReward::Pay(ht::World& w, int kind, int amount, ht::GameObject* before, ht::GameObject* after) {
    taken_ = true;
    AddCoins(w.prefs(), amount);
    if (UIGamePlay::instance) UIGamePlay::instance->EffectCoinReward(kind, amount);
    if (before) before->SetActive(false);
    if (after) after->SetActive(true);
}

void LevelReward::Collect(ht::World& w, int points, ht::GameObject* before, ht::GameObject* after) {
    if (taken_) return;
    Pay(w, 0, points, before, after);
}

void LevelReward::AskTripled(std::function<void()> success) const {
    // taken_ stays false here, so the plain reward can still be collected until the video pays.
    if (taken_) return;
    ads::ShowReward(std::move(success));
}

bool LevelReward::CollectTripled(ht::World& w, int points, ht::GameObject* before, ht::GameObject* after) {
    if (taken_) return false;
    Pay(w, 1, kAdFactor * points, before, after);
    if (MissionComplete::instance) MissionComplete::instance->EndCountDown();
    return true;
}

void CountUpTo(ht::Text* text, int to) {
    if (!text) return;
    if (auto* effect = text->gameObject().GetComponent<EffectUpScore>())
        effect->StartEffect(to);
    else
        text->text = std::to_string(to);
}

}  // namespace game
