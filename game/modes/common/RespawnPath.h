#pragma once
// The respawn points of a level, and putting a car back on one of them.

#include "engine/core/GameObject.h"

#include <vector>

namespace ht {
class Rigidbody;
}

namespace game {

// Every active transform below `group`, parents before their children, siblings in order (not the group).
std::vector<ht::Transform*> CollectRespawnPath(ht::Transform* group);

// Stops the car and sets it at `pos` facing `rot` (through its body when it has one).
void PutCarAt(ht::Transform& car, ht::Rigidbody* body, const ht::Vec3& pos, const ht::Quat& rot);

}  // namespace game
