#pragma once
// Builds a derby arena under its level record: the floor with its dressings, the banks of a bowl, the
// platforms, ramps and obstacles, the fall volume ("collider") under everything, the starts, the routes, the
// health, coin and rocket places and the striped boundary.

#include "engine/core/World.h"

#include <functional>

namespace game {

class LevelDataDerbyModeScript;
struct DerbyLevelData;

void BuildDerbyArena(ht::World& world, LevelDataDerbyModeScript& record, const DerbyLevelData& level);
std::function<void(LevelDataDerbyModeScript&)> DerbyArenaBuildFunction();

// The material of a dressing ("sand", "asphalt", ...).
std::shared_ptr<ht::Material> DerbyDressing(const std::string& name);

}  // namespace game
