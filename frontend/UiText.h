#pragma once
// Text layout and drawing for the UI: word wrap inside the text's rectangle, the nine alignments, a dark
// outline, and the rich-text tags texts use: <b>, <i> (drawn upright), <color=#rrggbb[aa]> or
// <color=name>, <size=N>. Text that does not fit overflows rather than being cut.

#include "engine/ui/Widgets.h"
#include "frontend/Fonts.h"
#include "frontend/TextCache.h"

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace ht::frontend {

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    float fontSize = 20;  // in the widget's units
};

// Splits tagged text into styled runs; a tag that is not understood stays in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text, Color color, bool bold, float fontSize);

struct TextStyle {
    Color color = Color::White();
    int fontSize = 20;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool outline = true;
};

// Draws into `rect` (window coordinates, y down); `scale` turns font sizes into window pixels. With a
// `cache`, an unchanged text is drawn from its cached picture. Lines wrap between words; a word wider than
// the rect makes the whole text smaller, so that it fits.
void DrawUiText(ImDrawList* list, const Fonts& fonts, std::string_view text, const TextStyle& style,
                ImVec2 rectMin, ImVec2 rectMax, float scale, float alpha = 1, TextCache* cache = nullptr);
// The sizes and letters DrawUiText asks the fonts for (as it is, before any shrinking to fit), asked for
// without drawing: a text not yet shown then finds them baked.
void NoteUiTextNeeds(const Fonts& fonts, std::string_view text, const TextStyle& style, float scale);

}  // namespace ht::frontend
