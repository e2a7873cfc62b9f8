/*
 * ShowReward drops its action without running it, and the other calls do nothing.
 */
#include "game/hud/Ads.h"

namespace game::ads {

void ShowInterstitial(const std::string&) {}
void ShowReward(std::function<void()>) {}
void ShowBanner() {}

}  // namespace game::ads
