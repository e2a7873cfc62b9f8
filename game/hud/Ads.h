#pragma once
// What the modes ask of the advert layer: an interstitial at a placement, a reward video whose action runs
// only when it was watched to the end, and the banner. With adverts off (or no ad layer) each does nothing.

#include <functional>
#include <string>

namespace game::ads {

void ShowInterstitial(const std::string& placement);
void ShowReward(std::function<void()> action);
void ShowBanner();

}  // namespace game::ads
