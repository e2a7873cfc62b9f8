/*
 * Moves a level in and out of play. Pause and Resume undo each other on the panel, the listener
 * volume and the time scale; the on-screen controls are separate and go through
 * ShowDrivingControls, which the mode calls itself.
 */
#include "game/modes/common/DrivingControls.h"

#include "engine/vehicle/SteeringSettings.h"
#include "game/core/Keys.h"
#include "game/core/SoundSettings.h"
#include "game/services/ads/AdsManager.h"

namespace game {

bool ApplyControlScheme(ht::World& w) {
    return SoundControlSettings::ApplyControls(w);
}

void ShowDrivingControls(ht::World& w, const std::vector<ht::GameObject*>& items, bool show,
                         bool useSteeringWheel) {
    for (auto* o : items)
        if (o) o->SetActive(show);
    // Hiding clears the wheel flag whatever was chosen. Showing with useSteeringWheel false leaves
    // the flag as it is, so after a hide it stays off.
    if (!show)
        ht::SteeringSettings::Of(w).useSteeringWheel = false;
    else if (useSteeringWheel)
        ht::SteeringSettings::Of(w).useSteeringWheel = true;
}

void PauseControl::Pause(ht::World& w, ht::GameObject* panel) const {
    ads::ShowFullAds("end_game");
    w.audio().listenerVolume = 0;
    if (panel) panel->SetActive(true);
    if (countPauseAds) {
        auto& prefs = w.prefs();
        // Every other pause asks for the pause advert's flag with the count running up, then resets it.
        if (prefs.GetInt(Keys::PauseAd, 0) <= 0) {
            prefs.SetInt(Keys::PauseAdCallDB, 1);
            // A stored 0 becomes 1, so the next pause takes the other branch and goes back to 0.
            prefs.SetInt(Keys::PauseAd, prefs.GetInt(Keys::PauseAd, 0) + 1);
        } else {
            prefs.SetInt(Keys::PauseAd, 0);
            prefs.SetInt(Keys::PauseAdCallDB, 1);
        }
    }
    w.SetTimeScale(0);
}

void PauseControl::Resume(ht::World& w, ht::GameObject* panel) const {
    w.SetTimeScale(1);
    if (panel) panel->SetActive(false);
    w.audio().listenerVolume = 1;
}

}  // namespace game
