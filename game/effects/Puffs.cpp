/*
 * Emits small puffs from a fixed pool of world objects that are reused instead of created per
 * puff. Update emits at a steady rate and then has Step age, move and fade the live ones; Burst
 * throws out many at once through the same Emit. A puff is live while its life is above zero, and
 * dead ones stay hidden in the pool.
 */
#include "game/effects/Puffs.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace game {

void PuffEmitter::Describe(ht::TypeBuilder<PuffEmitter>& t) {
    t.Field("rate", &PuffEmitter::rate)
        .Field("lifetime", &PuffEmitter::lifetime)
        .Field("poolSize", &PuffEmitter::poolSize)
        .Property("live", [](const PuffEmitter& e) { return ht::Value(e.live()); });
}

namespace {

// One mesh serves every puff of every emitter, so it must not be altered for a single one.
std::shared_ptr<ht::Mesh> PuffMesh() {
    // A small octahedron: cheap, and reads as a round puff from any side.
    static const std::shared_ptr<ht::Mesh> mesh = [] {
        auto m = std::make_shared<ht::Mesh>();
        m->name = "Puff";
        const ht::Vec3 p[6] = {{0.5f, 0, 0},  {-0.5f, 0, 0}, {0, 0.5f, 0},
                               {0, -0.5f, 0}, {0, 0, 0.5f},  {0, 0, -0.5f}};
        const int f[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                             {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
        for (const auto& tri : f)
            for (int i : tri) {
                // Each face gets its own three vertices, 24 in all, so none is shared between
                // faces.
                m->indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
                m->positions.push_back(p[i]);
                m->colors.emplace_back(1, 1, 1, 1);
            }
        m->RecalculateNormals();
        return m;
    }();
    return mesh;
}

ht::Color Mix(const ht::Color& a, const ht::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Call this before the pool exists if glow or poolSize matter: MakePool reads them once, and later
// changes don't reach puffs already made.
void PuffEmitter::Apply(const PuffLook& l) {
    startColor = l.startColor;
    endColor = l.endColor;
    rate = l.rate;
    lifetime = l.lifetime;
    rise = l.rise;
    spread = l.spread;
    gravity = l.gravity;
    startSize = l.startSize;
    endSize = l.endSize;
    glow = l.glow;
    poolSize = l.poolSize;
    burstOnEnable = l.burstOnEnable;
    burstSpeed = l.burstSpeed;
}

// Steps a wrapping integer sequence and maps its top 24 bits, which a float holds exactly, to -1
// up to but not including 1.
float PuffEmitter::Noise() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
}

void PuffEmitter::MakePool() {
    if (!pool_.empty()) return;
    // Mixing in the instance id gives emitters different sequences.
    seed_ ^= static_cast<std::uint32_t>(gameObject().instanceId() * 2654435761u);
    // At least one slot, since Emit takes the index modulo the pool size.
    pool_.resize(static_cast<std::size_t>(std::max(1, poolSize)));
    for (std::size_t i = 0; i < pool_.size(); ++i) {
        Puff& p = pool_[i];
        p.obj = &world().CreateObject(gameObject().name + " puff");
        p.renderer = &p.obj->AddComponent<ht::MeshRenderer>();
        p.renderer->mesh = PuffMesh();
        // Each puff owns its material because Step colours them individually by age.
        p.material = std::make_shared<ht::Material>(glow ? "Unlit/Transparent" : "Standard/Transparent");
        p.material->name = "Puff";
        p.material->SetColor(startColor);
        p.renderer->materials.push_back(p.material);
        p.renderer->castShadows = false;
        p.renderer->visible = false;
    }
}

void PuffEmitter::Start() {
    MakePool();
}

// Emit builds the pool on demand, so a burst here works even if Start has not run.
void PuffEmitter::OnEnable() {
    if (burstOnEnable > 0) Burst(burstOnEnable, transform().position(), burstSpeed);
}

void PuffEmitter::OnDisable() {
    for (Puff& p : pool_) {
        p.life = 0;
        if (p.renderer) p.renderer->visible = false;
    }
    owed_ = 0;
}

// The puffs are created without a parent, so they don't go with the emitter and are destroyed
// here.
void PuffEmitter::OnDestroy() {
    for (Puff& p : pool_)
        if (p.obj && !p.obj->destroyed()) world().Destroy(*p.obj);
    pool_.clear();
}

int PuffEmitter::live() const {
    return static_cast<int>(
        std::count_if(pool_.begin(), pool_.end(), [](const Puff& p) { return p.life > 0; }));
}

void PuffEmitter::Emit(const ht::Vec3& point, const ht::Vec3& velocity) {
    MakePool();
    // Slots are taken in turn, even if still live. At 30 puffs a second lasting up to 1.2 seconds,
    // fewer than 36 slots can cut puffs short.
    Puff& p = pool_[next_];
    next_ = (next_ + 1) % pool_.size();
    p.age = 0;
    // Between half and the full lifetime.
    p.life = lifetime * (0.75f + 0.25f * Noise());
    p.velocity = velocity;
    p.obj->transform().SetPosition(point);
    p.obj->transform().localScale = ht::Vec3(startSize);
    p.material->SetColor(startColor);
    p.renderer->visible = true;
}

void PuffEmitter::Burst(int count, const ht::Vec3& point, float speed) {
    for (int i = 0; i < count; ++i) {
        // The upward part is at least 0.3, so the direction is never zero when normalised.
        ht::Vec3 dir(Noise(), std::fabs(Noise()) + 0.3f, Noise());
        Emit(point, glm::normalize(dir) * speed * (0.4f + 0.6f * std::fabs(Noise())));
    }
}

void PuffEmitter::Step(float dt) {
    for (Puff& p : pool_) {
        if (p.life <= 0) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.life = 0;
            p.renderer->visible = false;
            continue;
        }
        float t = p.age / p.life;
        p.velocity.y -= gravity * dt;
        // Drag: a step of 0.1 keeps 92% of the speed. The floor at 0 stops a long step from
        // reversing the motion.
        p.velocity *= std::max(0.f, 1 - 0.8f * dt);
        ht::Transform& tr = p.obj->transform();
        // rise is added to the movement but not to the velocity, so drag and gravity don't wear it
        // down.
        tr.SetPosition(tr.position() + (p.velocity + ht::Vec3(0, rise, 0)) * dt);
        tr.localScale = ht::Vec3(startSize + (endSize - startSize) * t);
        p.material->SetColor(Mix(startColor, endColor, t));
    }
}

void PuffEmitter::Update() {
    float dt = static_cast<float>(world().time().deltaTime);
    if (dt <= 0) return;
    if (rate > 0) {
        // Carries fractions between frames: at rate 20 and 0.016 s each adds 0.32, so the fourth
        // frame emits one and keeps 0.28.
        owed_ += rate * dt;
        ht::Vec3 at = transform().position();
        while (owed_ >= 1) {
            owed_ -= 1;
            Emit(at + ht::Vec3(Noise(), 0, Noise()) * 0.2f, ht::Vec3(Noise(), 0, Noise()) * spread);
        }
    }
    Step(dt);
}

}  // namespace game
