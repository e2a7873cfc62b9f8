#include "game/effects/ImpactSound.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace game {

void ImpactSound::Awake() {
    if (source) return;
    source = &gameObject().AddComponent<ht::AudioSource>();
    source->clip = world().resources().LoadClip("Sounds/crash");
}

void ImpactSound::OnCollisionEnter(const ht::Collision& c) {
    if (!source || source->isPlaying()) return;
    // Only the part of the velocity into the surface counts: scraping along a rail is not a crash.
    float speed = glm::length(c.relativeVelocity);
    if (!c.contacts.empty()) speed = std::abs(glm::dot(c.relativeVelocity, c.contacts.front().normal));
    if (speed < minSpeed) return;
    source->volume = std::clamp((speed - minSpeed) / std::max(0.1f, fullSpeed - minSpeed), 0.25f, 1.f);
    source->Play();
}

}  // namespace game
