#include "game/Game.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/services/ads/DeviceServices.h"

namespace game {

std::filesystem::path DefaultContentDir() {
#ifdef HT_CONTENT_DIR
    return HT_CONTENT_DIR;
#else
    return "content";
#endif
}

Game::Game(LaunchOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    // Kept here, not in the world, so that a restart finds the same profile and the same clock.
    if (!options_.prefs) options_.prefs = std::make_shared<ht::MemoryPreferenceStore>();
    if (!options_.clock) options_.clock = std::make_shared<ht::SystemClock>();
    MakeWorld();
}

Game::~Game() = default;

void Game::MakeWorld() {
    world_.reset();
    ht::WorldServices services;
    services.prefs = options_.prefs;
    services.clock = options_.clock;
    services.resources = std::make_shared<ht::Resources>(options_.contentDir / "resources");
    services.device = options_.device;
    world_ = std::make_unique<ht::World>(std::move(services));
    world_->random().Seed(options_.seed);
    ht::physics::Install(*world_);
    RegisterScenes(*world_);
    InstallDeviceServices(*world_, options_.adsMode);
    if (options_.configure) options_.configure(*world_);
}

bool Game::Start(const std::string& scene) { return world_->LoadSceneNow(scene); }

void Game::Restart() {
    // Statics that point into the old world go with it (each component clears its own on destroy).
    MakeWorld();
}

}  // namespace game
