/*
 * Shows a result panel with its countdown and fills score labels, doing nothing for a null panel
 * or label.
 */
#include "game/modes/common/ResultPanel.h"

#include "game/hud/ResultScreens.h"

#include <string>

namespace game {

void OpenCompletePanel(ht::GameObject* panel) {
    if (!panel) return;
    panel->SetActive(true);
    if (auto* countdown = panel->GetComponentInChildren<MissionComplete>()) countdown->CallStart();
}

void CountUpScore(ht::Text* label, int to) {
    if (!label) return;
    // The effect is looked up on the label's own object, not its children.
    if (auto* effect = label->gameObject().GetComponent<EffectUpScore>())
        effect->StartEffect(to);
    else
        label->text = std::to_string(to);
}

}  // namespace game
