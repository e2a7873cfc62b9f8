/*
 * Draws a slanted light band across an image whose object carries an active "Shining" component.
 * Position and width are read by field name through reflection on each call, and three translucent
 * quads clipped to the image form the band. Nothing is kept between calls, so the component alone
 * drives the movement.
 */
#include "frontend/UiShine.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace ht::frontend {

namespace {

// The fallback serves both a missing field and a value that does not convert to a number.
float FieldOf(const Component& c, const char* name, float fallback) {
    const FieldInfo* f = c.Type().FindField(name);
    if (!f) return fallback;
    auto v = ValueToDouble(f->get(c));
    return v ? static_cast<float>(*v) : fallback;
}

}  // namespace

void DrawShine(ImDrawList* list, const UiNode& node, const CanvasFrame& frame, const Affine2& toCanvas) {
    const Component* shine = node.object->GetComponentByClass("Shining");
    if (!shine || !shine->isActiveAndEnabled()) return;
    float t = std::clamp(FieldOf(*shine, "timeController", 0), 0.f, 1.f);
    // Both ends of the range mean no shine, so a sweep that is unstarted or finished costs
    // nothing.
    if (t <= 0 || t >= 1) return;
    float width = std::clamp(FieldOf(*shine, "width", 0.2f), 0.02f, 1.f);
    const Rect& r = node.local;
    const Vec2 size = r.size();
    // The band leans by slant to each side of its centre, 45 degrees in local units. For a 100x40
    // image and width 0.2, band and slant are both 20, so the centre travels from 40 before the
    // left edge to 40 past the right.
    const float band = width * size.x, slant = size.y * 0.5f;
    // The band's centre runs from before the left edge to past the right one.
    const float x = r.min.x - band - slant + t * (size.x + 2 * band + 2 * slant);
    auto win = [&](Vec2 p) {
        Vec2 w = frame.ToWindow(toCanvas.Apply(p));
        return ImVec2(w.x, w.y);
    };
    Vec2 lo = frame.ToWindow(toCanvas.Apply(r.min)), hi = frame.ToWindow(toCanvas.Apply(r.max));
    // The quads overhang the image near both ends of the sweep. The final true intersects this box
    // with the clip already in force.
    list->PushClipRect(ImVec2(std::min(lo.x, hi.x), std::min(lo.y, hi.y)),
                       ImVec2(std::max(lo.x, hi.x), std::max(lo.y, hi.y)), true);
    const ImU32 light = IM_COL32(255, 255, 255, 110);
    // Two halves, each fading out towards its outer edge.
    ImVec2 a = win({x - band * 0.5f - slant, r.min.y}), b = win({x - slant, r.min.y});
    ImVec2 c = win({x + slant, r.max.y}), d = win({x - band * 0.5f + slant, r.max.y});
    list->AddQuadFilled(a, b, c, d, IM_COL32(255, 255, 255, 40));
    ImVec2 e = win({x + band * 0.5f - slant, r.min.y}), f = win({x + band * 0.5f + slant, r.max.y});
    list->AddQuadFilled(b, e, f, c, IM_COL32(255, 255, 255, 40));
    // The bright core along the middle.
    ImVec2 m0 = win({x - band * 0.15f - slant, r.min.y}), m1 = win({x + band * 0.15f - slant, r.min.y});
    ImVec2 m2 = win({x + band * 0.15f + slant, r.max.y}), m3 = win({x - band * 0.15f + slant, r.max.y});
    list->AddQuadFilled(m0, m1, m2, m3, light);
    list->PopClipRect();
}

}  // namespace ht::frontend
