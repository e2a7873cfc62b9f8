#include "game/Game.h"

#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/Content.h"
#include "game/Scenes.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/services/ads/DeviceServices.h"

#include <optional>
#include <utility>

namespace game {

std::filesystem::path DefaultContentDir() {
    return ContentDir();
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
    InstallDeviceServices(*world_, options_.adsMode, options_.headless);
    if (options_.configure) options_.configure(*world_);
}

bool Game::Start(const std::string& scene) {
    return world_->LoadSceneNow(scene);
}

namespace {
// The mode the menu sets before it opens a mode scene.
std::optional<Mode> ModeOfScene(const std::string& scene) {
    if (scene == kStuntScene) return Mode::Stunts;
    if (scene == "SecondMode" || scene == "SecondModeTrial") return Mode::Racing;
    if (scene == "DerbyMode" || scene == "DerbyModeTrial") return Mode::Derby;
    if (scene == "DerbyModeOnline") return Mode::DerbyOnline;
    return std::nullopt;
}
}  // namespace

void PauseForFocusLoss(ht::World& world) {
    if (world.time().timeScale == 0) return;
    ht::GameObject* panel = world.Find("PausePanel");
    if (!panel) return;
    if (IngameManager* stunt = IngameManager::instance; stunt && !stunt->GameFinished)
        stunt->PauseButton(panel);
    // A derby is paused only once it is under way (the start popup already waits for the player).
    if (DerbyModeIGM* derby = DerbyModeIGM::instance; derby && derby->startGame && !derby->GameFinished)
        derby->PauseButton(panel);
}

bool Game::StartDirect(const std::string& scene, int level, int car) {
    bool known = false;
    for (auto& s : world_->scenes())
        known = known || s.name == scene || std::to_string(s.buildIndex) == scene;
    if (!known) {
        ht::Log::Error("Scene '{}' does not exist", scene);
        return false;
    }
    auto& prefs = world_->prefs();
    if (level >= 0) prefs.SetInt(Keys::CurrentLevel, level);
    if (car >= 0) prefs.SetInt(Keys::SelectedVehicle, car);
    if (scene == "0" || scene == kSplashScene) return Start(scene);
    // The start-up scene goes on to the menu by itself.
    if (scene == "1" || scene == kMenuScene) return Start("0");
    directScene_ = scene;
    // The start-up scene goes on to the menu when it is done; the direct start takes the menu's place.
    world_->onSceneLoaded = [this](ht::World& w, const std::string& loaded) {
        if (directScene_.empty() || loaded != kMenuScene) return;
        std::string target = std::exchange(directScene_, {});
        if (GameManager::instance) {
            if (auto mode = ModeOfScene(target)) GameManager::instance->currentMode = *mode;
        }
        w.LoadScene(target);
    };
    return Start("0");
}

void Game::Restart() {
    // Statics that point into the old world go with it (each component clears its own on destroy).
    MakeWorld();
}

}  // namespace game
