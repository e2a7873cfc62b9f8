/*
 * Builds a see-through copy of a recorded run's car and poses it from the record. The constructor
 * spawns the car asleep, strips its driving and physics parts, swaps its materials and sums the
 * wheel turns that Show needs later. Show may then be called with any step count, in any order,
 * but with the record the car was built from, since spin_ has one entry for each of its frames.
 * FadeNear changes only the opacity of the materials gathered at the start.
 */
#include "game/ghosts/GhostCar.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Render.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/menu/CarPaint.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char* kSeeThroughShader = "Transparent/Diffuse";

template <typename T>
void Strip(ht::World& world, ht::GameObject& root) {
    for (T* c : root.GetComponentsInChildren<T>(true))
        world.DestroyComponent(*c);
}

}  // namespace

// The record must hold at least one frame: the first is read before anything is checked.
GhostCar::GhostCar(ht::World& world, const GhostRecord& record) {
    const GhostFrame& first = record.frames.front();
    const int index = std::clamp(record.car, 0, ht::kCarCount - 1);
    {
        ht::World::BuildScope scope(world);
        root_ = &ht::SpawnCar(world, index, first.position, first.rotation);
        // Built asleep, so its body and colliders never join the physics: they go before it wakes.
        root_->SetActive(false);
    }
    ht::GameObject& root = *root_;
    root.name = "GhostCar";
    root.tag = "Ghost";
    Strip<ht::CarController>(world, root);
    Strip<ht::WheelCollider>(world, root);
    Strip<ht::Collider>(world, root);
    Strip<ht::Rigidbody>(world, root);
    // Painted before the materials are copied below, so the copies carry the colour.
    if (record.painted) ApplyPaint(root, index, record.paint);
    for (auto* r : root.GetComponentsInChildren<ht::MeshRenderer>(true)) {
        r->castShadows = false;
        for (auto& m : r->materials) {
            if (!m) continue;
            // A copy, because materials are shared pointers: changing the original would show on
            // whatever else holds it.
            auto see = std::make_shared<ht::Material>(*m);
            see->shader = kSeeThroughShader;
            ht::Color c = see->color();
            c.a = kOpacity;
            see->SetColor(c);
            // These pointers own nothing; they stay valid only while the renderer keeps the copy
            // in its slot.
            materials_.push_back(see.get());
            m = std::move(see);
        }
    }
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (ht::Transform* mount = root.transform().Find(std::string("WheelColliders/Wheel") + names[i]))
            mounts_[i] = mount->localPosition;
        if (ht::Transform* model = root.transform().Find(std::string("Wheels/") + names[i]))
            wheels_[i] = &model->gameObject();
    }
    root.SetActive(true);
    spin_.resize(record.frames.size());
    std::array<double, 4> turn{};
    for (std::size_t f = 0; f < record.frames.size(); ++f) {
        // Stored before this frame's spin is added, so frame 0 has no turn and frame f has the sum
        // of the frames before it. At 10 rad/s a step of 0.02 s would add 0.2 rad, about 11.46
        // degrees. The wrap at 3600 is ten whole turns, so it keeps the sum small without changing
        // the angle.
        spin_[f] = turn;
        for (std::size_t w = 0; w < 4; ++w)
            turn[w] = std::fmod(
                turn[w] + record.frames[f].wheels[w].spinSpeed * GhostRecord::kStepSeconds * 57.29578,
                3600.0);
    }
    Show(record, 0);
}

void GhostCar::Show(const GhostRecord& record, double steps) {
    if (!root_ || record.frames.empty()) return;
    GhostFrame pose = GhostPoseAt(record, steps);
    root_->transform().SetPosition(pose.position);
    root_->transform().SetRotation(pose.rotation);
    const double last = static_cast<double>(record.frames.size() - 1);
    // Limited just as in GhostPoseAt, so wheels and body use the same frame.
    double at = std::clamp(std::isfinite(steps) ? steps : 0.0, 0.0, last);
    auto i = static_cast<std::size_t>(std::floor(at));
    // On the last frame j equals i, and no further spin is added.
    std::size_t j = std::min(i + 1, spin_.size() - 1);
    double t = at - static_cast<double>(i);
    for (std::size_t w = 0; w < 4; ++w) {
        if (!wheels_[w]) continue;
        // The turn between two frames is the spin of the first over one step, never the short way round.
        double spin =
            spin_[i][w] +
            (j > i ? record.frames[i].wheels[w].spinSpeed * GhostRecord::kStepSeconds * 57.29578 * t : 0.0);
        auto& tr = wheels_[w]->transform();
        tr.localPosition = mounts_[w] - ht::Vec3(0, pose.wheels[w].suspension, 0);
        // The right-hand factor acts first: the wheel rolls about its axle, then the rolled wheel
        // is steered.
        tr.localRotation = glm::normalize(
            glm::angleAxis(glm::radians(pose.wheels[w].steer), ht::Vec3(0, 1, 0)) *
            glm::angleAxis(static_cast<float>(glm::radians(std::fmod(spin, 360.0))), ht::Vec3(1, 0, 0)));
    }
}

void GhostCar::FadeNear(const ht::Vec3& playerAt) {
    if (!root_) return;
    float d = glm::distance(root_->transform().position(), playerAt);
    // At distance 8, t = (8 - 4) / (12 - 4) = 0.5, and the opacity is 0.08 + 0.32 * 0.5 = 0.24.
    float t = std::clamp((d - kFadeTo) / (kFadeFrom - kFadeTo), 0.f, 1.f);
    float a = kFaintest + (kOpacity - kFaintest) * t;
    // Small steps are not worth touching the materials for, but the ends are always reached.
    bool end = t == 0 || t == 1;
    if (a == opacity_ || (!end && std::fabs(a - opacity_) < 0.005f)) return;
    opacity_ = a;
    for (ht::Material* m : materials_) {
        ht::Color c = m->color();
        c.a = a;
        m->SetColor(c);
    }
}

void GhostCar::SetVisible(bool visible) {
    if (root_) root_->SetActive(visible);
}

}  // namespace game
