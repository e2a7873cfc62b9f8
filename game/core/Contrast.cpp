/*
 * Picks the text colour that stands out most from a background. Each colour becomes a luminance,
 * two luminances become a ratio, and the palette colour with the higher ratio wins. ReadableText
 * repeats this at start and in every late update, flattening its image onto `below` first because
 * the ratio takes no account of alpha.
 */
#include "game/core/Contrast.h"

#include "engine/core/GameObject.h"
#include "game/core/UiKit.h"

#include <algorithm>
#include <cmath>

namespace game {

float RelativeLuminance(ht::Color c) {
    auto lin = [](float v) {
        v = std::clamp(v, 0.f, 1.f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float ContrastRatio(ht::Color a, ht::Color b) {
    float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 on both sides keeps the division finite for black: white on black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ht::Color Over(ht::Color top, ht::Color below) {
    float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

ht::Color ReadableOn(ht::Color background) {
    return ContrastRatio(ui::palette::TextLight, background) >=
                   ContrastRatio(ui::palette::TextDark, background)
               ? ui::palette::TextLight
               : ui::palette::TextDark;
}

void ReadableText::Apply() {
    auto* text = gameObject().GetComponent<ht::Text>();
    if (!text || !background) return;
    ht::Color bg = Over(background->color, below);
    ht::Color want = ReadableOn(bg);
    text->color = want;
    // A dark outline under dark text only blurs it.
    text->outline = want == ui::palette::TextLight;
}

}  // namespace game
