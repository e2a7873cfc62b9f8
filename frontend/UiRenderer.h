#pragma once
// Draws the laid-out Canvas trees into an ImGui draw list (under every ImGui window): images (sprites tinted
// by their colour, rounded corners, the three fill methods, preserved aspect) and texts. Buttons show hover
// and press feedback on their own Image; a pressed button's subtree shrinks a little. Steering wheels turn
// with their value. Radial fills start at the bottom and run clockwise; horizontal fills grow from the left,
// vertical ones from the bottom. Sliced images draw as simple ones (sprites carry no borders).

#include "frontend/Fonts.h"
#include "frontend/TextCache.h"
#include "frontend/TextureCache.h"
#include "frontend/UiLayout.h"

#include <imgui.h>

#include <cstdint>

namespace ht::frontend {

struct UiFeedback {
    std::uint64_t hovered = 0;  // the button under the pointer
    std::uint64_t pressed = 0;  // the button held down
};

// Tints multiplied onto a button's image.
struct ButtonTints {
    float hovered = 0.9f;
    float pressed = 0.72f;
    float disabled = 0.6f;
    float disabledAlpha = 0.6f;
    float pressedScale = 0.95f;
};

class UiRenderer {
  public:
    void Draw(ImDrawList* list, const UiLayout& layout, const UiFeedback& feedback, TextureCache& textures,
              const Fonts& fonts, long long frame);

    // What the texts of `layout` (laid out hidden ones too) would ask the fonts for, asked without drawing.
    void NoteTextNeeds(const UiLayout& layout, const Fonts& fonts) const;

    // Texts are drawn through this cache while it is enabled (see TextCache for when to flush it).
    TextCache& textCache() { return textCache_; }

  private:
    ButtonTints tints_;
    TextCache textCache_;
};

}  // namespace ht::frontend
