// The menu hub's pieces of scene 1: the hub's buttons on the top bar (daily missions with their badge, the
// login calendar, the skies, the big bonus), the coins that fly to the counter, the daily-missions popup and
// the sky popup. Popups are centred and buttons anchored to the bar's corners, as the other menu panels are.

#include "game/core/Skies.h"
#include "game/effects/UiAnimator.h"
#include "game/hud/Popups.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"
#include "game/rewards/DailyMission.h"
#include "game/rewards/PopSkybox.h"
#include "game/rewards/UIManager.h"

#include <fmt/format.h>

namespace game::menu {

namespace pal = ui::palette;
using ui::Anchor;

namespace {

// Looks up a child by path and falls back to the root itself when there is none, so the result can
// be used without a check. A mistyped path therefore shows up as a wrong place, not as a crash.
ht::GameObject& Find(ht::GameObject& root, const std::string& path) {
    auto* t = root.transform().Find(path);
    return t ? t->gameObject() : root;
}

// A round count on a button's corner.
ht::Text& Badge(ht::World& w, ht::GameObject& button, const std::string& name, ht::GameObject*& badgeOut) {
    // Centred 6 in from the button's corner, so the 34 wide badge hangs over the edge by 11. The
    // radius of 17 is half its size, which makes it round.
    auto& badge = ui::Image(w, name, button, Anchor::At(1, 1), {-6, -6}, {34, 34}, pal::ButtonRed, 17);
    badge.raycastTarget = false;
    // The caller gets two things back: the badge object through the reference, to show or hide it,
    // and the count's text as the return value.
    badgeOut = &badge.gameObject();
    auto& text = ui::Label(w, "Count", badge.gameObject(), Anchor::Fill(), {0, 0}, {0, 0}, "0", 20);
    text.bold = true;
    return text;
}

// Needs the manager's upperPanel and MainMenuPanel to exist already, as both are dereferenced at
// once. The three lower buttons are 180 wide at a pitch of 190, from x -710 to -330, which leaves
// gaps of 10. SKIES ends at -240, and MORE GAMES, built in MenuHubPopups.cpp, begins at -230, so
// moving or widening one affects the whole row.
void BuildTopButtons(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    // Along the main panel's lower right corner, beside the menu's own column of buttons.
    ht::GameObject& bar = *m.upperPanel;
    ht::GameObject& panel = *m.MainMenuPanel;
    auto& daily = Action(
        w, m, "DailyMissionBTN", panel, Anchor::At(1, 0), {-710, 60}, {180, 64}, "MISSIONS", pal::Button,
        [&hub] { hub.ShowDailyMission(); }, "UIManager.ShowDailyMission", 22);
    // One call fills two of the hub's fields: noticeDailyMission through the last argument and the
    // count's text through the result.
    hub.txtNoticeDailyMission = &Badge(w, daily.gameObject(), "noticeDailyMission", hub.noticeDailyMission);
    auto& login = Action(
        w, m, "button7Day", panel, Anchor::At(1, 0), {-520, 60}, {180, 64}, "DAILY GIFT", pal::ButtonGreen,
        [&m] { m.ShowPopLogin7D(); }, "MainMenuManager.ShowPopLogin7D", 22);
    m.button7Day = &login.gameObject();
    Action(
        w, m, "SkyboxBTN", panel, Anchor::At(1, 0), {-330, 60}, {180, 64}, "SKIES", {0.15f, 0.45f, 0.6f, 1},
        [&hub] { hub.ShowPopSkybox(); }, "UIManager.ShowPopSkybox", 22);

    // The big bonus: counts down, then offers 2000 coins for a video.
    auto& bonus = Action(
        w, m, "btnBigBonus", panel, Anchor::At(1, 0), {-150, 150}, {260, 70}, "", pal::Accent,
        [&hub] { hub.WatchAdsBigBonus(); }, "UIManager.WatchAdsBigBonus");
    hub.btnBigBonus = &bonus;
    // The caption keeps to the left part of the 260 wide button (7 to 117) and the countdown to
    // the right (125 to 255), so neither runs into the other.
    auto& caption = ui::Label(w, "Caption", bonus.gameObject(), Anchor::At(0, 0.5f), {62, 0}, {110, 50},
                              "BONUS\n2000", 18, pal::TextDark);
    caption.bold = true;
    caption.outline = false;
    hub.txtCountDownBigBonus = &ui::Label(w, "txtCountDownBigBonus", bonus.gameObject(), Anchor::At(1, 0.5f),
                                          {-70, 0}, {130, 50}, "2:00", 26, pal::TextDark);
    hub.txtCountDownBigBonus->bold = true;
    hub.txtCountDownBigBonus->outline = false;
    // Anchored along the whole bottom edge: the width is the button's less 16, here 244, and the
    // strip is 6 high, centred 4 above the edge.
    auto& fill =
        ui::Image(w, "imageFillBigBonus", bonus.gameObject(), {{0, 0}, {1, 0}}, {0, 4}, {-16, 6}, pal::Gold);
    fill.raycastTarget = false;
    hub.imageFillBigBonus = &fill;
    auto& anim = bonus.gameObject().AddComponent<UiAnimator>();
    anim.pulse = {"BigBonusAnimation"};
    anim.rest = 2.5f;
    anim.repeats = 5;  // then still: an idle menu should cost next to nothing
    hub.animBigBonus = &anim;

    // Where coins start from: 1 the free-coins button, 2 the big bonus, 3 the middle, 4 the garage corner.
    hub.posStartEffCoin1 = &ui::Rect(w, "posStartEffCoin1", bar, Anchor::At(1, 0.5f), {-410, 0}, {10, 10});
    // Repeats the bonus button's anchor and offset, so the coins seem to come out of it. If the
    // button moves, this has to move with it. The markers are plain rects with no image, so
    // nothing is drawn for them.
    hub.posStartEffCoin2 = &ui::Rect(w, "posStartEffCoin2", panel, Anchor::At(1, 0), {-150, 150}, {10, 10});
    hub.posStartEffCoin3 = &ui::Rect(w, "posStartEffCoin3", canvas, Anchor::Center(), {0, 0}, {10, 10});
    hub.posStartEffCoin4 = &ui::Rect(w, "posStartEffCoin4", canvas, Anchor::At(0, 0), {230, 120}, {10, 10});
    // The coins' target is the icon beside the counter. Without that child the top bar itself
    // becomes the target.
    hub.posEndEffCoin = &Find(bar, "CoinsBack/CoinIcon");
}

// Makes ten coins up front and leaves them inactive in the hub's list until they are needed. They
// ignore clicks, so a coin flying over a button does not block it.
void BuildCoins(ht::World& w, ht::GameObject& canvas, UIManager& hub) {
    for (int i = 0; i < 10; ++i) {
        auto& c = ui::Image(w, fmt::format("EffCoin {}", i), canvas, Anchor::Center(), {0, 0}, {40, 40},
                            pal::Gold, 20);
        c.raycastTarget = false;
        c.gameObject().AddComponent<EffectCoin>();
        c.gameObject().SetActive(false);
        hub.effcoin.push_back(&c.gameObject());
    }
}

// Builds four rows and hands their parts to the DailyMission component. Row 0 is the video mission
// with fields of its own; rows 1 to 3 are the win missions and share lists.
void BuildDailyMissions(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    auto& pop = Popup(w, "popDailyMission", canvas, {820, 600}, "DAILY MISSIONS");
    hub.popDailyMission = &pop;
    auto& dm = pop.AddComponent<DailyMission>();
    dm.btnCollect = ht::Sprite::Solid("btnCollect", 4, 4, 40, 170, 70);
    dm.popSuccess = ht::Sprite::Solid("popSuccess", 4, 4, 30, 70, 45);
    auto& box = Box(pop);
    const char* goals[4] = {"Watch a video", "Win a level", "Win 3 levels", "Win 5 levels"};
    // Used for the "/ n" text only. Changing a number here changes what the row says, not when the
    // mission counts as done, and the goal's wording has to be changed with it.
    const int targets[4] = {1, 1, 3, 5};
    for (int n = 0; n < 4; ++n) {
        // Rows are 90 high at a pitch of 105: row 0 is centred at -150 and row 3 at -465, ending
        // at -510. In the 600 high popup the close button's top is at -520, so there is no room
        // for a fifth row.
        auto& row =
            ui::Image(w, fmt::format("Mission{}", n), box, Anchor::At(0.5f, 1),
                      {0, -150.f - 105.f * static_cast<float>(n)}, {740, 90}, {0.12f, 0.15f, 0.24f, 1}, 14);
        row.sprite = nullptr;
        hub.mission.push_back(&row.gameObject());
        dm.mission.push_back(&row.gameObject());
        ui::Label(w, "Goal", row.gameObject(), Anchor::At(0, 0.5f), {160, 12}, {280, 40}, goals[n], 26,
                  pal::TextLight, ht::TextAnchor::MiddleLeft);
        auto& count = ui::Label(w, "Count", row.gameObject(), Anchor::At(0, 0.5f), {60, -20}, {80, 30}, "0",
                                22, pal::TextMuted, ht::TextAnchor::MiddleRight);
        ui::Label(w, "Target", row.gameObject(), Anchor::At(0, 0.5f), {130, -20}, {60, 30},
                  fmt::format("/ {}", targets[n]), 22, pal::TextMuted, ht::TextAnchor::MiddleLeft);
        ui::Image(w, "CoinIcon", row.gameObject(), Anchor::At(1, 0.5f), {-330, 0}, {34, 34}, pal::Gold, 17);
        auto& rewardText = ui::Label(w, "txtReaward", row.gameObject(), Anchor::At(1, 0.5f), {-255, 0},
                                     {100, 40}, "0", 28, pal::Gold, ht::TextAnchor::MiddleLeft);
        rewardText.bold = true;
        dm.txtReaward.push_back(&rewardText);
        // The listener keeps a raw pointer to the component. Both live under the same popup, so
        // they go together when it is destroyed.
        DailyMission* dmp = &dm;
        auto& collect = Action(
            w, m, "btnCollect", row.gameObject(), Anchor::At(1, 0.5f), {-95, 0}, {160, 62}, "COLLECT",
            pal::Panel, [dmp, n] { dmp->CollectMission(n); },
            fmt::format("DailyMission.CollectMission {}", n), 24);
        auto* image = collect.gameObject().GetComponent<ht::Image>();
        // The win lists are one behind the mission number: mission 1 is entry 0 and mission 3,
        // "Win 5 levels", is entry 2. CollectMission and txtReaward still use the full number from
        // 0 to 3, so the two ways of counting must not be mixed.
        if (n == 0) {
            dm.btnCollectAds = &collect;
            dm.txtCountAds = &count;
            dm.imgCollectAds = image;
            dm.popMissAds = &row;
        } else {
            dm.btnCollectWin.push_back(&collect);
            dm.txtCountWin.push_back(&count);
            dm.imgCollectWin.push_back(image);
            dm.popMissWin.push_back(&row);
        }
    }
    DailyMission* dmp = &dm;
    Action(
        w, m, "CloseBTN", box, Anchor::At(0.5f, 0), {0, 50}, {200, 60}, "CLOSE", pal::Button,
        [dmp] { dmp->Close(); }, "DailyMission.Close");
}

// Makes one cell per sky in hub.Skyboxes, so that list must be filled first; an empty one gives a
// popup with no cells.
void BuildSkyPopup(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    auto& pop = Popup(w, "popSkybox", canvas, {1000, 560}, "SKIES");
    hub.popSkybox = &pop;
    auto& sky = pop.AddComponent<PopSkybox>();
    auto& box = Box(pop);
    ui::Label(w, "Hint", box, Anchor::At(0.5f, 1), {0, -95}, {900, 36},
              "Open a sky with a video: it comes up behind the menu and in your drives.", 22, pal::TextMuted);
    int count = static_cast<int>(hub.Skyboxes.size());
    // Sized for all the skies and filled with null, so that an entry's index is the sky's number.
    // Entries 0 and 1 stay null because those skies have no video button; code that walks these
    // lists has to check for it.
    sky.btnAds.assign(static_cast<std::size_t>(count), nullptr);
    sky.imgClaim.assign(static_cast<std::size_t>(count), nullptr);
    sky.imgSkyboxClaim.assign(static_cast<std::size_t>(count), nullptr);
    const float cellW = 230, cellH = 170;
    for (int n = 0; n < count; ++n) {
        const auto& mat = *hub.Skyboxes[static_cast<std::size_t>(n)];
        int col = n % 4, rowIdx = n / 4;
        // Four columns centred on the box: subtracting 1.5 puts them at -363, -121, 121 and 363.
        // Sky 5 is column 1, row 1, at (-121, -389). Two rows fit the 560 high popup; a ninth sky
        // would start a third row centred at -573, outside it.
        ht::Vec2 pos{(static_cast<float>(col) - 1.5f) * (cellW + 12),
                     -205.f - static_cast<float>(rowIdx) * (cellH + 14)};
        // A swatch of the sky's own colours: its zenith over its horizon.
        ht::Color top = mat.GetColor("_TopColor", mat.GetColor("_SkyTint", {0.4f, 0.6f, 0.9f, 1}));
        // Each colour tries one property name, then another, then a fixed colour, so skies made
        // with different shaders all get a swatch.
        ht::Color horizon =
            mat.GetColor("_HorizonColor", mat.GetColor("_GroundColor", {0.8f, 0.85f, 0.9f, 1}));
        auto& cell =
            ui::Image(w, fmt::format("Sky{}", n), box, Anchor::At(0.5f, 1), pos, {cellW, cellH}, top, 14);
        // Covers the lower 70 of the cell's 170 and stretches to its width; the rest shows the
        // cell's own zenith colour.
        ui::Image(w, "Horizon", cell.gameObject(), {{0, 0}, {1, 0}}, {0, 35}, {0, 70}, horizon, 14)
            .raycastTarget = false;
        ui::Label(w, "Name", cell.gameObject(), Anchor::At(0.5f, 1), {0, -22}, {cellW - 10, 32}, mat.name,
                  22);
        // The first two skies are free: they get a label and skip the video button and the claim
        // marks. Reordering the skies would change which ones are free.
        if (n < 2) {
            auto& free = ui::Label(w, "Free", cell.gameObject(), Anchor::At(0.5f, 0), {0, 30},
                                   {cellW - 20, 36}, "ALWAYS OPEN", 20, pal::TextDark);
            free.bold = true;
            free.outline = false;
            continue;
        }
        PopSkybox* sp = &sky;
        auto& ad = Action(
            w, m, "btnAds", cell.gameObject(), Anchor::At(0.5f, 0), {0, 34}, {180, 52}, "\xE2\x96\xB6 OPEN",
            pal::Accent, [sp, n] { sp->WatchAdsGetSkybox(n); },
            fmt::format("PopSkybox.WatchAdsGetSkybox {}", n), 22);
        sky.btnAds[static_cast<std::size_t>(n)] = &ad.gameObject();
        // Lies where the video button is and starts hidden, as does the tick in the corner. When a
        // sky is opened the button has to be hidden as the label is shown, or they overlap.
        auto& claim = ui::Label(w, "imgClaim", cell.gameObject(), Anchor::At(0.5f, 0), {0, 34}, {180, 40},
                                "OPEN", 24, pal::TextGood);
        claim.bold = true;
        claim.gameObject().SetActive(false);
        sky.imgClaim[static_cast<std::size_t>(n)] = &claim.gameObject();
        auto& tick = ui::Image(w, "imgSkyboxClaim", cell.gameObject(), Anchor::At(1, 1), {-18, -18}, {24, 24},
                               pal::ButtonGreen, 12);
        tick.gameObject().SetActive(false);
        sky.imgSkyboxClaim[static_cast<std::size_t>(n)] = &tick.gameObject();
    }
    Action(
        w, m, "CloseBTN", box, Anchor::At(0.5f, 0), {0, 45}, {200, 60}, "CLOSE", pal::Button,
        [&hub] { hub.HidePopSkybox(); }, "UIManager.HidePopSkybox");
}

}  // namespace

void BuildHub(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    // Comes first because the sky popup reads the number of skies, their names and their colours
    // while it is built.
    hub.Skyboxes = MakeSkies();
    BuildTopButtons(w, canvas, m, hub);
    BuildDailyMissions(w, canvas, m, hub);
    BuildSkyPopup(w, canvas, m, hub);
    // Called from here, so the scene has no need to call it as well; a second call would build
    // every popup in it twice.
    BuildHubPopups(w, canvas, m, hub);
    // The coins are added to the canvas after the popups, so they are drawn over them.
    BuildCoins(w, canvas, hub);
}

}  // namespace game::menu
