#pragma once
// Object pointers that clear themselves when the object goes: a rocket's target, a wrecked car's owner.
// Destroyed objects are freed at the end of the frame, so a plain pointer to one would dangle.

#include "engine/core/Component.h"

#include <algorithm>
#include <vector>

namespace game {

class DestroyWatch : public ht::Component {
    HT_COMPONENT(DestroyWatch)
  public:
    static void Describe(ht::TypeBuilder<DestroyWatch>&) {}
    std::vector<ht::GameObject**> refs;

  protected:
    void OnDestroy() override {
        for (ht::GameObject** r : refs)
            *r = nullptr;
        refs.clear();
    }
};

// Points `ref` at `obj` and keeps it cleared once `obj` is destroyed. Call Unwatch before `ref` itself goes.
inline void Watch(ht::GameObject*& ref, ht::GameObject* obj) {
    ref = obj;
    if (!obj) return;
    auto* w = obj->GetComponent<DestroyWatch>();
    if (!w) w = &obj->AddComponent<DestroyWatch>();
    w->refs.push_back(&ref);
}

inline void Unwatch(ht::GameObject*& ref) {
    // Still set: the object has not been torn down yet (its watch clears this first), so it can be read.
    if (ref)
        if (auto* w = ref->GetComponent<DestroyWatch>())
            w->refs.erase(std::remove(w->refs.begin(), w->refs.end(), &ref), w->refs.end());
    ref = nullptr;
}

}  // namespace game
