// The stunt scene's level records come from the level files; the player's car gets the player's controls.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/StuntScene.h"
#include "game/modes/stunt/levels/StuntLevelData.h"
#include "game/modes/stunt/levels/StuntTrackBuilder.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr int kStuntRecords = 16;  // record 0 and levels 1 to 15
}

void AddPlayerControls(ht::World&, ht::GameObject& car) { car.AddComponent<ht::PlayerCarControl>(); }

std::vector<std::string> CheckStuntLevelFiles() {
    std::vector<std::string> errors;
    for (int n = 0; n < kStuntRecords; ++n) {
        try {
            LoadStuntLevel(StuntLevelFolder() / fmt::format("level_{:02}.json", n), n);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

void AddStuntLevelRecords(ht::World& w, IngameManager& m) {
    auto build = StuntLevelBuildFunction();
    for (int n = 0; n < kStuntRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataScript>();
        try {
            auto data = std::make_shared<const StuntLevelData>(
                LoadStuntLevel(StuntLevelFolder() / fmt::format("level_{:02}.json", n), n));
            rec.LevelTimer = data->timeLimit;
            rec.data = std::move(data);
            rec.build = build;
        } catch (const std::exception& e) {
            // The level cannot be played; the controller sends the player back when it is chosen.
            ht::Log::Error("{}", e.what());
        }
        m.LevlesScript.push_back(&rec);
    }
}

}  // namespace game
