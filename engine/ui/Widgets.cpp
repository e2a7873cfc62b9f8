/*
 * Places UI objects in canvas units and carries button presses to their listeners. CanvasRect
 * climbs the parents to the canvas and works each rectangle out from its parent's on every call,
 * with nothing cached, so a moved parent shows at once. ReferencePoint repeats the anchor part of
 * that sum for CanvasPoint and LocalFromCanvas, so the two must change together. ButtonAt tests a
 * point against those rectangles; firing the button it returns is a separate step, Click.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace ht {

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The anchors span the whole parent, so a negative sizeDelta shrinks it, and half the
    // difference of the insets shifts the centre. With bottom 90 and top 0 in a parent 720 high,
    // the height is 630 and the centre moves up 45, covering 90 to 720.
    sizeDelta = {-(left + right), -(bottom + top)};
    const float z = transform().localPosition.z;
    transform().localPosition = Vec3((left - right) * 0.5f, (bottom - top) * 0.5f, z);
}

Vec2 RectTransform::anchoredPosition() const {
    return {transform().localPosition.x, transform().localPosition.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    transform().localPosition = Vec3(p.x, p.y, transform().localPosition.z);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        // Joined anchors have no span, so sizeDelta alone gives the size.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    }
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Property("sprite", [](const Image& i) { return Value(i.sprite ? i.sprite->name : std::string()); });
}

// Adds to the listeners already there, while boundOperation names only the latest binding.
void Button::Bind(Component& target, std::string operation) {
    boundOperation = target.Type().Name() + "." + operation;
    // The listener keeps this plain pointer, so the target must outlive the binding.
    Component* t = &target;
    AddListener([t, operation] {
        if (!t->CallOperation(operation))
            Log::Error("Button press: {} has no operation {}", t->Type().Name(), operation);
    });
}

bool Button::CanClick() const {
    return interactable && isActiveAndEnabled();
}

bool Button::Click() {
    if (!CanClick()) return false;
    auto copy = listeners_;  // a listener may rebind the button
    for (auto& fn : copy)
        fn();
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("boundOperation", &Button::boundOperation)
        .Op("Click", &Button::ClickOp);
}

void HoldButton::Describe(TypeBuilder<HoldButton>& t) {
    t.Field("pressed", &HoldButton::pressed).Field("action", &HoldButton::action);
}

void SteeringWheel::Describe(TypeBuilder<SteeringWheel>& t) {
    t.Field("value", &SteeringWheel::value).Field("held", &SteeringWheel::held);
}

namespace ui {

Canvas* CanvasOf(const GameObject& obj) {
    return obj.GetComponentInParent<Canvas>();
}

Rect CanvasRect(const GameObject& obj) {
    // The canvas itself covers its size as laid out in the window.
    if (auto* canvas = obj.GetComponent<Canvas>()) return {{0, 0}, canvas->Size()};
    const Transform* parentT = obj.transform().parent();
    // Without a parent, the 1280x720 reference stands in.
    Rect parent = parentT ? CanvasRect(parentT->gameObject()) : Rect{{0, 0}, {1280, 720}};
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) {
        // A plain object inside a canvas takes its parent's rectangle, moved by its position.
        Vec2 off{obj.transform().localPosition.x, obj.transform().localPosition.y};
        return {parent.min + off, parent.max + off};
    }
    Vec2 psize = parent.size();
    Vec2 amin = parent.min + psize * rt->anchorMin;
    Vec2 amax = parent.min + psize * rt->anchorMax;
    Vec2 size = (amax - amin) + rt->sizeDelta;
    Vec2 ref = amin + (amax - amin) * rt->pivot;
    Vec2 pivotPos = ref + Vec2(obj.transform().localPosition.x, obj.transform().localPosition.y);
    // Scale around the pivot, including every parent's scale below the canvas.
    Vec2 scale{obj.transform().localScale.x, obj.transform().localScale.y};
    // Stops at the canvas, whose own scale must not count in canvas units.
    for (const Transform* t = parentT; t && !t->gameObject().GetComponent<Canvas>(); t = t->parent())
        scale *= Vec2(t->localScale.x, t->localScale.y);
    // The pivot stays put under scale: width 200, pivot 0.5 and scale 2 at x 300 give 100 to 500.
    Vec2 mn = pivotPos - size * rt->pivot * scale;
    Vec2 mx = mn + size * scale;
    // A negative scale swaps the corners; Contains needs min below max.
    return {glm::min(mn, mx), glm::max(mn, mx)};
}

namespace {
// The anchor reference point of an object inside its parent's rectangle.
Vec2 ReferencePoint(const GameObject& obj) {
    const Transform* parentT = obj.transform().parent();
    Rect parent = parentT ? CanvasRect(parentT->gameObject()) : Rect{{0, 0}, {1280, 720}};
    auto* rt = obj.GetComponent<RectTransform>();
    // Matches CanvasRect, which offsets a plain object from its parent's lower left corner.
    if (!rt) return parent.min;
    Vec2 amin = parent.min + parent.size() * rt->anchorMin;
    Vec2 amax = parent.min + parent.size() * rt->anchorMax;
    return amin + (amax - amin) * rt->pivot;
}
}  // namespace

Vec2 CanvasPoint(const GameObject& obj) {
    return ReferencePoint(obj) + Vec2(obj.transform().localPosition.x, obj.transform().localPosition.y);
}

Vec2 LocalFromCanvas(const GameObject& obj, Vec2 canvasPoint) {
    return canvasPoint - ReferencePoint(obj);
}

Button* ButtonAt(World& world, Vec2 p) {
    Button* hit = nullptr;
    // Later in hierarchy order draws on top, so the last match wins.
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* b = o.GetComponent<Button>();
        // A button that is not interactable still counts as a hit and covers those beneath it;
        // Click then refuses the press.
        if (!b || !b->enabled()) return;
        if (CanvasRect(o).Contains(p)) hit = b;
    });
    return hit;
}

}  // namespace ui

}  // namespace ht
