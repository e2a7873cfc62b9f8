#pragma once
// Paying a reward: the coins and the marks that say it was paid are written to the profile together, so a
// crash between the two can neither lose the reward nor pay it again on the next start.

#include "engine/platform/PreferenceStore.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

struct RewardMark {
    std::string key;
    int value = 1;
};

// Adds `coins` to "TotalPoints" (capped at the largest stored number) and writes `marks`, all at once.
void PayReward(ht::PreferenceStore& prefs, int coins, const std::vector<RewardMark>& marks);

// The same for a reward that is claimed once: nothing happens, and false comes back, when `claimKey` already
// reads 1; otherwise the coins, `claimKey` = 1 and `more` are written together.
bool ClaimOnce(ht::PreferenceStore& prefs, const std::string& claimKey, int coins,
               const std::vector<RewardMark>& more = {});

}  // namespace game
