#pragma once
// The ghost's car as drawn: the garage car of the run in its paint, see-through, with no body, collider or
// controller, so nothing can touch it and no trigger sees it. Its body and wheels are placed from the
// recorded frames.

#include "engine/core/World.h"
#include "game/ghosts/GhostFile.h"

#include <array>
#include <vector>

namespace game {

class GhostCar {
  public:
    // How see-through the ghost is (its paint's opacity), and how far from the player's car it starts to
    // fade and where it is faintest.
    static constexpr float kOpacity = 0.4f;
    static constexpr float kFadeFrom = 12, kFadeTo = 4;
    static constexpr float kFaintest = 0.08f;

    // Builds the car of `record` at its first frame, named "GhostCar" and tagged "Ghost".
    GhostCar(ht::World& world, const GhostRecord& record);

    ht::GameObject* object() const { return root_; }
    // Puts body and wheels where the run had them `steps` physics steps after its start.
    void Show(const GhostRecord& record, double steps);
    void SetVisible(bool visible);
    // Fades the ghost as it comes near the player's car (at `playerAt`), so it never hides the car or the
    // road from the camera behind it.
    void FadeNear(const ht::Vec3& playerAt);
    float opacity() const { return opacity_; }

  private:
    ht::GameObject* root_ = nullptr;
    std::array<ht::GameObject*, 4> wheels_{};
    std::array<ht::Vec3, 4> mounts_{};
    std::vector<ht::Material*> materials_;
    float opacity_ = kOpacity;
    // Each wheel's turn (degrees) at every frame, summed from the recorded spin speeds.
    std::vector<std::array<double, 4>> spin_;
};

}  // namespace game
