/*
 * Publishes a level record's fields for inspection and runs its build function at most once,
 * whether Awake or an outside call to Build comes first.
 */
#include "game/modes/stunt/LevelDataScript.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
// Yields the object that owns the transform; an unset transform yields a null object.
ht::Value TransformName(const ht::Transform* t) {
    return t ? &t->gameObject() : static_cast<ht::GameObject*>(nullptr);
}
}  // namespace

void LevelDataScript::Describe(ht::TypeBuilder<LevelDataScript>& t) {
    t.Field("LevelTimer", &LevelDataScript::LevelTimer)
        .Field("CheckPointsArea", &LevelDataScript::CheckPointsArea)
        .Property("spawnPoint", [](const LevelDataScript& l) { return TransformName(l.spawnPoint); })
        .Property("CameraPosition", [](const LevelDataScript& l) { return TransformName(l.CameraPosition); })
        .Property("finishCameraTargetPosition",
                  [](const LevelDataScript& l) { return TransformName(l.finishCameraTargetPosition); })
        .Property("checkpoints", [](const LevelDataScript& l) { return TransformName(l.checkpoints); })
        .Op("Build", &LevelDataScript::Build);
}

void LevelDataScript::Build() {
    if (built_) return;
    // Set before the call, so a build function that leads back here does not build twice.
    built_ = true;
    if (build) build(*this);
}

}  // namespace game
