#pragma once
// One race level record: the grid, the player's respawn path, each opponent's route, the clock, the intro
// and finish camera places. The record's object stays inactive until its level is chosen; its course is
// built from the level's data file the first time it becomes active.

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

struct RaceLevelData;

class LevelDataRaceModeScript : public ht::Component {
    HT_COMPONENT(LevelDataRaceModeScript)
  public:
    ht::Transform* finishCameraTargetPosition = nullptr;
    ht::Transform* checkpoints = nullptr;
    // 0: the player's start; i (1..totalAICars): the start of computer car i-1.
    std::vector<ht::Transform*> spawnPoint;
    int totalAICars = 0;
    std::vector<ht::GameObject*> CheckPointsArea;
    ht::Transform* CameraPosition = nullptr;
    float LevelTimer = 120;
    // Element i: the waypoint container (its children, in order) of computer car i.
    std::vector<ht::GameObject*> waypoints;

    // The level's choice of car and skill for each computer car (same order as `waypoints`).
    std::vector<int> opponentCars;
    std::vector<float> opponentSkill;
    // A route along the middle of the course, start to finish line and beyond: the player's own line for an
    // autopilot, and the measure of every car's progress.
    ht::GameObject* playerRoute = nullptr;

    std::shared_ptr<const RaceLevelData> data;
    std::function<void(LevelDataRaceModeScript&)> build;

    bool built() const { return built_; }
    void Build();

    static void Describe(ht::TypeBuilder<LevelDataRaceModeScript>& t);

  protected:
    void Awake() override { Build(); }

  private:
    bool built_ = false;
};

}  // namespace game
