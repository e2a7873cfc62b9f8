/*
 * Provides the scoreboard's rows and their placement. BuildProfileCarEntry makes a row with a
 * hidden "out" mark, CallStart gives it a name and flag, and CallDestroy reveals the mark. Order
 * on the board is simply the order of siblings: the manager moves rows among their siblings, and
 * ProfileCarBoard::Layout turns that order into positions.
 */
#include "game/modes/online/ProfileCar.h"

#include "engine/core/World.h"
#include "game/core/UiKit.h"

namespace game {

using ui::Anchor;
namespace pal = ui::palette;

void ProfileCar::Describe(ht::TypeBuilder<ProfileCar>& t) {
    t.Field("idCar", &ProfileCar::idCar)
        .Field("nameCar", &ProfileCar::nameCar)
        .Property(
            "flag",
            [](const ProfileCar& p) { return ht::Value(p.spriteCar ? p.spriteCar->name : std::string()); })
        .Property("destroyed", [](const ProfileCar& p) { return ht::Value(p.destroyedMark()); })
        .Property("row", [](const ProfileCar& p) { return ht::Value(p.transform().GetSiblingIndex()); })
        .Op("CallDestroy", &ProfileCar::CallDestroy);
}

void ProfileCar::CallStart(const std::string& name, std::shared_ptr<ht::Sprite> sprite) {
    // The image takes a shared copy here, before the last line moves the pointer away; swapping
    // the two would leave the image without a flag.
    if (imageFlag) imageFlag->sprite = sprite;
    if (textName) textName->text = name;
    if (imageDestroy) imageDestroy->SetActive(false);
    nameCar = name;
    spriteCar = std::move(sprite);
}

void ProfileCar::CallDestroy() {
    if (imageDestroy) imageDestroy->SetActive(true);
}

void ProfileCarBoard::Describe(ht::TypeBuilder<ProfileCarBoard>& t) {
    t.Field("rowHeight", &ProfileCarBoard::rowHeight).Field("gap", &ProfileCarBoard::gap);
}

// Rows are counted as they are placed, so inactive children and those without a RectTransform
// leave no gap.
void ProfileCarBoard::Layout() {
    int row = 0;
    for (ht::Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rt = child->gameObject().GetComponent<ht::RectTransform>();
        if (!rt) continue;
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        // Measured down from the top edge to the row's centre. With a height of 44 and a gap of 6,
        // the rows sit at -22, -72 and -122.
        rt->SetAnchoredPosition({0, -(rowHeight / 2 + static_cast<float>(row) * (rowHeight + gap))});
        ++row;
    }
}

ht::GameObject& BuildProfileCarEntry(ht::World& w, ht::GameObject& parent) {
    auto& row = ui::Image(w, "ProfileCar", parent, Anchor::At(0.5f, 1), {0, 0}, {300, 44}, pal::HudPanel, 10);
    auto& entry = row.gameObject().AddComponent<ProfileCar>();
    // Flags are drawn at their own 64 x 43 proportion so they stay sharp at any screen size.
    entry.imageFlag = &ui::Image(w, "imageFlag", row.gameObject(), Anchor::At(0, 0.5f), {30, 0}, {45, 30},
                                 ht::Color::White(), 3);
    // Fitted into 45 x 30, a 64 x 43 flag is limited by its height and comes out about 44.7 wide.
    entry.imageFlag->preserveAspect = true;
    entry.textName = &ui::Label(w, "textName", row.gameObject(), Anchor::At(0, 0.5f), {170, 0}, {230, 40}, "",
                                24, pal::TextLight, ht::TextAnchor::MiddleLeft);
    entry.textName->bold = true;
    // The tint covers the whole row and carries the "OUT" tag as a child, so switching this one
    // object shows or hides both.
    auto& mark = ui::Image(w, "imageDestroy", row.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                           {0.55f, 0.05f, 0.05f, 0.55f}, 10);
    mark.raycastTarget = false;
    // Over the flag, so it never covers a long name.
    auto& out = ui::Image(w, "OutTag", mark.gameObject(), Anchor::At(0, 0.5f), {30, 0}, {52, 30},
                          {0.75f, 0.1f, 0.1f, 1}, 6);
    ui::Label(w, "Text", out.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, "OUT", 18, ht::Color::White())
        .bold = true;
    entry.imageDestroy = &mark.gameObject();
    mark.gameObject().SetActive(false);
    return row.gameObject();
}

}  // namespace game
