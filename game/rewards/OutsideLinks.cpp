/*
 * Builds store addresses from one prefix and an identifier, and opens addresses through the
 * device.
 */
#include "game/rewards/OutsideLinks.h"

#include "game/rewards/UIManager.h"

namespace game {

std::string StorePage(const std::string& id) {
    return links::kStorePrefix + id;
}

std::vector<std::string> HeldAddresses(const std::string& packageName) {
    return {StorePage(packageName), links::kPrivacyPage, StorePage(links::kPromoted1),
            StorePage(links::kPromoted2), StorePage(links::kPromoted3)};
}

bool OpenAddress(ht::World& w, const std::string& url) {
    if (w.device().OpenURL(url)) return true;
    // Without a hub no message appears, and the false result is the only sign of the failure.
    if (UIManager::instance) UIManager::instance->ShowMessage("This link cannot be opened on this computer.");
    return false;
}

}  // namespace game
