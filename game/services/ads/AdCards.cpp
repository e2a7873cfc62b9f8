/*
 * Builds the whole widget tree once, in the constructor, and afterwards only changes texts,
 * sprites, positions and active flags through the pointers kept there. Card, banner and toast are
 * separate roots under one canvas, each with its own active flag, so they can be up together. The
 * caller keeps the time: nothing here runs the countdown, closes the card or hides a toast. Only
 * the banner reaches outside the canvas, holding a screen inset while it is shown.
 */
#include "game/services/ads/AdCards.h"

#include "engine/ui/SafeArea.h"
#include "game/core/UiKit.h"

#include <array>

namespace game {
namespace {

// Above every scene canvas.
constexpr int kOverlaySortingOrder = 1000;

// The size in the type must match the list: a larger one would add adverts with empty strings,
// which HouseAdvertAt would then hand out.
const std::array<HouseAdvert, 4> kAdverts = {{
    {"DEMOLITION DERBY", "Smash every car in the arena. The last one rolling wins!", "ImageCar/Car_5"},
    {"RACE MODE", "Beat the computer drivers round the sky tracks.", "ImageCar/Car_9"},
    {"NEW IN THE GARAGE", "A faster car is waiting for you. Unlock it with your coins.", "ImageCar/Car_12"},
    {"ONLINE DERBY", "Five rivals, one shrinking arena. Can you top the board?", "ImageCar/Car_3"},
}};

}  // namespace

const HouseAdvert& HouseAdvertAt(int index) {
    // n is signed so that a negative index stays negative through the first %. With four adverts,
    // 5 gives 1, and -1 gives -1, then 3, so a caller may count on past either end.
    auto n = static_cast<int>(kAdverts.size());
    return kAdverts[static_cast<std::size_t>(((index % n) + n) % n)];
}

DeviceOverlay::DeviceOverlay(ht::World& w) : world_(w) {
    canvas_ = &ui::Canvas(w, "DeviceOverlay", kOverlaySortingOrder);
    w.DontDestroyOnLoad(*canvas_);

    // The banner first: the card draws over it.
    auto& banner = ui::Image(w, "AdBanner", *canvas_, ui::Anchor::At(0.5f, 0), {0, 45}, {728, 90},
                             {0.1f, 0.12f, 0.2f, 0.95f}, 8);
    banner_ = &banner.gameObject();
    ui::Image(w, "AdBannerBadge", *banner_, ui::Anchor::At(0, 0.5f), {40, 0}, {56, 32}, ui::palette::Accent,
              6);
    ui::Label(w, "AdBannerBadgeText", *banner_, ui::Anchor::At(0, 0.5f), {40, 0}, {56, 32}, "AD", 18);
    // The fill is narrowed by 90 and moved 30 right: in the 728 wide strip the text runs from 75
    // to 713, clear of the badge, which ends at 68.
    bannerText_ = &ui::Label(w, "AdBannerText", *banner_, ui::Anchor::Fill(), {30, 0}, {-90, 0}, "", 24);
    banner_->SetActive(false);

    auto& card =
        ui::Image(w, "AdCard", *canvas_, ui::Anchor::Fill(), {0, 0}, {0, 0}, {0.02f, 0.03f, 0.06f, 0.97f});
    card_ = &card.gameObject();
    heading_ = &ui::Label(w, "AdHeading", *card_, ui::Anchor::At(0, 1), {170, -36}, {300, 40}, "", 22,
                          ui::palette::TextMuted, ht::TextAnchor::MiddleLeft);
    auto& box =
        ui::Image(w, "AdBox", *card_, ui::Anchor::Center(), {0, 0}, {900, 520}, ui::palette::Panel, 24);
    title_ = &ui::Label(w, "AdTitle", box.gameObject(), ui::Anchor::At(0.5f, 1), {0, -60}, {820, 80}, "", 52,
                        ui::palette::Gold);
    title_->bold = true;
    picture_ = &ui::Image(w, "AdPicture", box.gameObject(), ui::Anchor::Center(), {0, 10}, {420, 240},
                          ht::Color::White());
    picture_->preserveAspect = true;
    text_ = &ui::Label(w, "AdText", box.gameObject(), ui::Anchor::At(0.5f, 0), {0, 90}, {820, 60}, "", 28);
    countdown_ = &ui::Label(w, "AdCountdown", *card_, ui::Anchor::At(1, 1), {-200, -36}, {260, 40}, "", 24,
                            ui::palette::TextLight, ht::TextAnchor::MiddleRight);
    close_ = &ui::Button(w, "AdClose", *card_, ui::Anchor::At(1, 1), {-44, -36}, {64, 48}, "X",
                         ui::palette::ButtonRed, 24);
    closeCaption_ = close_->gameObject().GetComponentInChildren<ht::Text>(true);
    card_->SetActive(false);

    // Created last, so a toast draws over an open card as well.
    auto& toast = ui::Image(w, "DeviceToast", *canvas_, ui::Anchor::At(0.5f, 1), {0, -70}, {640, 96},
                            {0.95f, 0.96f, 1.0f, 0.97f}, 14);
    // A notification over the game, as a device's own would be: presses go through it to the game.
    toast.raycastTarget = false;
    toast_ = &toast.gameObject();
    toastTitle_ = &ui::Label(w, "DeviceToastTitle", *toast_, ui::Anchor::At(0.5f, 1), {0, -26}, {600, 36}, "",
                             24, {0, 0.05f, 1, 1});
    toastTitle_->bold = true;
    toastTitle_->outline = false;
    toastText_ = &ui::Label(w, "DeviceToastText", *toast_, ui::Anchor::At(0.5f, 0), {0, 28}, {600, 36}, "",
                            22, ht::Color::Black());
    toastText_->outline = false;
    toast_->SetActive(false);
}

// Leaves the close button as the previous card had it, so the caller sets it with SetCloseShown
// for each card.
void DeviceOverlay::ShowCard(const HouseAdvert& advert, const std::string& heading) {
    heading_->text = heading;
    title_->text = advert.title;
    text_->text = advert.text;
    // Both branches set sprite and colour because the one picture widget serves every advert;
    // otherwise the plain panel's tint would stay on the next picture.
    if (world_.resources().Exists(advert.picture)) {
        picture_->sprite = world_.resources().LoadSprite(advert.picture);
        picture_->color = ht::Color::White();
    } else {
        picture_->sprite = nullptr;
        picture_->color = ui::palette::Button;
    }
    countdown_->text.clear();
    card_->SetActive(true);
}

void DeviceOverlay::HideCard() {
    card_->SetActive(false);
}

void DeviceOverlay::SetCountdown(const std::string& text) {
    countdown_->text = text;
}

void DeviceOverlay::SetCloseShown(bool shown, const std::string& caption) {
    close_->gameObject().SetActive(shown);
    if (closeCaption_) closeCaption_->text = caption;
}

bool DeviceOverlay::cardShown() const {
    return card_->activeSelf();
}

// Any position but 0 means the bottom. The 45 is half the strip's height of 90, measured from the
// anchored edge, so the two must change together.
void DeviceOverlay::ShowBanner(int position, const std::string& text) {
    auto* rt = banner_->GetComponent<ht::RectTransform>();
    bool top = position == 0;
    rt->anchorMin = rt->anchorMax = {0.5f, top ? 1.f : 0.f};
    ht::Vec3 at = banner_->transform().localPosition;
    banner_->transform().localPosition = ht::Vec3(at.x, top ? -45.f : 45.f, at.z);
    bannerText_->text = text;
    banner_->SetActive(true);
    // The scene's HUD and panels keep out of the banner's strip.
    ht::ScreenInsets::Of(world_).Reserve(
        "banner", top ? ht::ScreenInsets::Edge::Top : ht::ScreenInsets::Edge::Bottom, rt->sizeDelta.y);
}

// Releases the same key that ShowBanner reserves; without this the scene would keep an empty strip
// free.
void DeviceOverlay::HideBanner() {
    banner_->SetActive(false);
    ht::ScreenInsets::Of(world_).Release("banner");
}

bool DeviceOverlay::bannerShown() const {
    return banner_->activeSelf();
}

// There is no queue: a second toast replaces the text of the first at once.
void DeviceOverlay::ShowToast(const std::string& title, const std::string& text) {
    toastTitle_->text = title;
    toastText_->text = text;
    toast_->SetActive(true);
}

void DeviceOverlay::HideToast() {
    toast_->SetActive(false);
}

bool DeviceOverlay::toastShown() const {
    return toast_->activeSelf();
}

}  // namespace game
