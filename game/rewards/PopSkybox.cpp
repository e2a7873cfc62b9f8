/*
 * Shows which skies are unlocked and unlocks one after a reward video. The stored flag per sky is
 * the state behind it: CheckBtn reads the flags to switch the buttons and claim pictures, and
 * WatchAdsGetSkyboxSuccess sets one and redraws. The hub's Skyboxes list decides how many skies
 * there are.
 */
#include "game/rewards/PopSkybox.h"

#include "engine/core/World.h"
#include "game/core/Keys.h"
#include "game/rewards/UIManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

PopSkybox* PopSkybox::instance = nullptr;

void PopSkybox::Describe(ht::TypeBuilder<PopSkybox>& t) {
    t.Op("CallStart", &PopSkybox::CallStart)
        .Op("CheckBtn", &PopSkybox::CheckBtn)
        .Op("WatchAdsGetSkybox", &PopSkybox::WatchAdsGetSkybox)
        .Op("WatchAdsGetSkyboxSuccess", &PopSkybox::WatchAdsGetSkyboxSuccess);
}

void PopSkybox::Awake() {
    if (!instance) instance = this;
}

void PopSkybox::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int PopSkybox::SkyCount() const {
    // Zero without a hub, so CheckBtn then touches nothing and WatchAdsGetSkybox refuses each
    // number.
    return UIManager::instance ? static_cast<int>(UIManager::instance->Skyboxes.size()) : 0;
}

void PopSkybox::CallStart() {
    CheckBtn();
}

namespace {
void Show(const std::vector<ht::GameObject*>& v, int i, bool on) {
    if (i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<std::size_t>(i)])
        v[static_cast<std::size_t>(i)]->SetActive(on);
}
}  // namespace

void PopSkybox::CheckBtn() {
    for (int n = 2; n < SkyCount(); ++n) {
        bool open = world().prefs().GetInt(Keys::Indexed(Keys::Skybox, n), 0) != 0;
        Show(btnAds, n, !open);
        Show(imgClaim, n, open);
        Show(imgSkyboxClaim, n, open);
    }
}

void PopSkybox::WatchAdsGetSkybox(int number) {
    if (number < 2 || number >= SkyCount()) return;
    // The popup is looked up through instance when the reward arrives, not captured now, since it
    // may be destroyed during the video.
    ads::ShowReward([&w = world(), number] {
        if (instance)
            instance->WatchAdsGetSkyboxSuccess(number);
        else  // the popup went with its scene while the video played: the sky is still the player's
            w.prefs().SetInt(Keys::Indexed(Keys::Skybox, number), 1);
    });
}

void PopSkybox::WatchAdsGetSkyboxSuccess(int number) {
    world().prefs().SetInt(Keys::Indexed(Keys::Skybox, number), 1);
    CheckBtn();
}

}  // namespace game
