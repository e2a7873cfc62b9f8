// The derby scene's level records come from the arena files.

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/modes/common/LevelFiles.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/DerbyScene.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyArenaBuilder.h"
#include "game/modes/derby/levels/DerbyLevelData.h"

#include <fmt/format.h>

namespace game {
namespace {

constexpr int kDerbyRecords = 9;  // record 0 and arenas 1 to 8

// Read once per run: every restart of the scene uses the same checked data.
const std::vector<LoadedLevelFile<DerbyLevelData>>& Arenas() {
    static const auto arenas = ReadLevelFiles<DerbyLevelData>(kDerbyRecords, [](int n) {
        return LoadDerbyLevel(DerbyLevelFolder() / fmt::format("level_{:02}.json", n));
    });
    return arenas;
}

}  // namespace

int DerbyRecordCount() {
    return kDerbyRecords;
}

std::vector<std::string> CheckDerbyLevelFiles() {
    return LevelFileErrors(Arenas());
}

void AddDerbyLevelRecords(ht::World& w, DerbyModeIGM& m) {
    AddDerbyLevelRecords(w, m.LevlesScript);
}

void AddDerbyLevelRecords(ht::World& w, std::vector<LevelDataDerbyModeScript*>& records) {
    auto build = DerbyArenaBuildFunction();
    for (int n = 0; n < kDerbyRecords; ++n) {
        auto& obj = w.CreateObject(fmt::format("Derby Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataDerbyModeScript>();
        const auto& arena = Arenas()[static_cast<std::size_t>(n)];
        if (arena.data) {
            rec.LevelTimer = arena.data->timeLimit;
            rec.totalAICars = static_cast<int>(arena.data->opponents.size());
            rec.data = arena.data;
            rec.build = build;
        } else {
            // The arena cannot be played; the controller sends the player back when it is chosen.
            ht::Log::Error("{}", arena.error);
        }
        records.push_back(&rec);
    }
}

}  // namespace game
