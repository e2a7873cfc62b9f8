/*
 * Keeps edge strips by owner name; SafeArea insets its rectangle by the tallest strip on each
 * edge.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/Widgets.h"

#include <algorithm>

namespace ht {

void ScreenInsets::Reserve(const std::string& who, Edge edge, float height) {
    // Reserving again under the same name replaces the earlier strip, even one on the other edge.
    strips_[who] = {edge, std::max(0.f, height)};
}

void ScreenInsets::Release(const std::string& who) {
    strips_.erase(who);
}

float ScreenInsets::Height(Edge e) const {
    float h = 0;
    for (const auto& [who, strip] : strips_)
        if (strip.first == e) h = std::max(h, strip.second);
    return h;
}

void SafeArea::Apply() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const ScreenInsets& insets = ScreenInsets::Of(world());
    rt->Stretch(0, 0, insets.bottom(), insets.top());
}

}  // namespace ht
