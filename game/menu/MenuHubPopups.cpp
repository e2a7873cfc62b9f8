// More of the hub's scene 1 pieces: the seven-day login calendar, the stars of the rating popup, the
// stand-alone rating and privacy dialogs, the more-games panels and button, and the short message line.

#include "game/effects/UiAnimator.h"
#include "game/hud/Popups.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"
#include "game/rewards/MoreGames.h"
#include "game/rewards/RateGame.h"
#include "game/rewards/UILogin7Day.h"
#include "game/rewards/UIManager.h"

#include <fmt/format.h>

namespace game::menu {

namespace pal = ui::palette;
using ui::Anchor;

namespace {

// Text for a day's gift: coins if the day gives any, else a car, else the farewell line. CarOfDay
// marks a day without a car by a negative number, and 0 is a real car. Names come from carNames,
// which BuildGarage fills; if that has not run yet, the text falls back to "A NEW CAR".
std::string DayReward(const MainMenuManager& m, int day) {
    int coins = UILogin7Day::CoinsOfDay(day);
    if (coins > 0) return fmt::format("{} coins", coins);
    int car = UILogin7Day::CarOfDay(day);
    if (car >= 0) {
        auto name =
            car < static_cast<int>(m.carNames.size()) ? m.carNames[static_cast<std::size_t>(car)] : "";
        return name.empty() ? std::string("A NEW CAR") : name;
    }
    return "See you again!";
}

// Builds eight day cells in two rows of four and gives them to the UILogin7Day component. The
// reward texts are worked out once, here, so car names set later do not reach them.
void BuildLogin(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    auto& pop = Popup(w, "uiLogin7Day", canvas, {1060, 600}, "DAILY GIFT");
    m.uiLogin7Day = &pop;
    auto& login = pop.AddComponent<UILogin7Day>();
    auto& box = Box(pop);
    ui::Label(w, "Hint", box, Anchor::At(0.5f, 1), {0, -92}, {980, 34},
              "Come back every day: a new gift waits each day you play.", 22, pal::TextMuted);
    const float cellW = 235, cellH = 170;
    // Days count from 1 while columns, rows and listUIReward count from 0: day 6 is column 1, row
    // 1, at (-124.5, -396), and is entry 5 in the list.
    for (int day = 1; day <= 8; ++day) {
        int col = (day - 1) % 4, row = (day - 1) / 4;
        ht::Vec2 pos{(static_cast<float>(col) - 1.5f) * (cellW + 14),
                     -210.f - static_cast<float>(row) * (cellH + 16)};
        bool car = UILogin7Day::CarOfDay(day) >= 0;
        // Day 8 is tested first, so it keeps its grey whatever it gives. After that a car day is
        // violet and any other day blue.
        ht::Color back = day == 8 ? ht::Color{0.14f, 0.16f, 0.22f, 1}
                         : car    ? ht::Color{0.28f, 0.16f, 0.42f, 1}
                                  : ht::Color{0.12f, 0.2f, 0.34f, 1};
        auto& cell =
            ui::Image(w, fmt::format("Day{}", day), box, Anchor::At(0.5f, 1), pos, {cellW, cellH}, back, 16);
        // Starts hidden, and is 8 larger than the cell in both directions, so 4 show past each
        // edge once it is switched on.
        auto& glow =
            ui::Image(w, "Highlight", cell.gameObject(), Anchor::Fill(), {0, 0}, {8, 8}, pal::Gold, 18);
        glow.raycastTarget = false;
        glow.gameObject().SetActive(false);
        glow.gameObject().transform().SetSiblingIndex(0);  // behind the cell's texts: a gold rim
        // A child is drawn over its parent's own image, so the glow would otherwise turn the whole
        // cell gold. This plate in the cell's colour covers its middle and leaves the rim.
        ui::Image(w, "Face", cell.gameObject(), Anchor::Fill(), {0, 0}, {-4, -4}, back, 14).raycastTarget =
            false;
        ui::Label(w, "DayTitle", cell.gameObject(), Anchor::At(0.5f, 1), {0, -26}, {cellW, 36},
                  day == 8 ? "DAY 8" : fmt::format("DAY {}", day), 26, pal::Gold)
            .bold = true;
        // A coin for coin days and a star for car days. Day 8 without a car gets neither, only its
        // text.
        if (!car && day != 8)
            ui::Image(w, "CoinIcon", cell.gameObject(), Anchor::Center(), {0, 2}, {44, 44}, pal::Gold, 22);
        else if (car)
            ui::Label(w, "CarIcon", cell.gameObject(), Anchor::Center(), {0, 2}, {120, 50}, "\xE2\x98\x85",
                      44, pal::Gold);
        ui::Label(w, "Reward", cell.gameObject(), Anchor::At(0.5f, 0), {0, 30}, {cellW - 10, 34},
                  DayReward(m, day), 22);
        // Added after the texts, so when it is shown it dims the whole cell and puts CLAIMED on
        // top. It lets clicks through and starts hidden.
        auto& claimed = ui::Image(w, "Claimed", cell.gameObject(), Anchor::Fill(), {0, 0}, {0, 0},
                                  {0.02f, 0.05f, 0.03f, 0.72f}, 16);
        claimed.raycastTarget = false;
        ui::Label(w, "Tick", claimed.gameObject(), Anchor::Center(), {0, 0}, {cellW, 50}, "CLAIMED", 30,
                  pal::TextGood)
            .bold = true;
        claimed.gameObject().SetActive(false);
        login.listUIReward.push_back(&cell.gameObject());
        ht::GameObject* anchor = &cell.gameObject();
        // Starting points for the coins of days 1, 2, 4, 5 and 6. No point is set for days 3, 7
        // and 8, so a coin gift moved to one of those needs a new one.
        if (day == 1) login.posCoin1 = anchor;
        if (day == 2) login.posCoin2 = anchor;
        if (day == 4) login.posCoin4 = anchor;
        if (day == 5) login.posCoin5 = anchor;
        if (day == 6) login.posCoin6 = anchor;
    }
    UILogin7Day* lp = &login;
    // The object is stored, not the button, so that the whole control can be shown or hidden.
    login.btnActiveClaim =
        &Action(
             w, m, "btnActiveClaim", box, Anchor::At(0.5f, 0), {-150, 55}, {240, 70}, "CLAIM",
             pal::ButtonGreen, [lp] { lp->ButtonClaim(1); }, "UILogin7Day.ButtonClaim 1", 30)
             .gameObject();
    login.btnActiveClaimX2 = &Action(
                                  w, m, "btnActiveClaimX2", box, Anchor::At(0.5f, 0), {150, 55}, {300, 70},
                                  "\xE2\x96\xB6 CLAIM x3", pal::Accent, [lp] { lp->ButtonClaimX2Ads(); },
                                  "UILogin7Day.ButtonClaimX2Ads", 30)
                                  .gameObject();
    Action(
        w, m, "CloseLogin", box, Anchor::At(1, 1), {-45, -45}, {60, 60}, "X", pal::ButtonRed,
        [lp] { lp->CloseLogin(); }, "UILogin7Day.CloseLogin", 30);
}

// Puts five stars straight onto hub.Rate, which has to exist by now because it is dereferenced
// here. Rate_Star gets 1 to 5, while _Star is indexed from 0, so star i is entry i - 1.
// Subtracting 3 centres the row: the stars stand at -180, -90, 0, 90 and 180.
void BuildStars(ht::World& w, MainMenuManager& m, UIManager& hub) {
    // Flat sprites made in code, so no image files are needed. The star buttons are white, which
    // leaves a sprite's colour untinted when one is swapped for the other.
    hub.starOn = ht::Sprite::Solid("starOn", 4, 4, 255, 209, 51);
    hub.starOff = ht::Sprite::Solid("starOff", 4, 4, 70, 76, 96);
    for (int i = 1; i <= 5; ++i) {
        auto& star = Action(
            w, m, fmt::format("Star{}", i), *hub.Rate, Anchor::Center(),
            {(static_cast<float>(i) - 3) * 90, -22}, {70, 70}, "\xE2\x98\x85", {1, 1, 1, 1},
            [&hub, i] { hub.Rate_Star(i); }, fmt::format("UIManager.Rate_Star {}", i), 40);
        auto* img = star.gameObject().GetComponent<ht::Image>();
        // Half of the button's 70, which makes it a circle.
        img->cornerRadius = 35;
        img->sprite = hub.starOff;
        hub._Star.push_back(img);
    }
}

// Builds two independent popups and then the buttons that open them. The buttons come last because
// their listeners need pointers to the finished popups.
void BuildRateAndPrivacy(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    // The stand-alone rating, opened from the main panel.
    auto& rate = Popup(w, "RateGamePanel", canvas, {640, 320}, "RATE HIGHTRACK");
    // On the popup itself: not a root object, so it goes with the menu (and its stars) at a scene change.
    auto& rg = rate.AddComponent<RateGame>();
    // The component sits on the very object it opens and closes, so it is inactive along with the
    // popup while that is hidden.
    rg.main = &rate;
    rg.starGold = ht::Sprite::Solid("starGold", 4, 4, 255, 209, 51);
    rg.starFail = ht::Sprite::Solid("starFail", 4, 4, 70, 76, 96);
    RateGame* rp = &rg;
    for (int i = 1; i <= 5; ++i) {
        auto& star = Action(
            w, m, fmt::format("Star{}", i), Box(rate), Anchor::Center(),
            {(static_cast<float>(i) - 3) * 90, -10}, {70, 70}, "\xE2\x98\x85", {1, 1, 1, 1},
            [rp, i] { rp->ButtonStar(i); }, fmt::format("RateGame.ButtonStar {}", i), 40);
        auto* img = star.gameObject().GetComponent<ht::Image>();
        img->cornerRadius = 35;
        rg.star.push_back(img);
    }
    Action(
        w, m, "CloseBTN", Box(rate), Anchor::At(0.5f, 0), {0, 50}, {200, 60}, "LATER", pal::Panel,
        [rp] { rp->OpenPopUp(false); }, "RateGame.OpenPopUp false");

    auto& privacy = Popup(w, "privacyPolicyDialogue", canvas, {760, 400}, "YOUR PRIVACY");
    auto& pp = privacy.AddComponent<PrivacyPolicy>();
    pp.privacyPolicyDialogue = &privacy;
    ui::Label(w, "Message", Box(privacy), Anchor::Center(), {0, 30}, {680, 120},
              "Your progress stays on this computer.\nNothing about you is collected or sent anywhere.", 26);
    PrivacyPolicy* pv = &pp;
    // Three buttons of different widths with gaps of 20: they span -320 to -140, -120 to 60 and 80
    // to 320. A longer caption on one means shifting its neighbours.
    Action(
        w, m, "YesBTN", Box(privacy), Anchor::At(0.5f, 0), {-230, 65}, {180, 64}, "OK", pal::ButtonGreen,
        [pv] { pv->yesClicked(); }, "PrivacyPolicy.yesClicked");
    Action(
        w, m, "NoBTN", Box(privacy), Anchor::At(0.5f, 0), {-30, 65}, {180, 64}, "NO THANKS", pal::Panel,
        [pv] { pv->noClicked(); }, "PrivacyPolicy.noClicked", 22);
    Action(
        w, m, "ShowPolicyBTN", Box(privacy), Anchor::At(0.5f, 0), {200, 65}, {240, 64}, "READ POLICY",
        pal::Button, [pv] { pv->showPrivacyClicked(); }, "PrivacyPolicy.showPrivacyClicked", 22);

    // The main panel must already have its "Side" column. The result is used without a check, so
    // renaming or removing that child crashes the menu while it is being built.
    auto& side = *m.MainMenuPanel->transform().Find("Side");
    ht::GameObject* ratePop = &rate;
    ht::GameObject* privacyPop = &privacy;
    Action(
        w, m, "RateUsBTN", side.gameObject(), Anchor::At(0.5f, 1), {-88, -585}, {164, 60}, "RATE US",
        pal::Panel,
        [ratePop] {
            // The popup is made active before its animation is reset, so each opening starts the
            // animation over. The listener does this itself; the name passed after it is a label
            // and calls nothing.
            ratePop->SetActive(true);
            if (auto* anim = ratePop->GetComponent<AnimationPopup>()) anim->Reset();
        },
        "RateGame.OpenPopUp true", 22);
    Action(
        w, m, "PrivacyBTN", side.gameObject(), Anchor::At(0.5f, 1), {88, -585}, {164, 60}, "PRIVACY",
        pal::Panel,
        [privacyPop] {
            // The same steps as for the rating popup; the two have to be kept alike.
            privacyPop->SetActive(true);
            if (auto* anim = privacyPop->GetComponent<AnimationPopup>()) anim->Reset();
        },
        "ActivatePanel privacyPolicyDialogue", 22);
}

// Builds four promotion popups, numbered from 1 in their names, and the button in the main panel.
void BuildMoreGames(ht::World& w, ht::GameObject& canvas, MainMenuManager& m) {
    // The component gets an object of its own outside the canvas, so it stays active while all
    // four popups are hidden.
    auto& holder = w.CreateObject("PopMoreGame");
    auto& pmg = holder.AddComponent<PopMoreGame>();
    const char* titles[4] = {"OFFROAD HIGHTRACK", "HIGHTRACK PARKING", "HIGHTRACK PARKING",
                             "HIGHTRACK PARKING"};
    // Addresses of the component's fields, so that one loop can fill the four separate members.
    // Titles, panels and buttons are matched by position and must stay in the same order.
    ht::GameObject** panels[4] = {&pmg.moreGame1, &pmg.moreGame2, &pmg.moreGame3, &pmg.moreGame4};
    ht::Button** buttons[4] = {&pmg.btn_mg1, &pmg.btn_mg2, &pmg.btn_mg3, &pmg.btn_mg4};
    for (int i = 0; i < 4; ++i) {
        auto& panel = Popup(w, fmt::format("moreGame{}", i + 1), canvas, {600, 320}, "MORE GAMES");
        ui::Label(w, "Name", Box(panel), Anchor::Center(), {0, 30}, {540, 50}, titles[i], 30);
        auto& get = ui::Button(w, fmt::format("btn_mg{}", i + 1), Box(panel), Anchor::At(0.5f, 0), {-110, 60},
                               {200, 64}, "GET IT", pal::ButtonGreen);
        // Made with the plain button helper instead of Action, so the click sound has to be added
        // by hand. It is the one listener attached here.
        get.AddListener([&m] { m.playButtonSound(); });
        // Each pass has its own pointer, copied into the listener, so every close button hides its
        // own panel.
        ht::GameObject* p = &panel;
        Action(
            w, m, "CloseBTN", Box(panel), Anchor::At(0.5f, 0), {110, 60}, {180, 64}, "CLOSE", pal::Panel,
            [p] { p->SetActive(false); }, "DeactivatePanel moreGame");
        *panels[i] = &panel;
        *buttons[i] = &get;
    }
    // A promotion in the main panel's lower right corner, away from the menu's own column of buttons.
    auto& more = ui::Button(w, "MoreGameBTN", *m.MainMenuPanel, Anchor::At(1, 0), {-125, 60}, {210, 64},
                            "MORE GAMES", {0.3f, 0.2f, 0.6f, 1}, 24);
    more.AddListener([&m] { m.playButtonSound(); });
    auto& mg = more.gameObject().AddComponent<MoreGame>();
    mg.btn_mg = &more;
    // Must exist before itemMoreGame on the last line, which is given a pointer to it. Both sit on
    // the same button and go away together.
    auto& wobble = more.gameObject().AddComponent<UiAnimator>();
    wobble.bump = {"rung"};
    wobble.size = 1.08f;
    more.gameObject().AddComponent<itemMoreGame>()._ani = &wobble;
}

// One line near the bottom of the screen that the hub reuses for its short messages. It starts
// empty and hidden, so whoever sets the text also has to activate it.
void BuildMessage(ht::World& w, ht::GameObject& canvas, UIManager& hub) {
    auto& msg =
        ui::Label(w, "txtMessage", canvas, Anchor::At(0.5f, 0), {0, 150}, {900, 50}, "", 28, pal::Gold);
    msg.bold = true;
    msg.gameObject().SetActive(false);
    hub.txtMessage = &msg;
}

}  // namespace

// BuildGarage should have run, for the car names in the calendar, and hub.Rate and the main
// panel's "Side" column must exist. The message line is added last so that it is drawn over these
// popups.
void BuildHubPopups(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub) {
    BuildLogin(w, canvas, m);
    BuildStars(w, m, hub);
    BuildRateAndPrivacy(w, canvas, m);
    BuildMoreGames(w, canvas, m);
    BuildMessage(w, canvas, hub);
}

}  // namespace game::menu
