#pragma once
// The shine sweep over UI images that carry a component of class "Shining": a slanted light band crossing the
// image, placed by the component's "timeController" (0..1) and as wide as its "width" (a share of the image).
// The component is read through its described fields, so the front end needs no game code.

#include "frontend/UiLayout.h"

#include <imgui.h>

namespace ht::frontend {

// Draws the band over one laid-out image (call right after drawing the image itself).
void DrawShine(ImDrawList* list, const UiNode& node, const CanvasFrame& frame, const Affine2& toCanvas);

}  // namespace ht::frontend
