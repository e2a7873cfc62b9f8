/*
 * Polls the input each frame, drops a focus that is no longer valid, then turns key presses into
 * moves and clicks. The set of candidate buttons is worked out afresh from the world whenever it
 * is needed, so nothing has to be announced when screens open or close. The focus frame is
 * parented to the focused button, which ties their lifetimes together: a guard on the frame
 * reports its destruction, and the frame is made again at the next focus.
 */
#include "game/menu/MenuNavigator.h"

#include "engine/core/World.h"
#include "game/core/UiKit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

void MenuNavigator::Describe(ht::TypeBuilder<MenuNavigator>& t) {
    t.Field("focused", &MenuNavigator::focused)
        .Property(
            "focusedName",
            [](const MenuNavigator& n) { return ht::Value(n.focused ? n.focused->name : std::string()); })
        .Op("Move", &MenuNavigator::Move)
        .Op("Submit", &MenuNavigator::Submit);
}

namespace {
// Lives on the focus frame: the frame is a child of the focused button and goes if the button is destroyed.
class FocusFrameGuard : public ht::Component {
    HT_COMPONENT(FocusFrameGuard)
  public:
    // Cleared when the navigator is destroyed first, so the guard does not call into an object
    // that is gone.
    MenuNavigator* owner = nullptr;

  protected:
    void OnDestroy() override {
        if (owner) owner->FrameGone();
    }
};
}  // namespace

// Only resets the pointers. Going through Focus(nullptr) would make PlaceFrame hide and reparent a
// frame that is already being destroyed.
void MenuNavigator::FrameGone() {
    frame_ = nullptr;
    focused = nullptr;
}

void MenuNavigator::OnDestroy() {
    if (frame_)
        if (auto* guard = frame_->GetComponent<FocusFrameGuard>()) guard->owner = nullptr;
}

void MenuNavigator::Start() {
    MakeFrame();
}

void MenuNavigator::MakeFrame() {
    // The focus ring: four bars laid just outside the focused button.
    frame_ = &ui::Rect(world(), "FocusFrame", gameObject(), ui::Anchor::Fill(), {0, 0}, {0, 0});
    frame_->AddComponent<FocusFrameGuard>().owner = this;
    const float t = frameThickness;
    struct Side {
        const char* name;
        ui::Anchor a;
        ht::Vec2 size;
        ht::Vec2 pos;
    };
    // Each bar is stretched along one edge, and its size there is added to the button's. With a
    // thickness of 4, a button 200 wide gets a top bar 208 by 4, centred 2 above the edge, so the
    // bars meet at the corners.
    for (const Side& s : {Side{"Top", {{0, 1}, {1, 1}}, {2 * t, t}, {0, t * 0.5f}},
                          Side{"Bottom", {{0, 0}, {1, 0}}, {2 * t, t}, {0, -t * 0.5f}},
                          Side{"Left", {{0, 0}, {0, 1}}, {t, 2 * t}, {-t * 0.5f, 0}},
                          Side{"Right", {{1, 0}, {1, 1}}, {t, 2 * t}, {t * 0.5f, 0}}}) {
        auto& bar = ui::Image(world(), s.name, *frame_, s.a, s.pos, s.size, frameColor, t * 0.5f);
        bar.raycastTarget = false;
    }
    frame_->SetActive(false);
}

