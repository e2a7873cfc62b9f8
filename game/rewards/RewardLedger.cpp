/*
 * Gathers a coin change and its marks into one list of rows and stores them with a single SetAll.
 */
#include "game/rewards/RewardLedger.h"

#include "game/core/Keys.h"

#include <cstdint>
#include <limits>

namespace game {

void PayReward(ht::PreferenceStore& prefs, int coins, const std::vector<RewardMark>& marks) {
    std::vector<std::pair<std::string, ht::PrefValue>> rows;
    rows.reserve(marks.size() + 1);
    if (coins != 0) {
        // Summed in 64 bits because 32 could overflow: 2147483000 + 2000 is 2147485000, which is
        // then cut to 2147483647. A negative amount stops at 0.
        std::int64_t total = static_cast<std::int64_t>(prefs.GetInt(Keys::TotalPoint, 0)) + coins;
        total = std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max());
        total = std::max<std::int64_t>(total, 0);
        rows.emplace_back(Keys::TotalPoint, static_cast<std::int32_t>(total));
    }
    for (const RewardMark& m : marks)
        rows.emplace_back(m.key, static_cast<std::int32_t>(m.value));
    if (!rows.empty()) prefs.SetAll(rows);
}

bool ClaimOnce(ht::PreferenceStore& prefs, const std::string& claimKey, int coins,
               const std::vector<RewardMark>& more) {
    if (prefs.GetInt(claimKey, 0) == 1) return false;
    std::vector<RewardMark> marks{{claimKey, 1}};
    marks.insert(marks.end(), more.begin(), more.end());
    // Zero coins still write the claim mark, which a reward without coins depends on.
    PayReward(prefs, coins, marks);
    return true;
}

}  // namespace game
