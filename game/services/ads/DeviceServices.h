#pragma once
// Installs the device side that the game's adverts, analytics, reminders and sharing talk to, on a new world.

#include "engine/core/World.h"

#include <string>

namespace game {

// adsMode: "simulated" (a simulated ad network), "instant" (reward videos pay at once, no interstitials) or
// "off" (as a device without the store app).
void InstallDeviceServices(ht::World& world, const std::string& adsMode);

}  // namespace game
