#pragma once
// Lays out the Canvas trees for a window: where each UI object sits on screen and what is under the pointer.
//
// Scaling: the canvas matches the window's width or its height, whichever keeps the whole reference
// resolution on screen (the height in a window wider than the reference, the width in a narrower one), so
// nothing is stretched and a layout made for 1280x720 always fits: a 21:9 window sees a wider canvas, a 4:3
// or 5:4 one a taller canvas, and anchors stick to the window's edges. The laid-out size is written back to
// each Canvas, so ui::CanvasRect agrees with what is drawn. A parent's scale (popup animations) and z
// rotation carry to its children around its pivot.

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <cstdint>
#include <vector>

namespace ht::frontend {

// A 2D affine map: p' = m * p + t.
struct Affine2 {
    glm::mat2 m{1.f};
    Vec2 t{0.f};
    Vec2 Apply(Vec2 p) const { return m * p + t; }
    Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
    Affine2 Inverse() const;
};

// The canvas in the window: canvas units (y up, origin lower left) to window coordinates (y down).
struct CanvasFrame {
    float scale = 1;
    Vec2 size{1280, 720};    // canvas units
    Vec2 window{1280, 720};  // window coordinates
    Vec2 ToWindow(Vec2 canvas) const { return {canvas.x * scale, (size.y - canvas.y) * scale}; }
    Vec2 ToCanvas(Vec2 win) const { return {win.x / scale, size.y - win.y / scale}; }
    // The pointer as InputState wants it: canvas units with y growing downwards.
    Vec2 ToPointer(Vec2 win) const { return {win.x / scale, win.y / scale}; }
};

CanvasFrame FitCanvas(Vec2 referenceResolution, Vec2 windowSize);

// One laid-out UI object. `local` is its rectangle around its pivot; `toCanvas` maps it into canvas units.
struct UiNode {
    GameObject* object = nullptr;
    std::uint64_t id = 0;
    int canvas = 0;  // index into UiLayout::frames
    Rect local;
    Affine2 toCanvas;
    Rect bounds;         // canvas units, axis-aligned around the mapped rectangle
    float rotation = 0;  // radians, accumulated z rotation
    bool raycastTarget = false;
};

class UiLayout {
  public:
    // Walks every active Canvas (by sortingOrder, then hierarchy order); nodes come in drawing order. With
    // `hiddenToo`, inactive canvases and objects too, laid out as if shown (what a screen will need).
    void Build(World& world, Vec2 windowSize, bool hiddenToo = false);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<CanvasFrame>& frames() const { return frames_; }
    const CanvasFrame& frameOf(const UiNode& n) const { return frames_[static_cast<size_t>(n.canvas)]; }

    // The topmost raycast target (an enabled Image with raycastTarget, a Button, a HoldButton or a
    // SteeringWheel) under a window point, or null.
    const UiNode* HitTest(Vec2 windowPoint) const;
    // The window point in the node's local rectangle coordinates.
    Vec2 ToLocal(const UiNode& n, Vec2 windowPoint) const;
    const UiNode* Find(std::uint64_t id) const;

  private:
    void Walk(GameObject& obj, const Rect& parentLocal, const Affine2& parentToCanvas, float parentRotation,
              int canvas);
    std::vector<UiNode> nodes_;
    std::vector<CanvasFrame> frames_;
    bool hiddenToo_ = false;
};

}  // namespace ht::frontend
