#pragma once
// One stunt level record: where the car starts, the time limit, the intro and finish camera places and the
// ordered respawn points. The record's object stays inactive until its level is chosen; its track is built
// from the level's data file the first time it becomes active.

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct StuntLevelData;

class LevelDataScript : public ht::Component {
    HT_COMPONENT(LevelDataScript)
  public:
    ht::Transform* spawnPoint = nullptr;
    float LevelTimer = 120;
    ht::Transform* CameraPosition = nullptr;
    ht::Transform* finishCameraTargetPosition = nullptr;
    ht::Transform* checkpoints = nullptr;
    ht::GameObject* CheckPointsArea = nullptr;
    // The road's centre line from the start to the finish, a point every few metres (world space): what
    // the intro flies over.
    std::vector<ht::Vec3> route;

    // The level's data, read and checked when the scene loads; the track is built from it on first
    // activation.
    std::shared_ptr<const StuntLevelData> data;
    // Builds the track objects under this record and fills the fields above (set by the scene).
    std::function<void(LevelDataScript&)> build;

    bool built() const { return built_; }
    void Build();

    static void Describe(ht::TypeBuilder<LevelDataScript>& t);

  protected:
    void Awake() override { Build(); }

  private:
    bool built_ = false;
};

// A coin on the track; `number` is the index of the respawn point it stands for.
class NumberCoin : public ht::Component {
    HT_COMPONENT(NumberCoin)
  public:
    int number = 0;
    static void Describe(ht::TypeBuilder<NumberCoin>& t) { t.Field("number", &NumberCoin::number); }
};

}  // namespace game
