#pragma once
// The level-complete screen's reward: offered once, either plainly or tripled after a reward video. Both add
// to "TotalPoints" at once, start the HUD's coin flight and swap the screen's button rows.

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <functional>

namespace game {

class LevelReward {
  public:
    static constexpr int kAdFactor = 3;

    bool taken() const { return taken_; }
    // The plain reward; nothing once a reward was taken. Paying swaps the win screen's button rows, from
    // `before` (the offer) to `after` (next, retry, menu).
    void Collect(ht::World& w, int points, ht::GameObject* before, ht::GameObject* after);
    // Asks for a reward video; `success` runs when it was watched to the end and no reward was taken since.
    void AskTripled(std::function<void()> success) const;
    // The tripled reward after the video; nothing once a reward was taken. Returns whether it was paid.
    bool CollectTripled(ht::World& w, int points, ht::GameObject* before, ht::GameObject* after);

  private:
    void Pay(ht::World& w, int kind, int amount, ht::GameObject* before, ht::GameObject* after);
    bool taken_ = false;
};

// A result screen's number counting up to `to` (at once when the text has no count-up effect).
void CountUpTo(ht::Text* text, int to);

// Adds coins to the stored balance without wrapping past the largest balance a profile can hold.
void AddCoins(ht::PreferenceStore& prefs, int amount);

// Opens the level after `currentLevel` of a mode whose highest open level is stored under `key` (read with
// `unset` when missing): only when the mode has that level (`records` level records, record 0 unused), and
// never lowering what is stored.
void UnlockLevelAfter(ht::PreferenceStore& prefs, const char* key, int unset, int currentLevel, int records);

}  // namespace game
