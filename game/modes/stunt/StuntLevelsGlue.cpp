// The stunt scene's level records come from the level files; the player's car gets the player's controls.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/modes/common/LevelFiles.h"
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

// The level files are read once per run: every restart of the scene uses the same checked data.
const std::vector<LoadedLevelFile<StuntLevelData>>& Levels() {
    static const auto levels = ReadLevelFiles<StuntLevelData>(kStuntRecords, [](int n) {
        return LoadStuntLevel(StuntLevelFolder() / fmt::format("level_{:02}.json", n), n);
    });
    return levels;
}
}  // namespace

void AddPlayerControls(ht::World&, ht::GameObject& car) {
    car.AddComponent<ht::PlayerCarControl>();
}

std::vector<std::string> CheckStuntLevelFiles() {
    return LevelFileErrors(Levels());
}

void AddStuntLevelRecords(ht::World& w, IngameManager& m) {
    auto build = StuntLevelBuildFunction();
    for (int n = 0; n < kStuntRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataScript>();
        const auto& level = Levels()[static_cast<std::size_t>(n)];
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
