#pragma once
// Puffs of smoke, flame or sparks: a fixed pool of small shapes that rise, grow and fade. While its object is
// active the emitter lets out `rate` puffs a second from where it sits (smoke from a bonnet, a fire); Burst
// throws a handful at once from a point (sparks of a hit, an explosion). Switched off, its puffs go. The pool
// is made once, so nothing is allocated while it runs, and the puffs live in the world, so they trail behind
// a moving car.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class PuffEmitter : public ht::Component {
    HT_COMPONENT(PuffEmitter)
  public:
    ht::Color startColor{0.45f, 0.45f, 0.45f, 0.7f};
    ht::Color endColor{0.2f, 0.2f, 0.2f, 0};
    float rate = 8;  // puffs a second while active; 0 for bursts only
    float lifetime = 1.6f;
    float rise = 1.6f;    // m/s upwards
    float spread = 0.5f;  // m/s of random sideways drift
    float gravity = 0;    // m/s² pulling puffs down (sparks)
    float startSize = 0.35f, endSize = 1.4f;
    bool glow = false;  // drawn unlit (flames, sparks)
    int poolSize = 24;
    int burstOnEnable = 0;  // puffs thrown at once each time the object is switched on (an explosion)
    float burstSpeed = 4;

    // `count` puffs from `point`, flung out at up to `speed` m/s.
    void Burst(int count, const ht::Vec3& point, float speed);
    int live() const;

    static void Describe(ht::TypeBuilder<PuffEmitter>& t);

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Puff {
        ht::GameObject* obj = nullptr;
        ht::MeshRenderer* renderer = nullptr;
        std::shared_ptr<ht::Material> material;
        ht::Vec3 velocity{0.f};
        float age = 0, life = 0;
    };
    void MakePool();
    void Emit(const ht::Vec3& point, const ht::Vec3& velocity);
    void Step(float dt);
    float Noise();
    std::vector<Puff> pool_;
    std::size_t next_ = 0;
    float owed_ = 0;
    std::uint32_t seed_ = 12345;
};

}  // namespace game
