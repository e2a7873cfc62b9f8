#pragma once
// The loading-fire strip: its texture slides sideways a step every frame. The UI draws the strip as a row of
// flames placed by the offset, so the slide shows however the strip is drawn.

#include "engine/core/Component.h"
#include "engine/render/Render.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <vector>

namespace game {

class FireLoading : public ht::Component {
    HT_COMPONENT(FireLoading)
  public:
    float speed = 0.02f;  // texture offset per frame
    float offset = 0;
    std::shared_ptr<ht::Material> material;  // the strip's material, "_MainTex" offset (offset, 0)
    std::vector<ht::GameObject*> flames;     // spread along the strip, moved by the offset
    float stripWidth = 600;

    static void Describe(ht::TypeBuilder<FireLoading>& t);

  protected:
    void Start() override;
    void Update() override;
};

// A strip with its flames under `parent`, low in the middle of the screen.
FireLoading& BuildFireStrip(ht::World& w, ht::GameObject& parent);

}  // namespace game
