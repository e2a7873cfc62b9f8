#include "game/hud/Popups.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundManager.h"

namespace game {

void AnimationPopup::Describe(ht::TypeBuilder<AnimationPopup>& t) {
    t.Field("content", &AnimationPopup::content)
        .Field("timeHint", &AnimationPopup::timeHint)
        .Op("Reset", &AnimationPopup::Reset)
        .Op("Hide", &AnimationPopup::Hide);
}

void AnimationPopup::Reset() {
    ht::GameObject& c = content ? *content : gameObject();
    world().tweens().Cancel(c);
    c.transform().localScale = ht::Vec3(1.f);
}

void AnimationPopup::Hide() {
    ht::GameObject& c = content ? *content : gameObject();
    ht::GameObject* popup = &gameObject();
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
    gameObject().SetActive(false);
    if (SoundManager::instance) SoundManager::instance->CallSourceCoin();
    if (onLanded) onLanded();
}

}  // namespace game
