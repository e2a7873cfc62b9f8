/*
 * Recomputes the camera's vertical field of view in every LateUpdate from the current screen size,
 * starting from this component's own setting, so the widening never builds up over frames.
 */
#include "engine/render/ViewWidth.h"

#include "engine/core/World.h"
#include "engine/render/Render.h"

#include <algorithm>
#include <cmath>

namespace ht {

float VerticalFovKeepingWidth(float fieldOfView, float aspect, float wideAspect) {
    if (aspect <= 0 || aspect >= wideAspect) return fieldOfView;
    // For 60 degrees at 4:3 against 16:9, tan(30) = 0.577 times 4/3 is 0.770, giving about 75
    // degrees.
    float half = std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * wideAspect / aspect);
    // Past this the picture bends too far to read.
    return std::min(glm::degrees(2 * half), 120.f);
}

void ViewWidth::Describe(TypeBuilder<ViewWidth>& t) {
    t.Field("fieldOfView", &ViewWidth::fieldOfView).Field("wideAspect", &ViewWidth::wideAspect);
}

void ViewWidth::LateUpdate() {
    auto* cam = gameObject().GetComponent<Camera>();
    if (!cam) return;
    const Device& d = world().device();
    const float aspect = static_cast<float>(d.screenWidth) / static_cast<float>(std::max(d.screenHeight, 1));
    cam->fieldOfView = VerticalFovKeepingWidth(fieldOfView, aspect, wideAspect);
}

}  // namespace ht
