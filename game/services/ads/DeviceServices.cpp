#include "game/services/ads/DeviceServices.h"

namespace game {

void InstallDeviceServices(ht::World&, const std::string&) {}

}  // namespace game
