// The stunt scene's level records come from the level files; the player's car gets the player's controls.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/StuntAutopilot.h"
#include "game/modes/stunt/StuntScene.h"
#include "game/modes/stunt/levels/StuntLevelData.h"
#include "game/modes/stunt/levels/StuntTrackBuilder.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr int kStuntRecords = 16;  // record 0 and levels 1 to 15

struct LoadedLevel {
    std::shared_ptr<const StuntLevelData> data;
    std::string error;
};

// The level files are read once per run: every restart of the scene uses the same checked data.
const std::vector<LoadedLevel>& Levels() {
    static const std::vector<LoadedLevel> levels = [] {
        std::vector<LoadedLevel> out(kStuntRecords);
        for (int n = 0; n < kStuntRecords; ++n) {
            try {
                out[static_cast<std::size_t>(n)].data = std::make_shared<const StuntLevelData>(
                    LoadStuntLevel(StuntLevelFolder() / fmt::format("level_{:02}.json", n), n));
            } catch (const std::exception& e) {
                out[static_cast<std::size_t>(n)].error = e.what();
            }
        }
        return out;
    }();
    return levels;
}
}  // namespace

void AddPlayerControls(ht::World&, ht::GameObject& car) {
    car.AddComponent<ht::PlayerCarControl>();
}

std::vector<std::string> CheckStuntLevelFiles() {
    std::vector<std::string> errors;
    for (auto& l : Levels())
        if (!l.error.empty()) errors.push_back(l.error);
    return errors;
}

void AddStuntLevelRecords(ht::World& w, IngameManager& m) {
    auto build = StuntLevelBuildFunction();
    for (int n = 0; n < kStuntRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataScript>();
        const LoadedLevel& level = Levels()[static_cast<std::size_t>(n)];
        if (level.data) {
            rec.LevelTimer = level.data->timeLimit;
            rec.data = level.data;
            rec.build = build;
        } else {
            // The level cannot be played; the controller sends the player back when it is chosen.
            ht::Log::Error("{}", level.error);
        }
        m.LevlesScript.push_back(&rec);
    }
    // The autopilot drives the level being played along its respawn path.
    m.gameObject().AddComponent<StuntAutopilotRoute>();
}

}  // namespace game
