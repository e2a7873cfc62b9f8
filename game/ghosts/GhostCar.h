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
    // How see-through the ghost is (its paint's opacity).
    static constexpr float kOpacity = 0.4f;

    // Builds the car of `record` at its first frame, named "GhostCar" and tagged "Ghost".
    GhostCar(ht::World& world, const GhostRecord& record);

    ht::GameObject* object() const { return root_; }
    // Puts body and wheels where the run had them `steps` physics steps after its start.
    void Show(const GhostRecord& record, double steps);
    void SetVisible(bool visible);

  private:
    ht::GameObject* root_ = nullptr;
    std::array<ht::GameObject*, 4> wheels_{};
    std::array<ht::Vec3, 4> mounts_{};
    // Each wheel's turn (degrees) at every frame, summed from the recorded spin speeds.
    std::vector<std::array<double, 4>> spin_;
};

}  // namespace game
