/*
 * Exposes the level record's fields by name and runs its course builder at most once.
 */
#include "game/modes/race/LevelDataRaceModeScript.h"

#include "engine/core/World.h"

namespace game {

void LevelDataRaceModeScript::Describe(ht::TypeBuilder<LevelDataRaceModeScript>& t) {
    t.Field("spawnPoint", &LevelDataRaceModeScript::spawnPoint)
        .Field("totalAICars", &LevelDataRaceModeScript::totalAICars)
        .Field("LevelTimer", &LevelDataRaceModeScript::LevelTimer)
        .Field("waypoints", &LevelDataRaceModeScript::waypoints)
        .Field("opponentCars", &LevelDataRaceModeScript::opponentCars)
        .Field("playerRoute", &LevelDataRaceModeScript::playerRoute);
}

void LevelDataRaceModeScript::Build() {
    if (built_ || !build) return;
    // Set before the callback runs, so a call to Build from inside it returns at once instead of
    // building a second course.
    built_ = true;
    build(*this);
}

}  // namespace game
