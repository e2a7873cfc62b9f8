#pragma once
// Text that reads on its background: the contrast ratio of two colours (relative luminance of sRGB
// colours, as accessibility guides measure it), a translucent colour laid over another, the text colour
// that reads best on a background, and a component that keeps a label readable as its background changes.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace game {

// The contrast the guides ask of text at least (normal sizes).
inline constexpr float kReadableContrast = 4.5f;

float RelativeLuminance(ht::Color c);
// 1 (the same) .. 21 (black on white); alpha is ignored.
float ContrastRatio(ht::Color a, ht::Color b);
// `top` with its alpha laid over an opaque `below`.
ht::Color Over(ht::Color top, ht::Color below);
// Of the light and the dark text colours of the game, the one with more contrast on `background`.
ht::Color ReadableOn(ht::Color background);

// Keeps its Text in whichever of the game's light or dark text colours reads best on `background`
// (an Image whose colour changes, such as a selected/unselected scheme button) laid over `below`.
class ReadableText : public ht::Component {
    HT_COMPONENT(ReadableText)
  public:
    ht::Image* background = nullptr;
    ht::Color below{0.07f, 0.09f, 0.14f, 1};

  protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
};

}  // namespace game
