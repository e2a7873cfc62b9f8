#pragma once
// Installs the device side that the game's adverts, analytics, reminders and sharing talk to, on a new world.

#include "engine/core/World.h"

#include <string>

namespace game {

// adsMode: "simulated" (a simulated ad network), "instant" (reward videos pay at once, no interstitials) or
// "off" (as a device without the store app). Adds the simulated device with its frame pump, then the main
// loop's inbox (so callbacks delivered in a frame are handled in the same frame), and makes the device the
// bridge the SDK clients use. The device keeps its reminder schedule and analytics log in the folder of a
// profile on disk, or in memory for a profile in memory. Headless, full-screen adverts end by themselves.
void InstallDeviceServices(ht::World& world, const std::string& adsMode, bool headless = false);

}  // namespace game
