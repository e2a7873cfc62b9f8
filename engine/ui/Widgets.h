#pragma once
// Retained UI widgets. A Canvas roots a tree of objects with RectTransforms; children draw after their parent
// and in sibling order. Positions are in canvas units of the canvas's reference resolution (1280x720 unless
// set), y up, as a layout editor shows them; the front end scales the canvas to the window.

#include "engine/core/Component.h"
#include "engine/platform/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {

struct Rect {
    Vec2 min{0.f}, max{0.f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Canvas : public Component {
    HT_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;
    // The canvas in units as the window shows it: the reference resolution, grown along the window's
    // longer side when its shape differs. The front end writes it as it lays the canvas out; until then
    // (and without a front end) it is zero and the reference resolution counts.
    Vec2 laidOutSize{0.f};
    Vec2 Size() const { return laidOutSize.x > 0 && laidOutSize.y > 0 ? laidOutSize : referenceResolution; }
};

// Where a UI object sits in its parent's rectangle. The pivot's position is the anchor reference point plus
// the transform's local position (x, y); the size is the anchors' span plus sizeDelta.
class RectTransform : public Component {
    HT_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // Stretch to fill the parent, with insets.
    void Stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
    HT_COMPONENT(Text)
  public:
    std::string text;
    Color color = Color::White();
    int fontSize = 20;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool outline = true;  // a dark outline keeps text readable over the 3D scene

    static void Describe(TypeBuilder<Text>& t);
};

class Image : public Component {
    HT_COMPONENT(Image)
  public:
    enum class ImageType { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1, for Filled images
    bool preserveAspect = false;
    float cornerRadius = 0;  // rounded panel corners, in canvas units
    bool raycastTarget = true;

    // Sizes the RectTransform to the sprite's pixels.
    void SetNativeSize();
    static void Describe(TypeBuilder<Image>& t);
};

class Button : public Component {
    HT_COMPONENT(Button)
  public:
    bool interactable = true;
    // A readable name of what the press does (for the debug overlay and state dumps).
    std::string boundOperation;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Binds a press to a named operation of a component (shown as "Class.Operation").
    void Bind(Component& target, std::string operation);

    // A press as a player makes it: nothing happens when hidden or not interactable. Returns whether it
    // fired.
    bool Click();
    bool CanClick() const;
    void ClickOp() { Click(); }

    static void Describe(TypeBuilder<Button>& t);

  private:
    std::vector<std::function<void()>> listeners_;
};

// An on-screen control held down with the pointer (pedals, steering buttons): pressed while held.
class HoldButton : public Component {
    HT_COMPONENT(HoldButton)
  public:
    bool pressed = false;
    std::string action;  // what it drives, e.g. "throttle", "brake", "left", "right"
    static void Describe(TypeBuilder<HoldButton>& t);
};

// An on-screen steering wheel turned by dragging: value -1..1, springs back when released.
class SteeringWheel : public Component {
    HT_COMPONENT(SteeringWheel)
  public:
    float value = 0;
    float maxAngle = 200;  // degrees at full lock
    bool held = false;
    static void Describe(TypeBuilder<SteeringWheel>& t);
};

namespace ui {
// The rectangle of a UI object in canvas units (y up, origin at the canvas's lower left), scale included.
Rect CanvasRect(const GameObject& obj);
// The canvas above an object, if any.
Canvas* CanvasOf(const GameObject& obj);
// Where an object's pivot is, in canvas units.
Vec2 CanvasPoint(const GameObject& obj);
// The local position (x, y) that puts an object's pivot at a canvas point (scale of its parents ignored).
Vec2 LocalFromCanvas(const GameObject& obj, Vec2 canvasPoint);
// The topmost clickable button under a canvas point, or null.
Button* ButtonAt(World& world, Vec2 canvasPoint);
}  // namespace ui

}  // namespace ht
