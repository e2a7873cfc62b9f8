#pragma once
// What the desktop device puts on screen, as plain UI widgets on a canvas of its own that survives scene
// loads and draws above the game: the full-screen advert card (a house advert of this game: another mode or a
// car), the banner strip, and the toast that shows a due reminder or a share.

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <string>

namespace game {

// One of the game's own adverts.
struct HouseAdvert {
    std::string title;
    std::string text;
    std::string picture;  // a sprite path under content/resources; a plain panel when missing
};

// The adverts the card cycles through.
const HouseAdvert& HouseAdvertAt(int index);

class DeviceOverlay {
  public:
    // Builds the canvas (object "DeviceOverlay") with every widget hidden.
    explicit DeviceOverlay(ht::World& world);

    // ---- the full-screen card: "AdCard" with "AdTitle", "AdText", "AdPicture", "AdCountdown", "AdClose"
    void ShowCard(const HouseAdvert& advert, const std::string& heading);
    void HideCard();
    void SetCountdown(const std::string& text);
    void SetCloseShown(bool shown, const std::string& caption);
    ht::Button& closeButton() { return *close_; }
    bool cardShown() const;

    // ---- the banner strip "AdBanner": position 1 is the bottom of the screen, 0 the top
    void ShowBanner(int position, const std::string& text);
    void HideBanner();
    bool bannerShown() const;

    // ---- a toast "DeviceToast" near the top
    void ShowToast(const std::string& title, const std::string& text);
    void HideToast();
    bool toastShown() const;

  private:
    ht::World& world_;
    ht::GameObject* canvas_ = nullptr;
    ht::GameObject* card_ = nullptr;
    ht::Text* title_ = nullptr;
    ht::Text* heading_ = nullptr;
    ht::Text* text_ = nullptr;
    ht::Image* picture_ = nullptr;
    ht::Text* countdown_ = nullptr;
    ht::Button* close_ = nullptr;
    ht::Text* closeCaption_ = nullptr;
    ht::GameObject* banner_ = nullptr;
    ht::Text* bannerText_ = nullptr;
    ht::GameObject* toast_ = nullptr;
    ht::Text* toastTitle_ = nullptr;
    ht::Text* toastText_ = nullptr;
};

}  // namespace game
