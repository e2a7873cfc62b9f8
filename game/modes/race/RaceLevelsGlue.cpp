// The race scene's level records come from the level files.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/modes/race/LevelDataRaceModeScript.h"
#include "game/modes/race/RaceModeIGM.h"
#include "game/modes/race/RaceScene.h"
#include "game/modes/race/levels/RaceLevelData.h"
#include "game/modes/race/levels/RaceTrackBuilder.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kRaceRecords = 9;  // record 0 and levels 1 to 8

struct LoadedRace {
    std::shared_ptr<const RaceLevelData> data;
    std::string error;
};

// Read once per run: every restart of the scene uses the same checked data.
const std::vector<LoadedRace>& Races() {
    static const std::vector<LoadedRace> races = [] {
        std::vector<LoadedRace> out(kRaceRecords);
        for (int n = 0; n < kRaceRecords; ++n) {
            try {
                out[static_cast<std::size_t>(n)].data = std::make_shared<const RaceLevelData>(
                    LoadRaceLevel(RaceLevelFolder() / fmt::format("level_{:02}.json", n)));
            } catch (const std::exception& e) {
                out[static_cast<std::size_t>(n)].error = e.what();
            }
        }
        return out;
    }();
    return races;
}

}  // namespace

std::vector<std::string> CheckRaceLevelFiles() {
    std::vector<std::string> errors;
    for (auto& r : Races())
        if (!r.error.empty()) errors.push_back(r.error);
    return errors;
}

void AddRaceLevelRecords(ht::World& w, RaceModeIGM& m) {
    auto build = RaceLevelBuildFunction();
    for (int n = 0; n < kRaceRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Race Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataRaceModeScript>();
        const LoadedRace& race = Races()[static_cast<std::size_t>(n)];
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
