#pragma once
// Building blocks for the game's screens: canvases, panels, texts, images and buttons laid out in canvas
// units of the 1280x720 reference resolution (y up, origin lower left).

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <string>

namespace game::ui {

// The game's palette.
namespace palette {
inline constexpr ht::Color Panel{0.07f, 0.09f, 0.14f, 0.92f};
// The HUD's boxes over the scene: dark enough that every label on them reads whatever is behind.
inline constexpr ht::Color HudPanel{0.03f, 0.035f, 0.06f, 0.97f};
// Behind a hint or greeting drawn over the scene.
inline constexpr ht::Color Backdrop{0.02f, 0.03f, 0.06f, 0.72f};
inline constexpr ht::Color Dim{0, 0, 0, 0.55f};
inline constexpr ht::Color Accent{1.0f, 0.62f, 0.1f, 1};
// Button colours dark enough for light captions (contrast 4.5:1 or more).
inline constexpr ht::Color Button{0.1f, 0.38f, 0.8f, 1};
inline constexpr ht::Color ButtonGreen{0.11f, 0.48f, 0.2f, 1};
inline constexpr ht::Color ButtonRed{0.76f, 0.17f, 0.15f, 1};
inline constexpr ht::Color Gold{1.0f, 0.82f, 0.2f, 1};
inline constexpr ht::Color TextLight{0.95f, 0.96f, 1.0f, 1};
inline constexpr ht::Color TextDark{0.06f, 0.07f, 0.12f, 1};
inline constexpr ht::Color TextMuted{0.7f, 0.74f, 0.82f, 1};
// Red for text and icons on the dark panels (the buttons' red is too dark there).
inline constexpr ht::Color TextWarn{1.0f, 0.45f, 0.42f, 1};
// Green for text on the dark panels.
inline constexpr ht::Color TextGood{0.45f, 0.9f, 0.5f, 1};
}  // namespace palette

struct Anchor {
    ht::Vec2 min{0.5f, 0.5f};
    ht::Vec2 max{0.5f, 0.5f};
    static Anchor Center() { return {}; }
    static Anchor Fill() { return {{0, 0}, {1, 1}}; }
    static Anchor At(float x, float y) { return {{x, y}, {x, y}}; }
};

ht::GameObject& Canvas(ht::World& w, const std::string& name, int sortingOrder = 0);
// A plain rectangle: position of its centre relative to the anchor point, and its size.
ht::GameObject& Rect(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                     ht::Vec2 size);
// A rectangle that fills its parent.
ht::GameObject& Fill(ht::World& w, const std::string& name, ht::GameObject& parent);
ht::Image& Image(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                 ht::Vec2 size, ht::Color color, float cornerRadius = 0);
ht::Image& Sprite(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                  ht::Vec2 size, const std::string& spritePath);
ht::Text& Label(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                ht::Vec2 size, const std::string& text, int fontSize, ht::Color color = palette::TextLight,
                ht::TextAnchor align = ht::TextAnchor::MiddleCenter);
// A rounded button with a caption child named "Text", light or dark, whichever reads on the colour.
ht::Button& Button(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                   ht::Vec2 size, const std::string& caption, ht::Color color = palette::Button,
                   int fontSize = 26);
// A full-screen dimmed panel with a centred box; returns the panel (the box is its child "Box").
ht::GameObject& Popup(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec2 boxSize,
                      const std::string& title);

}  // namespace game::ui
