/*
 * Runs scale animations on a UI object by state name. Play stops what is running, restores the
 * normal scale and calls Swell if a list holds the name, `pulse` being tried first. Swell chains a
 * growing and a shrinking tween, and a pulse starts it again from the end of the shrink. Each
 * callback keeps the run_ it began with and does nothing once Play has raised it.
 */
#include "game/effects/UiAnimator.h"

#include "engine/core/World.h"

#include <algorithm>

namespace game {

void UiAnimator::Describe(ht::TypeBuilder<UiAnimator>& t) {
    t.Field("state", &UiAnimator::state)
        .Field("size", &UiAnimator::size)
        .Field("period", &UiAnimator::period)
        .Op("Play", &UiAnimator::Play);
}

void UiAnimator::Play(std::string name) {
    state = std::move(name);
    ++run_;
    swells_ = 0;
    auto& tweens = world().tweens();
    // Cancelled first, then reset: a tween stopped halfway would leave the object partly swollen.
    tweens.Cancel(gameObject());
    gameObject().transform().localScale = ht::Vec3(1.f);
    auto listed = [this](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), state) != names.end();
    };
    if (listed(pulse))
        Swell(true, 0);
    else if (listed(bump))
        Swell(false, 0);
}

void UiAnimator::Swell(bool again, float delay) {
    int run = run_;
    if (delay > 0) {
        // A timer, not a delayed tween: a running tween keeps the screen awake, a rest should let it idle.
        After(delay, [this, run, again] {
            if (run == run_) Swell(again, 0);
        });
        return;
    }
    auto& tweens = world().tweens();
    tweens.Scale(gameObject(), ht::Vec3(size), period / 2).SetUnscaled().OnComplete([this, run, again] {
        if (run != run_) return;
        world()
            .tweens()
            .Scale(gameObject(), ht::Vec3(1.f), period / 2)
            .SetUnscaled()
            .OnComplete([this, run, again] {
                // With repeats = 3, swells_ becomes 1, 2, then 3 after each shrink, and 3 < 3 ends
                // the pulse after three swells.
                if (run == run_ && again && (repeats <= 0 || ++swells_ < repeats)) Swell(true, rest);
            });
    });
}

}  // namespace game
