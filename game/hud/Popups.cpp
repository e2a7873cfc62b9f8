/*
 * Drives two kinds of UI motion with the world's tweens. A popup is put at its fitted scale by
 * Reset, kept at it by LateUpdate, and shrunk to zero and switched off by Hide; hiding_ keeps the
 * per-frame correction from undoing the shrink. A coin flies along one or two legs and ends in
 * Land.
 */
#include "game/hud/Popups.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void AnimationPopup::Describe(ht::TypeBuilder<AnimationPopup>& t) {
    t.Field("content", &AnimationPopup::content)
        .Field("timeHint", &AnimationPopup::timeHint)
        .Op("Reset", &AnimationPopup::Reset)
        .Op("Hide", &AnimationPopup::Hide);
}

void AnimationPopup::Reset() {
    ht::GameObject& c = content ? *content : gameObject();
    // A shrink still running would go on to zero and switch the popup off, so it is cancelled
    // before the scale is set.
    world().tweens().Cancel(c);
    hiding_ = false;
    c.transform().localScale = ht::Vec3(FitScale());
}

float AnimationPopup::FitScale() const {
    if (!content) return 1;
    auto* rt = content->GetComponent<ht::RectTransform>();
    if (!rt) return 1;
    // The content's unscaled size against the popup's rectangle.
    const ht::Vec2 room = ht::ui::CanvasRect(gameObject()).size() - ht::Vec2(2 * fitMargin);
    const ht::Vec2 size = rt->sizeDelta;
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return 1;
    // The 1 lets content shrink but not grow. A 400x600 panel in an 800x324 popup with margin 12
    // has 776x300 of room, so the ratios 1.94 and 0.5 give 0.5.
    return std::min({1.f, room.x / size.x, room.y / size.y});
}

void AnimationPopup::LateUpdate() {
    // The window or the banner may change while the popup is open.
    if (hiding_ || !content) return;
    const float fit = FitScale();
    ht::Vec3& scale = content->transform().localScale;
    if (std::abs(scale.x - fit) > 1e-4f && !world().tweens().IsTweening(*content)) scale = ht::Vec3(fit);
}

void AnimationPopup::Hide() {
    ht::GameObject& c = content ? *content : gameObject();
    ht::GameObject* popup = &gameObject();
    hiding_ = true;
    world().tweens().Cancel(c);
    // Unscaled: popups close while the game is paused too.
    world().tweens().Scale(c, ht::Vec3(0.f), timeHint).SetUnscaled().OnComplete([popup] {
        popup->SetActive(false);
    });
}

namespace {
ht::Vec3 LocalTarget(const ht::GameObject& coin, ht::Vec2 canvasPoint) {
    ht::Vec2 local = ht::ui::LocalFromCanvas(coin, canvasPoint);
    return {local.x, local.y, coin.transform().localPosition.z};
}
}  // namespace

void EffectCoin::SetUp(ht::Vec2 mid, ht::Vec2 end) {
    gameObject().SetActive(true);
    auto& tweens = world().tweens();
    tweens.Cancel(gameObject());
    tweens.MoveLocal(gameObject(), LocalTarget(gameObject(), mid), 0.6f).OnComplete([this, end] {
        // The end point is converted only when this leg starts, from the layout as it is by then.
        world().tweens().MoveLocal(gameObject(), LocalTarget(gameObject(), end), 0.4f).OnComplete([this] {
            Land();
        });
    });
}

void EffectCoin::SetUp(ht::Vec2 end) {
    gameObject().SetActive(true);
    world().tweens().Cancel(gameObject());
    world().tweens().MoveLocal(gameObject(), LocalTarget(gameObject(), end), 0.5f).OnComplete([this] {
        Land();
    });
}

void EffectCoin::Land() {
    // Hidden before onLanded runs, so a handler may call SetUp again and the coin stays visible.
    gameObject().SetActive(false);
    if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
    if (onLanded) onLanded();
}

}  // namespace game
