#include "game/effects/Shining.h"

#include "engine/core/World.h"

#include <algorithm>

namespace game {

void Shining::Describe(ht::TypeBuilder<Shining>& t) {
    t.Field("width", &Shining::width)
        .Field("shiningTime", &Shining::shiningTime)
        .Field("timeController", &Shining::timeController);
}

void Shining::Awake() {
    // The targets: this object's UI image and its sprite renderer (a mesh drawn as a flat sprite).
    if (gameObject().GetComponent<ht::Image>()) imageMaterial = std::make_shared<ht::Material>("UI/Shining");
    if (auto* r = gameObject().GetComponent<ht::MeshRenderer>())
        spriteMaterial = r->materials.empty() ? nullptr : r->materials.front();
}

void Shining::OnEnable() {
    for (const auto& m : {imageMaterial, spriteMaterial})
        if (m) StartCoroutine(Sweep(m));
}

ht::Coroutine Shining::Sweep(std::shared_ptr<ht::Material> material) {
    for (;;) {
        material->SetFloat("_Width", width);
        // The sweep's own clock: game time since it began (frames are not all the same length).
        const double start = world().time().time;
        float t = 0;
        const float speed = shiningTime > 0 ? 1 / shiningTime : 1;
        while (t <= shiningTime) {
            t = static_cast<float>(world().time().time - start) + world().time().deltaTime;
            float at = std::clamp(t * speed, 0.f, 1.f);
            material->SetFloat("_TimeController", at);
            timeController = at;
            co_await ht::NextFrame();
        }
        co_await ht::WaitForSeconds(1);
    }
}

}  // namespace game
