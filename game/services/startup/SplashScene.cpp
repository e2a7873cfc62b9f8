// Scene 0, "splpage_1": the title card, the SDK start (splPageControl), the store-app check that switches the
// ad policy on (PlayservicesChecker), the ad policy itself (AdsManager, which then lives for the whole run)
// and the timed move to the menu (SplashScript).

#include "engine/core/World.h"
#include "game/Scenes.h"
#include "game/core/UiKit.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/startup/PlayservicesChecker.h"
#include "game/services/startup/SplPageControl.h"
#include "game/services/startup/SplashScript.h"

namespace game {
namespace {

// Start-up settings of the SDK: the analytics key and default ad unit, and the second set used by the
// application with the identifier below.
constexpr const char* kAnalyticsKey = "HT7K2Q9M4X8B1N5C3P6R";
constexpr const char* kAdUnit = "house/hightrack/interstitial";
constexpr const char* kAltAnalyticsKey = "HT3W8E1L6Y2D9F4G7J5S";
constexpr const char* kAltAdUnit = "house/hightrack-lite/interstitial";
constexpr const char* kAltPackage = "games.hightrack.lite";

void BuildAdsManager(ht::World& w, ht::GameObject& obj) {
    auto& ads = obj.AddComponent<AdsManager>();
    ads._noti12h = {
        "Your car is fuelled up. Time for a lunch-break stunt!",
        "The sky tracks miss you. Come back for a quick run!",
        "Free coins are waiting for you in the garage.",
    };
    ads._noti20h = {
        "Evening derby! Smash the field and collect your coins.",
        "A new level is waiting. Can you beat the clock?",
        "Your daily missions reset soon. Finish them tonight!",
    };
    auto& dialog = ui::Popup(w, "DialogLoading", obj, {420, 150}, "LOADING...");
    dialog.SetActive(false);
    ads._dialogLoading = &dialog;
}

}  // namespace

void BuildSplashScene(ht::World& w) {
    AddGameWideObjects(w);
    auto& canvas = ui::Canvas(w, "Canvas");
    ui::Image(w, "Background", canvas, ui::Anchor::Fill(), {0, 0}, {0, 0}, {0.05f, 0.08f, 0.16f, 1});
    auto& title = ui::Label(w, "Title", canvas, ui::Anchor::Center(), {0, 60}, {1000, 140}, "HIGHTRACK", 96,
                            ui::palette::Gold);
    title.bold = true;
    ui::Label(w, "Subtitle", canvas, ui::Anchor::Center(), {0, -30}, {1000, 60}, "stunts in the sky", 32,
              ui::palette::TextMuted);

    // The ad policy's object: a canvas of its own for the loading overlay, off until the store-app check.
    auto& adsObject = ui::Canvas(w, "AdsManager", 900);
    BuildAdsManager(w, adsObject);
    adsObject.SetActive(false);

    auto& control = w.CreateObject("splPageControl").AddComponent<splPageControl>();
    control.analyticsKey = kAnalyticsKey;
    control.adUnitId = kAdUnit;
    control.altAnalyticsKey = kAltAnalyticsKey;
    control.altAdUnitId = kAltAdUnit;
    control.altPackageName = kAltPackage;
    auto& popup = ui::Popup(w, "popupNetwork", canvas, {620, 300}, "NO CONNECTION");
    auto& box = popup.transform().Find("Box")->gameObject();
    ui::Label(w, "Message", box, ui::Anchor::Center(), {0, 10}, {560, 60}, "Check your internet connection.",
              28);
    auto& next = ui::Button(w, "NextScene", box, ui::Anchor::At(0.5f, 0), {0, 60}, {260, 70}, "CONTINUE",
                            ui::palette::ButtonGreen);
    next.Bind(control, "NextScene");
    popup.SetActive(false);
    control.popupNetwork = &popup;

    w.CreateObject("PlayservicesChecker").AddComponent<PlayservicesChecker>().AdsManagerGO = &adsObject;
    w.CreateObject("SplashScript").AddComponent<SplashScript>();
}

}  // namespace game
