#pragma once
// One derby level record: the car starts, the computer cars' routes, the health pickup places, the clock and
// the computer cars' driving settings, and the arena objects the pickups use. The record's object stays
// inactive until its level is chosen; its arena is built from the level's data file the first time it
// becomes active.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

struct DerbyLevelData;

class LevelDataDerbyModeScript : public ht::Component {
    HT_COMPONENT(LevelDataDerbyModeScript)
  public:
    // 0: the player's start (also where a fall puts the player back); i (1..totalAICars): computer car i-1.
    std::vector<ht::Transform*> spawnPoint;
    std::vector<ht::Transform*> HealthSpawnPoint;
    int totalAICars = 0;
    float LevelTimer = 120;
    // Element i: the waypoint container (its children, in order) of computer car i.
    std::vector<ht::GameObject*> waypoints;
    int enviornmentno = 0;
    float respawningTime = 10;
    int Aispeed = 60;
    int nextwaypoinypassRadius = 5;

    // The level's choice of car for each computer car (same order as `waypoints`).
    std::vector<int> opponentCars;
    // The arena's surfaces that take a dressing, and the dressings this level draws from.
    std::vector<ht::MeshRenderer*> dressable;
    std::vector<std::shared_ptr<ht::Material>> dressings;
    // Parents whose children are the places of the coins and of the rocket pickup.
    ht::Transform* coinPlaces = nullptr;
    ht::Transform* rocketPlaces = nullptr;
    int coinCount = 0;
    // The arena's centre on its floor and the radius an intro flight circles at.
    ht::Vec3 centre{0.f};
    float radius = 40;
    // The striped boundary round the floor (shrunk by the online match).
    ht::GameObject* boundary = nullptr;

    std::shared_ptr<const DerbyLevelData> data;
    std::function<void(LevelDataDerbyModeScript&)> build;

    bool built() const { return built_; }
    void Build();

    static void Describe(ht::TypeBuilder<LevelDataDerbyModeScript>& t);

  protected:
    void Awake() override { Build(); }

  private:
    bool built_ = false;
};

}  // namespace game
