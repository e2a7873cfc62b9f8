#pragma once
// A crunch when a car hits something hard enough: the louder the harder, never more than one at a time.

#include "engine/audio/Audio.h"

namespace game {

class ImpactSound : public ht::Component {
    HT_COMPONENT(ImpactSound)
  public:
    float minSpeed = 4;    // m/s along the contact normal below which nothing sounds
    float fullSpeed = 16;  // m/s at which the sound plays at full volume
    ht::AudioSource* source = nullptr;

    void OnCollisionEnter(const ht::Collision& c) override;
    static void Describe(ht::TypeBuilder<ImpactSound>& t) {
        t.Field("minSpeed", &ImpactSound::minSpeed)
            .Field("fullSpeed", &ImpactSound::fullSpeed)
            .Property("playing",
                      [](const ImpactSound& s) { return ht::Value(s.source && s.source->isPlaying()); });
    }

  protected:
    void Awake() override;
};

}  // namespace game
