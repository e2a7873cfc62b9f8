#pragma once
// One running game: the world with its services, the scenes registered, and the way frames are driven. The
// desktop app, the scripted runner and the tests all start the game through this.

#include "engine/core/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace game {

struct LaunchOptions {
    std::shared_ptr<ht::PreferenceStore> prefs;  // default: in memory
    std::shared_ptr<ht::Clock> clock;            // default: the system clock
    ht::Device device;
    std::uint32_t seed = 1;
    std::filesystem::path contentDir;   // default: DefaultContentDir()
    std::string adsMode = "simulated";  // "simulated", "instant" or "off"
    bool headless = false;
    // Extra set-up of every new world (the front end's hooks, a test's fakes), run before the first scene.
    std::function<void(ht::World&)> configure;
};

class Game {
  public:
    explicit Game(LaunchOptions options);
    ~Game();

    ht::World& world() { return *world_; }
    const LaunchOptions& options() const { return options_; }
    LaunchOptions& options() { return options_; }

    // Starts the game at a scene (by name or build index) the way the player's device would.
    bool Start(const std::string& scene = "0");
    // Starts a mode scene straight away, as if the player had come from the menu: the game's own start-up
    // runs first (the splash and its services), then the stored car and level and the game manager's mode are
    // set as the menu would set them, and the scene loads in place of the menu. level/car < 0 keep the stored
    // ones.
    bool StartDirect(const std::string& scene, int level, int car);
    // Quits and launches again with the same profile and clock: a fresh world, nothing in memory kept.
    void Restart();

  private:
    void MakeWorld();
    LaunchOptions options_;
    std::unique_ptr<ht::World> world_;
    std::string directScene_;
};

// The window lost focus: a level being driven pauses as if the player had pressed pause.
void PauseForFocusLoss(ht::World& world);

// Registers every scene of the game with its build index and name.
void RegisterScenes(ht::World& world);

// The content folder of this process (game/Content.h says where it is looked for).
std::filesystem::path DefaultContentDir();

}  // namespace game
