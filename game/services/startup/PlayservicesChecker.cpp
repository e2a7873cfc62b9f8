/*
 * Asks the device bridge whether the app named by kStoreApp can be launched, and switches
 * AdsManagerGO on or off to match.
 */
#include "game/services/startup/PlayservicesChecker.h"

#include "engine/core/World.h"
#include "game/services/ads/DeviceBridge.h"

namespace game {

void PlayservicesChecker::Describe(ht::TypeBuilder<PlayservicesChecker>& t) {
    t.Field("AdsManagerGO", &PlayservicesChecker::AdsManagerGO)
        .Field("serviceavlbl", &PlayservicesChecker::serviceavlbl);
}

bool PlayservicesChecker::IsAppInstalled(const std::string& bundleID) {
    DeviceBridge* bridge = DeviceBridge::Current();
    if (!bridge) return false;
    auto manager = bridge->Call(bridge->CurrentActivity(), "getPackageManager", {});
    auto* pm = std::get_if<JavaObject>(&manager);
    // No bridge, no package manager or a null launch intent all count as not installed.
    if (!pm || pm->isNull()) return false;
    auto intent = bridge->Call(*pm, "getLaunchIntentForPackage", {bundleID});
    auto* found = std::get_if<JavaObject>(&intent);
    return found && !found->isNull();
}

void PlayservicesChecker::Awake() {
    // Settled in Awake because Start reads the flag.
    serviceavlbl = IsAppInstalled(kStoreApp);
}

void PlayservicesChecker::Start() {
    if (AdsManagerGO) AdsManagerGO->SetActive(serviceavlbl);
}

}  // namespace game
