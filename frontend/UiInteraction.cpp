/*
 * Turns pointer presses and releases into widget state and button clicks. A press picks one
 * control and remembers its instance id instead of a pointer, so a control that leaves the layout
 * is simply no longer found. A release over the same button only queues the click. Apply then runs
 * once per frame: it drops stale holds, rewrites hold buttons and wheels, and fires the oldest
 * queued click at the end.
 */
#include "frontend/UiInteraction.h"

#include <algorithm>
#include <cmath>

namespace ht::frontend {

namespace {

const UiNode* NodeOf(const UiLayout& layout, const Component* c) {
    return c ? layout.Find(c->gameObject().instanceId()) : nullptr;
}

// With y down, straight below the centre gives 90 and above gives -90. The result jumps between
// 180 and -180 on the left side, which Apply has to unwrap.
float AngleAround(const UiLayout& layout, const UiNode& node, Vec2 window) {
    Vec2 c = layout.frameOf(node).ToWindow(node.toCanvas.Apply(node.local.center()));
    // Window y grows downwards, so the angle grows clockwise: turning right.
    return glm::degrees(std::atan2(window.y - c.y, window.x - c.x));
}

}  // namespace

void UiInteraction::PointerDown(const UiLayout& layout, Vec2 window) {
    const UiNode* hit = layout.HitTest(window);
    if (!hit) return;
    // The wheel is tried first, then the hold button, then the button. A disabled control lets the
    // press fall through to the next kind.
    if (auto* wheel = InParents<SteeringWheel>(*hit); wheel && wheel->enabled()) {
        const UiNode* wn = NodeOf(layout, wheel);
        if (wn) {
            wheel_ = wn->id;
            wheelStartValue_ = wheel->value;
            wheelLastAngle_ = AngleAround(layout, *wn, window);
            wheelTurned_ = 0;
        }
        return;
    }
    if (auto* hold = InParents<HoldButton>(*hit); hold && hold->enabled()) {
        heldControl_ = hold->gameObject().instanceId();
        return;
    }
    if (auto* button = InParents<Button>(*hit); button && button->CanClick())
        pressedButton_ = button->gameObject().instanceId();
}

void UiInteraction::PointerUp(const UiLayout& layout, Vec2 window) {
    // The hit test is repeated at release, so letting go elsewhere gives no click.
    if (pressedButton_) {
        const UiNode* hit = layout.HitTest(window);
        Button* button = hit ? InParents<Button>(*hit) : nullptr;
        if (button && button->gameObject().instanceId() == pressedButton_)
            pendingClicks_.push_back(pressedButton_);
    }
    pressedButton_ = 0;
    heldControl_ = 0;
    wheel_ = 0;
}

void UiInteraction::Apply(World& world, const UiLayout& layout, Vec2 window, bool down, float dt) {
    // Covers a pointer that went up without PointerUp. Queued clicks stay, so a press and release
    // within one frame still count.
    if (!down) {
        pressedButton_ = 0;
        heldControl_ = 0;
        wheel_ = 0;
    }
    // A hold button is pressed while the pointer is down on it; sliding off lets it go.
    const UiNode* hit = down && heldControl_ ? layout.HitTest(window) : nullptr;
    HoldButton* over = hit ? InParents<HoldButton>(*hit) : nullptr;
    // heldControl_ survives sliding off, so sliding back presses again, while sliding onto another
    // hold button does not press that one.
    for (HoldButton* h : world.FindObjectsOfType<HoldButton>(true))
        h->pressed = heldControl_ && h == over && h->gameObject().instanceId() == heldControl_;

    for (SteeringWheel* w : world.FindObjectsOfType<SteeringWheel>(true)) {
        const bool dragging = wheel_ && w->gameObject().instanceId() == wheel_;
        const UiNode* node = dragging ? NodeOf(layout, w) : nullptr;
        if (node) {
            float angle = AngleAround(layout, *node, window);
            float delta = angle - wheelLastAngle_;
            // From 170 to -175 degrees the raw difference is -345, which becomes a turn of 15.
            while (delta > 180)
                delta -= 360;
            while (delta < -180)
                delta += 360;
            wheelLastAngle_ = angle;
            float maxAngle = std::max(w->maxAngle, 1.f);
            // The sum itself is clamped, so turning back from a stop acts at once. Starting at 0.5
            // with maxAngle 90, it stays within -135 to 45.
            wheelTurned_ = std::clamp(wheelTurned_ + delta, (-1 - wheelStartValue_) * maxAngle,
                                      (1 - wheelStartValue_) * maxAngle);
            w->value = std::clamp(wheelStartValue_ + wheelTurned_ / maxAngle, -1.f, 1.f);
            w->held = true;
        } else {
            w->held = false;
            // A wheel closer to zero than one step lands exactly on zero instead of swinging past
            // it.
            float step = kWheelReturnRate * dt;
            w->value = std::abs(w->value) <= step ? 0.f : w->value - std::copysign(step, w->value);
        }
    }

    // Clicks last: a listener may change or destroy anything, so one click per frame; another release in
    // the same frame waits for the next frame's layout.
    if (!pendingClicks_.empty()) {
        std::uint64_t id = pendingClicks_.front();
        pendingClicks_.erase(pendingClicks_.begin());
        const UiNode* n = layout.Find(id);
        Button* b = n ? n->object->GetComponent<Button>() : nullptr;
        if (b && b->Click()) ++clicks_;
    }
}

UiFeedback UiInteraction::feedback(const UiLayout& layout, Vec2 window) const {
    UiFeedback f;
    f.pressed = pressedButton_;
    if (const UiNode* hit = layout.HitTest(window))
        if (auto* b = InParents<Button>(*hit); b && b->CanClick()) f.hovered = b->gameObject().instanceId();
    return f;
}

}  // namespace ht::frontend
