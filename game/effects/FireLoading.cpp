/*
 * Animates a loading strip by advancing one offset per frame, which moves both the material's
 * texture and a row of flame objects. BuildFireStrip creates the strip and its flames; Update then
 * places them.
 */
#include "game/effects/FireLoading.h"

#include "engine/core/World.h"
#include "game/core/UiKit.h"

#include <cmath>

namespace game {

void FireLoading::Describe(ht::TypeBuilder<FireLoading>& t) {
    t.Field("speed", &FireLoading::speed).Field("offset", &FireLoading::offset);
}

void FireLoading::Start() {
    if (!material) material = std::make_shared<ht::Material>("UI/Unlit/FireLoading");
}

void FireLoading::Update() {
    // The step is per frame, not per second, so the slide runs faster at higher frame rates.
    offset += speed;
    if (offset == 1.0f) offset = 0;
    if (material) material->SetTextureOffset("_MainTex", {offset, 0});
    // The drawn flames wrap round the strip whatever the offset has grown to.
    float phase = offset - std::floor(offset);
    auto n = static_cast<float>(flames.size());
    for (std::size_t i = 0; i < flames.size(); ++i) {
        // Flames start evenly spaced and wrap: a sum of 1.1 becomes 0.1, which on a 580 wide strip
        // is x = -232.
        float u = static_cast<float>(i) / n + phase;
        u -= std::floor(u);
        auto& t = flames[i]->transform();
        t.localPosition = ht::Vec3((u - 0.5f) * stripWidth, t.localPosition.y, t.localPosition.z);
        // Taller in the middle of their run, lower at the ends.
        float s = 0.55f + 0.45f * std::sin(u * 3.14159265f);
        flames[i]->transform().localScale = {1, s, 1};
    }
}

FireLoading& BuildFireStrip(ht::World& w, ht::GameObject& parent) {
    auto& strip = ui::Image(w, "FireLoading", parent, ui::Anchor::Center(), {0, -60}, {620, 44},
                            {0.12f, 0.05f, 0.03f, 1}, 22);
    auto& fire = strip.gameObject().AddComponent<FireLoading>();
    // Flame centres stay within 290 of the middle, so a 30 wide flame keeps 5 units clear of the
    // 620 wide strip's ends.
    fire.stripWidth = 580;
    for (int i = 0; i < 14; ++i) {
        bool hot = i % 2 == 0;
        auto& f = ui::Image(w, "Flame", strip.gameObject(), ui::Anchor::Center(), {0, 0}, {30, 34},
                            hot ? ht::Color{1.0f, 0.78f, 0.2f, 1} : ht::Color{1.0f, 0.38f, 0.08f, 1}, 15);
        f.raycastTarget = false;
        fire.flames.push_back(&f.gameObject());
    }
    return fire;
}

}  // namespace game
