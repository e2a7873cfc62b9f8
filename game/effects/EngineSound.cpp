/*
 * Drives a looping sound from the car on the same object: Start finds the car and readies the
 * source, then Update sets pitch, pan and volume every frame. Without a car the loop keeps its
 * starting values.
 */
#include "game/effects/EngineSound.h"

#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"

#include <algorithm>

namespace game {

void EngineSound::Start() {
    car_ = gameObject().GetComponent<ht::CarController>();
    // A source assigned beforehand keeps its own clip and loop setting.
    if (!source) {
        source = &gameObject().AddComponent<ht::AudioSource>();
        source->clip = world().resources().LoadClip("Sounds/engine_loop");
        source->loop = true;
    }
    source->volume = volume;
    source->Play();
}

void EngineSound::Update() {
    if (!source || !car_) return;
    float rpm = car_->engineRPM();
    float limit = std::max(1000.f, car_->torqueCurveRPM);
    // With idle at 1000 and the limit at 6000, 3500 rpm gives k 0.5 and a default pitch of 1.4.
    float k = std::clamp((rpm - car_->idleRPM) / std::max(1.f, limit - car_->idleRPM), 0.f, 1.f);
    source->pitch = minPitch + (maxPitch - minPitch) * k;
    float throttle = car_->input.throttle;
    float fade = 1;
    if (listener) {
        ht::Vec3 to = transform().position() - listener->position();
        float d = glm::length(to);
        fade = std::clamp((farDistance - d) / std::max(1.f, farDistance - nearDistance), 0.f, 1.f);
        // Squared: at 64 units the linear fade is 0.5, leaving 0.25.
        fade *= fade;
        // Never fully in one ear: a car beside the camera still reaches both.
        constexpr float kMaxPan = 0.8f;
        source->panStereo = d > 0.01f ? kMaxPan * glm::dot(to / d, listener->right()) : 0.f;
    }
    source->volume = volume * (0.55f + 0.45f * throttle) * fade;
}

}  // namespace game
