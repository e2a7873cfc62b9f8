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

// How an emitter's puffs look and move (the emitter's fields of the same names).
struct PuffLook {
    ht::Color startColor{0.45f, 0.45f, 0.45f, 0.7f};
    ht::Color endColor{0.2f, 0.2f, 0.2f, 0};
    float rate = 8;
    float lifetime = 1.6f;
    float rise = 1.6f;
    float spread = 0.5f;
    float gravity = 0;
    float startSize = 0.35f, endSize = 1.4f;
    bool glow = false;
    int poolSize = 24;
    int burstOnEnable = 0;
    float burstSpeed = 4;
};

// The looks the game uses.
namespace puffs {
inline const PuffLook kBonnetSmoke{
    .startColor = {0.7f, 0.7f, 0.72f, 0.55f}, .endColor = {0.5f, 0.5f, 0.52f, 0}, .rate = 9};
inline const PuffLook kFire{.startColor = {1.f, 0.75f, 0.2f, 0.95f},
                            .endColor = {0.25f, 0.1f, 0.05f, 0},
                            .rate = 18,
                            .lifetime = 0.9f,
                            .rise = 2.4f,
                            .startSize = 0.5f,
                            .endSize = 1.1f,
                            .glow = true};
inline const PuffLook kWreckSmoke{.startColor = {0.15f, 0.13f, 0.12f, 0.85f},
                                  .endColor = {0.1f, 0.1f, 0.1f, 0},
                                  .rate = 6,
                                  .lifetime = 3,
                                  .rise = 2.2f,
                                  .startSize = 0.8f,
                                  .endSize = 3.2f,
                                  .poolSize = 40,
                                  .burstOnEnable = 20,
                                  .burstSpeed = 6};
inline const PuffLook kSparks{.startColor = {1.f, 0.9f, 0.45f, 1},
                              .endColor = {1.f, 0.4f, 0.1f, 0},
                              .rate = 0,
                              .lifetime = 0.45f,
                              .rise = 0,
                              .gravity = 9.8f,
                              .startSize = 0.12f,
                              .endSize = 0.04f,
                              .glow = true};
inline const PuffLook kRocketTrail{.startColor = {0.9f, 0.9f, 0.9f, 0.6f},
                                   .endColor = {0.6f, 0.6f, 0.6f, 0},
                                   .rate = 40,
                                   .lifetime = 0.8f,
                                   .rise = 0.4f,
                                   .spread = 0.2f,
                                   .startSize = 0.25f,
                                   .endSize = 0.9f,
                                   .poolSize = 36};
inline const PuffLook kExplosion{.startColor = {1, 0.7f, 0.2f, 1},
                                 .endColor = {0.3f, 0.1f, 0.05f, 0},
                                 .rate = 0,
                                 .lifetime = 0.8f,
                                 .startSize = 0.8f,
                                 .endSize = 2.6f,
                                 .glow = true,
                                 .poolSize = 28,
                                 .burstOnEnable = 28,
                                 .burstSpeed = 9};
}  // namespace puffs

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

    // Takes a look's settings (before the first puff).
    void Apply(const PuffLook& look);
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