std::vector<ht::Button*> MenuNavigator::Reachable() const {
    struct Target {
        ht::GameObject* obj;
        ht::Rect rect;
    };
    std::vector<Target> targets;
    std::vector<ht::Button*> buttons;
    // Gathers two lists in one pass: whatever can stop a pointer, and the buttons that would
    // accept a click. An enabled button that cannot be clicked now still counts as a target and
    // can cover others. The frame and its bars are left out.
    world().ForEachObject([&](ht::GameObject& o) {
        if (!o.activeInHierarchy() || &o == frame_ ||
            (frame_ && o.transform().IsChildOf(frame_->transform())))
            return;
        auto* b = o.GetComponent<ht::Button>();
        auto* img = o.GetComponent<ht::Image>();
        if ((b && b->enabled()) || (img && img->enabled() && img->raycastTarget))
            targets.push_back({&o, ht::ui::CanvasRect(o)});
        if (b && b->CanClick()) buttons.push_back(b);
    });
    std::vector<ht::Button*> out;
    for (ht::Button* b : buttons) {
        ht::Vec2 c = ht::ui::CanvasRect(b->gameObject()).center();
        ht::GameObject* top = nullptr;
        // There is no break on purpose: the last target visited that contains the point wins,
        // which takes the visiting order as the drawing order.
        for (const Target& t : targets)
            if (t.rect.Contains(c)) top = t.obj;
        // What a click at its centre would reach: the button itself or something on it.
        if (top && (top == &b->gameObject() || top->transform().IsChildOf(b->transform()))) out.push_back(b);
    }
    // Larger y is higher up. Centres no more than 20 apart in height are compared by x: heights
    // 300 and 290 read left to right, while 300 comes before 270 wherever they stand.
    std::stable_sort(out.begin(), out.end(), [](ht::Button* a, ht::Button* b) {
        ht::Vec2 pa = ht::ui::CanvasRect(a->gameObject()).center(),
                 pb = ht::ui::CanvasRect(b->gameObject()).center();
        if (std::abs(pa.y - pb.y) > 20) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

// The order of the preferred list decides before reading order does. Next comes the first button
// outside the lastResort screens, then the first of all, and null when nothing is reachable.
ht::GameObject* MenuNavigator::FirstPreferred(const std::vector<ht::Button*>& reach) const {
    for (ht::GameObject* want : preferred)
        for (ht::Button* b : reach)
            if (&b->gameObject() == want) return want;
    for (ht::Button* b : reach) {
        bool spare = std::any_of(lastResort.begin(), lastResort.end(), [b](ht::GameObject* root) {
            return root && b->transform().IsChildOf(root->transform());
        });
        if (!spare) return &b->gameObject();
    }
    return reach.empty() ? nullptr : &reach.front()->gameObject();
}

void MenuNavigator::Focus(ht::GameObject* button) {
    focused = button;
    PlaceFrame();
}

void MenuNavigator::Move(const std::string& direction) {
    auto reach = Reachable();
    if (reach.empty()) {
        Focus(nullptr);
        return;
    }
    auto current = std::find_if(reach.begin(), reach.end(),
                                [this](ht::Button* b) { return &b->gameObject() == focused; });
    // With no usable focus, the first key press only places one and does not move on from it.
    if (current == reach.end()) {
        Focus(FirstPreferred(reach));
        return;
    }
    if (direction == "Next" || direction == "Previous") {
        auto n = static_cast<long>(reach.size());
        // Adding n - 1 steps back without a negative remainder: with 5 buttons, Previous from 0
        // gives 4, and Next from 4 gives 0.
        long i = (current - reach.begin() + (direction == "Next" ? 1 : n - 1)) % n;
        Focus(&reach[static_cast<std::size_t>(i)]->gameObject());
        return;
    }
    // Any other string is treated as "Right".
    ht::Vec2 dir = direction == "Up"     ? ht::Vec2(0, 1)
                   : direction == "Down" ? ht::Vec2(0, -1)
                   : direction == "Left" ? ht::Vec2(-1, 0)
                                         : ht::Vec2(1, 0);
    ht::Vec2 from = ht::ui::CanvasRect(*focused).center();
    ht::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (ht::Button* b : reach) {
        if (&b->gameObject() == focused) continue;
        ht::Vec2 d = ht::ui::CanvasRect(b->gameObject()).center() - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Skips buttons behind the current one or level with it along the chosen direction.
        if (along <= 1) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance weighs 2.5 times as much, favouring buttons in line. Going right, one
        // at (200, 0) scores 200 and beats a nearer one at (100, 60), which scores 250.
        float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing that way the focus stays put; arrows do not wrap round.
    if (best) Focus(&best->gameObject());
}

void MenuNavigator::Submit() {
    if (!focused) return;
    if (auto* b = focused->GetComponent<ht::Button>()) b->Click();
}

void MenuNavigator::PlaceFrame() {
    if (!frame_ && focused) MakeFrame();
    if (!frame_) return;
    if (!focused) {
        frame_->SetActive(false);
        // Taken back under the navigator's own object, so the hidden frame does not go with the
        // button it left.
        frame_->transform().SetParent(&gameObject().transform(), false);
        return;
    }
    // A child of the button, drawn last: it follows the button's place and popup animations.
    frame_->transform().SetParent(&focused->transform(), false);
    frame_->transform().SetAsLastSibling();
    frame_->transform().localPosition = ht::Vec3(0.f);
    frame_->SetActive(true);
}

void MenuNavigator::Update() {
    auto& in = world().input();
    // Acts only on the frame the pointer goes down, not while it is held.
    if (in.pointerDown && !pointerWasDown_) {
        keyboard_ = false;
        if (focused) Focus(nullptr);
    }
    pointerWasDown_ = in.pointerDown;
    // The focus goes when its button does (a screen closed, a popup opened over it).
    if (focused) {
        auto reach = Reachable();
        if (std::none_of(reach.begin(), reach.end(),
                         [this](ht::Button* b) { return &b->gameObject() == focused; }))
            Focus(nullptr);
    }
    // Several keys in one frame are handled in this order, each from where the last one left the
    // focus.
    for (const char* d : {"Up", "Down", "Left", "Right", "Next", "Previous"}) {
        if (!in.WasPressed(d)) continue;
        keyboard_ = true;
        Move(d);
    }
    // Someone on the keyboard or a pad keeps a focus as screens change under it.
    if (keyboard_ && !focused) Focus(FirstPreferred(Reachable()));
    // Comes after the moves, so a Submit in the same frame presses the newly focused button.
    if (focused && in.WasPressed("Submit")) Submit();
}

}  // namespace game
