#pragma once
// The arena record the online match reads: where each car starts, each opponent's route, the places a
// health pickup may appear, the clock and the opponents' speed. The match always plays entry 5 and refuses
// one that lacks the six starts and five routes it needs.
//
// Until the derby arenas are in the game, the scene carries one arena built here (a walled square with a
// fall volume below); the record's fields are those of a derby level, so the match reads either the same way.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>

#include <string>
#include <vector>

namespace game {

class OnlineArenaRecord : public ht::Component {
    HT_COMPONENT(OnlineArenaRecord)
  public:
    std::vector<ht::Transform*> spawnPoint;  // 0: the player; i + 1: opponent i
    std::vector<ht::Transform*> HealthSpawnPoint;
    int totalAICars = 5;
    float LevelTimer = 240;
    std::vector<ht::GameObject*> waypoints;  // route i: opponent i
    int enviornmentno = 0;
    float respawningTime = 6;
    int Aispeed = 70;
    int nextwaypoinypassRadius = 6;
    float halfSize = 45;  // metres from the centre to the inside of the wall
    // A loop round the middle for a car driven by the autopilot in the player's place (null when the arena
    // has none: the autopilot then has no route here).
    ht::GameObject* playerRoute = nullptr;

    static void Describe(ht::TypeBuilder<OnlineArenaRecord>& t);
};

// What keeps a record from holding a match of `opponents` opponents; empty when it can.
std::string CheckOnlineArena(const OnlineArenaRecord* record, int opponents);

// The scene's arena as entry 5 of `records` (entries 0 to 4 stay empty): floor, wall, the fall volume
// tagged "collider" below, the starts facing the middle, five crossing routes and the pickup places.
// Returns the floor's renderer, whose material the match varies.
ht::GameObject& BuildOnlineArena(ht::World& w, std::vector<OnlineArenaRecord*>& records);

// A unit cube (1 m edges, centred) in one colour; scaled by its object.
std::shared_ptr<ht::Mesh> UnitCube(const std::string& name, ht::Color color);

}  // namespace game
