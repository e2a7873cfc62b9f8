/*
 * Flattens a hierarchy of respawn points into an ordered list and moves a car to a given pose at
 * rest.
 */
#include "game/modes/common/RespawnPath.h"

#include "engine/physics/Rigidbody.h"

#include <functional>

namespace game {

std::vector<ht::Transform*> CollectRespawnPath(ht::Transform* group) {
    std::vector<ht::Transform*> path;
    if (!group) return path;
    std::function<void(ht::Transform*)> walk = [&](ht::Transform* t) {
        for (ht::Transform* c : t->children()) {
            // Skipping an inactive child also skips everything below it, even children that are
            // active themselves.
            if (!c->gameObject().activeSelf()) continue;
            path.push_back(c);
            walk(c);
        }
    };
    walk(group);
    return path;
}

void PutCarAt(ht::Transform& car, ht::Rigidbody* body, const ht::Vec3& pos, const ht::Quat& rot) {
    if (body) {
        // Without clearing both velocities the car would carry its old motion on from the new
        // spot.
        body->velocity = ht::Vec3(0.f);
        body->angularVelocity = ht::Vec3(0.f);
        body->Teleport(pos, rot);
    } else {
        car.SetPosition(pos);
        car.SetRotation(rot);
    }
}

}  // namespace game
