/*
 * Builds UI objects in layers: Rect makes the positioned object, Image and Label add a component
 * to it, and Sprite, Button and Popup build on those. Objects are created in the given world,
 * parented to what the caller passes, and returned by reference for further setup.
 */
#include "game/core/UiKit.h"

#include "game/core/Contrast.h"

namespace game::ui {

ht::GameObject& Canvas(ht::World& w, const std::string& name, int sortingOrder) {
    auto& o = w.CreateObject(name);
    o.layer = 5;
    o.AddComponent<ht::Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<ht::RectTransform>().Stretch();
    return o;
}

// The anchor range sets what the rectangle hangs on and sizeDelta its size relative to that range.
// With both corners at one point the size is absolute; with Fill's 0 to 1 range a zero size
// matches the parent exactly.
ht::GameObject& Rect(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                     ht::Vec2 size) {
    auto& o = w.CreateObject(name, &parent.transform());
    o.layer = 5;
    auto& rt = o.AddComponent<ht::RectTransform>();
    rt.anchorMin = a.min;
    rt.anchorMax = a.max;
    rt.sizeDelta = size;
    o.transform().localPosition = ht::Vec3(pos, 0);
    return o;
}

ht::GameObject& Fill(ht::World& w, const std::string& name, ht::GameObject& parent) {
    return Rect(w, name, parent, Anchor::Fill(), {0, 0}, {0, 0});
}

ht::Image& Image(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                 ht::Vec2 size, ht::Color color, float cornerRadius) {
    auto& img = Rect(w, name, parent, a, pos, size).AddComponent<ht::Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

ht::Image& Sprite(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                  ht::Vec2 size, const std::string& spritePath) {
    auto& img = Image(w, name, parent, a, pos, size, ht::Color::White());
    img.sprite = w.resources().LoadSprite(spritePath);
    img.preserveAspect = true;
    return img;
}

ht::Text& Label(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                ht::Vec2 size, const std::string& text, int fontSize, ht::Color color, ht::TextAnchor align) {
    auto& t = Rect(w, name, parent, a, pos, size).AddComponent<ht::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    return t;
}

ht::Button& Button(ht::World& w, const std::string& name, ht::GameObject& parent, Anchor a, ht::Vec2 pos,
                   ht::Vec2 size, const std::string& caption, ht::Color color, int fontSize) {
    // The corner radius follows the shorter side: a 200 by 60 button gets 60 * 0.3 = 18.
    auto& img = Image(w, name, parent, a, pos, size, color, std::min(size.x, size.y) * 0.3f);
    auto& b = img.gameObject().AddComponent<ht::Button>();
    if (!caption.empty()) {
        auto& t = Label(w, "Text", img.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, caption, fontSize,
                        ReadableOn(Over(color, palette::Panel)));
        t.bold = true;
        // Only a light caption is outlined; a dark one is drawn plain.
        t.outline = t.color == palette::TextLight;
    }
    return b;
}

// The dimmed panel is the root, so hiding or destroying it takes the box and title along. Content
// belongs under the child "Box".
ht::GameObject& Popup(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec2 boxSize,
                      const std::string& title) {
    auto& panel = Image(w, name, parent, Anchor::Fill(), {0, 0}, {0, 0}, palette::Dim).gameObject();
    auto& box = Image(w, "Box", panel, Anchor::Center(), {0, 0}, boxSize, palette::Panel, 24).gameObject();
    if (!title.empty()) {
        // Hung from the box's top edge: 60 high and centred 44 below it, the title covers 14 to 74
        // units down, with 20 free on each side.
        auto& t = Label(w, "Title", box, Anchor::At(0.5f, 1), {0, -44}, {boxSize.x - 40, 60}, title, 40,
                        palette::Gold);
        t.bold = true;
    }
    return panel;
}

}  // namespace game::ui
