/*
 * Registers the record's fields by name and runs its arena builder at most once, whether Awake or
 * a direct Build call comes first.
 */
#include "game/modes/derby/LevelDataDerbyModeScript.h"

#include "engine/core/World.h"

namespace game {

void LevelDataDerbyModeScript::Describe(ht::TypeBuilder<LevelDataDerbyModeScript>& t) {
    t.Field("spawnPoint", &LevelDataDerbyModeScript::spawnPoint)
        .Field("HealthSpawnPoint", &LevelDataDerbyModeScript::HealthSpawnPoint)
        .Field("totalAICars", &LevelDataDerbyModeScript::totalAICars)
        .Field("LevelTimer", &LevelDataDerbyModeScript::LevelTimer)
        .Field("waypoints", &LevelDataDerbyModeScript::waypoints)
        .Field("enviornmentno", &LevelDataDerbyModeScript::enviornmentno)
        .Field("respawningTime", &LevelDataDerbyModeScript::respawningTime)
        .Field("Aispeed", &LevelDataDerbyModeScript::Aispeed)
        .Field("nextwaypoinypassRadius", &LevelDataDerbyModeScript::nextwaypoinypassRadius)
        .Field("opponentCars", &LevelDataDerbyModeScript::opponentCars)
        .Field("coinCount", &LevelDataDerbyModeScript::coinCount);
}

void LevelDataDerbyModeScript::Build() {
    // With no builder assigned, built_ stays false, so a Build call after one is set still works.
    if (built_ || !build) return;
    // Set before the call, so a Build reached from inside the builder returns instead of creating
    // the arena twice.
    built_ = true;
    build(*this);
}

}  // namespace game
