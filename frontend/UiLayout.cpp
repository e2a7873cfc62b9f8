/*
 * Flattens the world's canvas trees into a list of nodes, each with a rectangle around its own
 * pivot and a map into canvas units. Build sorts the outermost canvases, fits each to the window
 * and lets Walk recurse through the children, adding parents before their descendants. HitTest and
 * Find then search that list. The node pointers they return point into it, so they must not be
 * kept across another Build.
 */
#include "frontend/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace ht::frontend {

// A map flattened by a scale of 0 has no inverse. The zero matrix avoids dividing by zero and
// sends every point to the origin.
Affine2 Affine2::Inverse() const {
    glm::mat2 inv = std::abs(glm::determinant(m)) < 1e-12f ? glm::mat2(0.f) : glm::inverse(m);
    return {inv, -(inv * t)};
}

// The smaller ratio wins. For a 1280x720 reference in a 2560x1080 window the ratios are 2 and 1.5,
// so the scale is 1.5 and the canvas about 1707x720. Raising both sizes to at least 1 keeps the
// divisions finite.
CanvasFrame FitCanvas(Vec2 ref, Vec2 window) {
    CanvasFrame f;
    ref = glm::max(ref, Vec2(1.f));
    window = glm::max(window, Vec2(1.f));
    f.scale = std::min(window.x / ref.x, window.y / ref.y);
    f.size = window / f.scale;
    f.window = window;
    return f;
}

void UiLayout::Build(World& world, Vec2 windowSize, bool hiddenToo) {
    nodes_.clear();
    frames_.clear();
    hiddenToo_ = hiddenToo;
    struct Root {
        GameObject* obj;
        Canvas* canvas;
        size_t order;
    };
    std::vector<Root> roots;
    world.ForEachObject([&](GameObject& o) {
        if (!hiddenToo && !o.activeInHierarchy()) return;
        auto* c = o.GetComponent<Canvas>();
        if (!c || (!hiddenToo && !c->enabled())) return;
        // A canvas inside another canvas is drawn as part of the outer one.
        for (Transform* p = o.transform().parent(); p; p = p->parent())
            if (p->gameObject().GetComponent<Canvas>()) return;
        roots.push_back({&o, c, roots.size()});
    });
    // Being stable, the sort leaves canvases of equal sortingOrder in the order they were visited.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const Root& r : roots) {
        CanvasFrame frame = FitCanvas(r.canvas->referenceResolution, windowSize);
        frames_.push_back(frame);
        r.canvas->laidOutSize = frame.size;
        int index = static_cast<int>(frames_.size()) - 1;
        // The canvas's own transform is not applied: its node fills the frame with an identity
        // map. It also stays out of hit tests, because raycastTarget keeps its default of false.
        UiNode node;
        node.object = r.obj;
        node.id = r.obj->instanceId();
        node.canvas = index;
        node.local = {{0, 0}, frame.size};
        node.bounds = node.local;
        nodes_.push_back(node);
        // activeSelf is enough here, since the walk only gets below objects that passed the same
        // check. Destroyed objects are left out even with hiddenToo.
        for (Transform* child : r.obj->transform().children())
            if ((hiddenToo_ || child->gameObject().activeSelf()) && !child->gameObject().destroyed())
                Walk(child->gameObject(), node.local, Affine2{}, 0, index);
    }
}

void UiLayout::Walk(GameObject& obj, const Rect& parentLocal, const Affine2& parentToCanvas,
                    float parentRotation, int canvas) {
    const Transform& t = obj.transform();
    Vec2 pos{t.localPosition.x, t.localPosition.y};
    Vec2 scale{t.localScale.x, t.localScale.y};
    float angle = glm::eulerAngles(t.localRotation).z;
    Rect local;
    Vec2 pivotPos;
    if (auto* rt = obj.GetComponent<RectTransform>()) {
        // Anchors are shares of the parent's rectangle, measured from its min because the parent's
        // origin is its pivot. In a parent spanning 0 to 1280, anchors and pivot of 0.5, sizeDelta
        // 200 and position 10 put the pivot at 650 and the local range at -100 to 100.
        Vec2 psize = parentLocal.size();
        Vec2 amin = parentLocal.min + psize * rt->anchorMin;
        Vec2 amax = parentLocal.min + psize * rt->anchorMax;
        Vec2 size = (amax - amin) + rt->sizeDelta;
        pivotPos = amin + (amax - amin) * rt->pivot + pos;
        local = {-size * rt->pivot, size * (Vec2(1.f) - rt->pivot)};
    } else {
        // A plain object takes its parent's rectangle, moved by its position.
        pivotPos = pos;
        local = parentLocal;
    }
    float c = std::cos(angle), s = std::sin(angle);
    // The matrix is given column by column: scale first, then rotation, then the move to the
    // pivot. With scale 2 and a quarter turn, (1, 0) becomes (0, 2) before the move.
    Affine2 own{glm::mat2(c * scale.x, s * scale.x, -s * scale.y, c * scale.y), pivotPos};
    Affine2 toCanvas = parentToCanvas * own;

    UiNode node;
    node.object = &obj;
    node.id = obj.instanceId();
    node.canvas = canvas;
    node.local = local;
    node.toCanvas = toCanvas;
    node.rotation = parentRotation + angle;
    // All four corners are needed, as rotation can make any of them the outermost.
    Vec2 corners[4] = {toCanvas.Apply(local.min), toCanvas.Apply({local.max.x, local.min.y}),
                       toCanvas.Apply(local.max), toCanvas.Apply({local.min.x, local.max.y})};
    node.bounds = {corners[0], corners[0]};
    for (const Vec2& p : corners) {
        node.bounds.min = glm::min(node.bounds.min, p);
        node.bounds.max = glm::max(node.bounds.max, p);
    }
    auto* img = obj.GetComponent<Image>();
    auto* btn = obj.GetComponent<Button>();
    auto* hold = obj.GetComponent<HoldButton>();
    auto* wheel = obj.GetComponent<SteeringWheel>();
    node.raycastTarget = (img && img->enabled() && img->raycastTarget) || (btn && btn->enabled()) ||
                         (hold && hold->enabled()) || (wheel && wheel->enabled());
    nodes_.push_back(node);
    for (Transform* child : t.children())
        if ((hiddenToo_ || child->gameObject().activeSelf()) && !child->gameObject().destroyed())
            Walk(child->gameObject(), local, toCanvas, node.rotation, canvas);
}

Vec2 UiLayout::ToLocal(const UiNode& n, Vec2 windowPoint) const {
    Vec2 canvasPoint = frameOf(n).ToCanvas(windowPoint);
    return n.toCanvas.Inverse().Apply(canvasPoint);
}

const UiNode* UiLayout::HitTest(Vec2 windowPoint) const {
    // Going backwards meets the last drawn node first. The point is tested in local coordinates,
    // so a rotated control is hit by its real shape and not by its bounds.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->raycastTarget) continue;
        if (it->local.Contains(ToLocal(*it, windowPoint))) return &*it;
    }
    return nullptr;
}

const UiNode* UiLayout::Find(std::uint64_t id) const {
    for (const UiNode& n : nodes_)
        if (n.id == id) return &n;
    return nullptr;
}

}  // namespace ht::frontend
