#include "game/services/ads/DeviceServices.h"

#include "engine/platform/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/MainLoop.h"
#include "game/services/ads/SDKControl.h"
#include "game/services/ads/SimulatedDevice.h"

#include <map>

namespace game {
namespace {

std::shared_ptr<DeviceStorage> StorageFor(ht::World& world) {
    if (auto* disk = dynamic_cast<ht::SqlitePreferenceStore*>(&world.prefs()))
        return DeviceStorage::InFolder(disk->Path().parent_path());
    // A profile in memory keeps its device data in memory, across restarts of the same profile. A profile
    // with no keys at all is a fresh install, whose device data starts empty too.
    static std::map<const ht::PreferenceStore*, std::shared_ptr<DeviceStorage>> byProfile;
    auto& slot = byProfile[&world.prefs()];
    if (!slot || world.prefs().All().empty()) slot = DeviceStorage::InMemory();
    return slot;
}

}  // namespace

void InstallDeviceServices(ht::World& world, const std::string& adsMode, bool headless) {
    auto mode = ParseAdsMode(adsMode);
    if (!mode) {
        ht::Log::Warn("Unknown ads mode '{}'; using the simulated network", adsMode);
        mode = AdsMode::Simulated;
    }
    // A new world is a new launch: nothing of an earlier run's ad state is kept.
    AdsManager::ResetStatics();
    ConstantSdk::Reset();
    auto& device = world.AddSystem<SimulatedDevice>(world, *mode, StorageFor(world));
    device.headless = headless;
    world.AddFramePump([&device](float realDt) { device.Pump(realDt); });
    MainLoop::Of(world);
    DeviceBridge::SetCurrent(&device);
}

}  // namespace game
