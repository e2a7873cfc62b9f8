#pragma once
// The pointer on the UI: presses buttons (a click is a press and a release over the same button, as on any
// desktop), holds HoldButtons while the pointer stays down on them, and turns SteeringWheels by dragging
// around their centre (the wheel springs back when let go). Touch arrives as SDL's emulated mouse.

#include "frontend/UiLayout.h"
#include "frontend/UiRenderer.h"

#include <cstdint>
#include <vector>

namespace ht::frontend {

class UiInteraction {
  public:
    // Pointer events in window coordinates, in the order they happened, against the layout of the frame.
    void PointerDown(const UiLayout& layout, Vec2 window);
    void PointerUp(const UiLayout& layout, Vec2 window);
    // Writes HoldButton and SteeringWheel state for the frame and then clicks the buttons released this
    // frame. Call once per frame after the events, before the world's frame. A click may destroy objects:
    // nothing from `layout` is used after it.
    void Apply(World& world, const UiLayout& layout, Vec2 window, bool down, float dt);

    UiFeedback feedback(const UiLayout& layout, Vec2 window) const;
    int clicks() const { return clicks_; }

    // Springing back, in wheel values per second.
    static constexpr float kWheelReturnRate = 3.5f;

  private:
    std::uint64_t pressedButton_ = 0;
    std::uint64_t heldControl_ = 0;  // a HoldButton
    std::uint64_t wheel_ = 0;
    float wheelStartValue_ = 0;
    float wheelLastAngle_ = 0;
    float wheelTurned_ = 0;  // degrees since the drag began, unwrapped
    std::vector<std::uint64_t> pendingClicks_;
    int clicks_ = 0;
};

// The nearest component of type T on the node's object or its parents.
template <typename T>
T* InParents(const UiNode& node) {
    return node.object->GetComponentInParent<T>();
}

}  // namespace ht::frontend
