#pragma once
// The pieces every mode's level-complete screen shares: opening it with its reward countdown, and the
// numbers that count up on it.

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace game {

// Shows the panel and starts the countdown of its tripled offer (its MissionComplete).
void OpenCompletePanel(ht::GameObject* panel);
// Counts the label up to `to` with its score effect, or simply shows the number when it has none.
void CountUpScore(ht::Text* label, int to);

}  // namespace game
