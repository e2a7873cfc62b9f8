#pragma once
// Keeps a camera's view as wide in a narrow window (4:3, 5:4, a window dragged narrow) as in a 16:9 one: the
// vertical field of view opens up instead of the sides being cut off. In windows as wide as `wideAspect` or
// wider the field of view is `fieldOfView` and the extra width shows more at the sides, as usual.
//
//   camera.AddComponent<ViewWidth>().fieldOfView = 40;   // the camera's own field of view is then kept

#include "engine/core/Component.h"

namespace ht {

// The vertical field of view (degrees) that shows as much across at `aspect` as `fieldOfView` does at
// `wideAspect`; `fieldOfView` itself at `wideAspect` or wider.
float VerticalFovKeepingWidth(float fieldOfView, float aspect, float wideAspect);

class ViewWidth : public Component {
    HT_COMPONENT(ViewWidth)
  public:
    float fieldOfView = 60;  // vertical, degrees, at wideAspect or wider
    float wideAspect = 16.f / 9.f;
    static void Describe(TypeBuilder<ViewWidth>& t);

  protected:
    void LateUpdate() override;
};

}  // namespace ht
