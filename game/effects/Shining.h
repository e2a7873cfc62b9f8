#pragma once
// A shine that sweeps across a UI image or a sprite again and again: each sweep takes `shiningTime`, then a
// second's pause. The band's width and its place along the sweep are set on the targets' materials
// ("_Width", "_TimeController" 0..1); the front end draws the band over the object from them.

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"

#include <memory>

namespace game {

class Shining : public ht::Component {
    HT_COMPONENT(Shining)
  public:
    float width = 0.2f;
    float shiningTime = 1;
    // The materials of the two targets (the UI image and the sprite renderer); either may be absent.
    std::shared_ptr<ht::Material> imageMaterial, spriteMaterial;
    float timeController = 0;  // where the band is now, 0..1

    static void Describe(ht::TypeBuilder<Shining>& t);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    ht::Coroutine Sweep(std::shared_ptr<ht::Material> material);
};

}  // namespace game
