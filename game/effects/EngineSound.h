#pragma once
// The engine hum of a car: an audio source whose pitch follows the revolutions.

#include "engine/audio/Audio.h"

namespace ht {
class CarController;
}

namespace game {

class EngineSound : public ht::Component {
    HT_COMPONENT(EngineSound)
  public:
    ht::AudioSource* source = nullptr;
    float minPitch = 0.6f;
    float maxPitch = 2.2f;
    float volume = 0.6f;
    // With a listener (the camera), the sound is placed in the world: it fades with distance, full within
    // nearDistance and silent beyond farDistance, and comes from the side the car is on (the computer cars).
    ht::Transform* listener = nullptr;
    float nearDistance = 8;
    float farDistance = 120;

  protected:
    void Start() override;
    void Update() override;

  private:
    ht::CarController* car_ = nullptr;
};

}  // namespace game
