// The race scene's level records come from the level files.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/modes/common/LevelFiles.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/race/RaceScene.h"
#include "game/modes/race/levels/RaceLevelData.h"
#include "game/modes/race/levels/RaceTrackBuilder.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kRaceRecords = 9;  // record 0 and levels 1 to 8

// Read once per run: every restart of the scene uses the same checked data.
const std::vector<LoadedLevelFile<RaceLevelData>>& Races() {
    static const auto races = ReadLevelFiles<RaceLevelData>(kRaceRecords, [](int n) {
        return LoadRaceLevel(RaceLevelFolder() / fmt::format("level_{:02}.json", n));
    });
    return races;
}

}  // namespace

std::vector<std::string> CheckRaceLevelFiles() {
    return LevelFileErrors(Races());
}

void AddRaceLevelRecords(ht::World& w, RaceModeIGM& m) {
    auto build = RaceLevelBuildFunction();
    for (int n = 0; n < kRaceRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Race Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataRaceModeScript>();
        const auto& race = Races()[static_cast<std::size_t>(n)];
        if (race.data) {
            rec.LevelTimer = race.data->track.timeLimit;
            rec.totalAICars = static_cast<int>(race.data->opponents.size());
            rec.data = race.data;
            rec.build = build;
        } else {
            // The level cannot be played; the controller sends the player back when it is chosen.
            ht::Log::Error("{}", race.error);
        }
        m.LevlesScript.push_back(&rec);
    }
}

}  // namespace game
