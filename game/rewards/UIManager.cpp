/*
 * Runs the menu hub: popups, the coin counter, the daily-mission notice, the turning sky and the
 * big-bonus countdown. Start registers a callback with GameManager so that a mission change
 * recounts the notice, and OnDestroy removes it. Coins must already be in the profile before an
 * effect starts, because CountUp reads the stored total and works back from it. Update polls the
 * bonus timer until fillBigBonusFull is set; GetBigBonusSuccess pays, clears the flag and so lets
 * the polling resume.
 */
#include "game/rewards/UIManager.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/effects/UiAnimator.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/menu/MainMenuManager.h"
#include "game/modes/common/ModeSky.h"
#include "game/rewards/DailyMission.h"
#include "game/rewards/MoreGames.h"
#include "game/rewards/OutsideLinks.h"
#include "game/rewards/PopSkybox.h"
#include "game/rewards/RewardLedger.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

namespace game {

UIManager* UIManager::instance = nullptr;

void UIManager::Describe(ht::TypeBuilder<UIManager>& t) {
    t.Field("TotalCoins", &UIManager::TotalCoins)
        .Field("levelCarNoticeUnlock", &UIManager::levelCarNoticeUnlock)
        .Field("fillBigBonusFull", &UIManager::fillBigBonusFull)
        .Field("countNotice", &UIManager::countNotice)
        .Field("maxCountAds", &UIManager::maxCountAds)
        .Field("maxCountWin", &UIManager::maxCountWin)
        .Field("Rotateskybox", &UIManager::Rotateskybox)
        .Field("skyboxRotationSpeed", &UIManager::skyboxRotationSpeed)
        .Property("currentSkybox",
                  [](const UIManager& m) {
                      return ht::Value(m.currentSkybox ? m.currentSkybox->name : std::string());
                  })
        .Op("UpdatePoints", &UIManager::UpdatePoints)
        .Op("ShowPopSetting", &UIManager::ShowPopSetting)
        .Op("ShowPopSkybox", &UIManager::ShowPopSkybox)
        .Op("HidePopSkybox", &UIManager::HidePopSkybox)
        .Op("ShowDailyMission", &UIManager::ShowDailyMission)
        .Op("ShowPopRateUs", &UIManager::ShowPopRateUs)
        .Op("HintPopRate", &UIManager::HintPopRate)
        .Op("Rate_Star", &UIManager::Rate_Star)
        .Op("ChangeMode", &UIManager::ChangeMode)
        .Op("PlayDerByModeOnline", &UIManager::PlayDerByModeOnline)
        .Op("ClosePopInternet", &UIManager::ClosePopInternet)
        .Op("ShowPopNotiUnlockCar", &UIManager::ShowPopNotiUnlockCar)
        .Op("HintPopNotiUnlockCar", &UIManager::HintPopNotiUnlockCar)
        .Op("ShowHandUnlockCar", &UIManager::ShowHandUnlockCar)
        .Op("StartEffectCoin", &UIManager::StartEffectCoin)
        .Op("StartEffect200Coin", &UIManager::StartEffect200Coin)
        .Op("StartEffCoin", &UIManager::StartEffCoin)
        .Op("ScaleIconCoin", &UIManager::ScaleIconCoin)
        .Op("StartCheckMission", &UIManager::StartCheckMission)
        .Op("CheckMission", &UIManager::CheckMission)
        .Op("SetUpButtonDailyMission",
            static_cast<void (UIManager::*)(int)>(&UIManager::SetUpButtonDailyMission))
        .Op("CheckFillBigBonus", &UIManager::CheckFillBigBonus)
        .Op("BigBonusFull", &UIManager::BigBonusFull)
        .Op("WatchAdsBigBonus", &UIManager::WatchAdsBigBonus)
        .Op("GetBigBonusSuccess", &UIManager::GetBigBonusSuccess);
}

namespace {
void Show(ht::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// The object is switched on before its AnimationPopup is reset; a popup without that component
// simply appears.
void Open(ht::GameObject* popup) {
    if (!popup) return;
    popup->SetActive(true);
    if (auto* anim = popup->GetComponent<AnimationPopup>()) anim->Reset();
}
// With an AnimationPopup, closing is left to its Hide; switching the object off here as well would
// cut that short.
void Close(ht::GameObject* popup) {
    if (!popup) return;
    if (auto* anim = popup->GetComponent<AnimationPopup>())
        anim->Hide();
    else
        popup->SetActive(false);
}
}  // namespace

void UIManager::Awake() {
    if (!instance) instance = this;
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The kept pointer is compared with the current GameManager before it is used, so one that no
    // longer matches is not dereferenced.
    if (gameManager && GameManager::instance == gameManager) gameManager->onMissionsChanged = nullptr;
}

void UIManager::Start() {
    gameManager = GameManager::instance;
    if (gameManager) {
        gameManager->stateScene = StateScene::Menu;
        // The callback goes through instance and captures nothing, so a call that comes while no
        // hub exists does nothing.
        gameManager->onMissionsChanged = [] {
            if (instance) instance->StartCheckMission();
        };
    }
    UpdatePoints();
    // Locked until BigBonusFull unlocks it, which Update brings about once the timer has run out.
    if (btnBigBonus) btnBigBonus->interactable = false;
    StartCheckMission();
    ChooseMenuSky();
    for (ht::GameObject* coin : effcoin) {
        if (!coin) continue;
        // Each landing coin pulses the counter. The callback holds this hub, so the hub must still
        // exist when a coin lands.
        if (auto* fly = coin->GetComponent<EffectCoin>()) fly->onLanded = [this] { ScaleIconCoin(); };
    }
}

void UIManager::ChooseMenuSky() {
    // Skies 0 and 1, and every sky from 2 on that a video opened, with equal chance.
    currentSkybox = PickSky(world(), Skyboxes);
    // The turn is measured from this moment, so a newly chosen sky starts at zero elapsed time.
    skyStart_ = world().time().time;
}

void UIManager::Update() {
    // Polling stops once the bonus is full; otherwise the clock text would be written over "Watch
    // Now" in each frame.
    if (!fillBigBonusFull) CheckFillBigBonus();
    if (Rotateskybox)
        RotateSky(currentSkybox.get(), static_cast<float>(world().time().time - skyStart_),
                  skyboxRotationSpeed);
}

void UIManager::UpdatePoints() {
    if (TotalCoins) TotalCoins->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
}

// ---------------------------------------------------------------- popups

void UIManager::ShowPopSetting() {
    Open(popSetting);
}

void UIManager::ShowPopSkybox() {
    Open(popSkybox);
    // Called on each opening, so skies unlocked since the last one show as claimed.
    if (PopSkybox::instance) PopSkybox::instance->CallStart();
}

void UIManager::HidePopSkybox() {
    Close(popSkybox);
}

void UIManager::ShowDailyMission() {
    Open(popDailyMission);
    // The rows and their count are rebuilt from the current counters each time the popup opens.
    if (DailyMission::instance) DailyMission::instance->CallStart();
}

// A non-zero epRate selects textEpRate, zero selects textRate. Rate and Rate_success are put back
// to their first state because ShowRateSuccess leaves them swapped after a rating.
void UIManager::ShowPopRateUs(int epRate) {
    Show(textEpRate, epRate != 0);
    Show(textRate, epRate == 0);
    Show(popRate, true);
    Show(Rate, true);
    Show(Rate_success, false);
    Open(popRate);
    for (ht::Image* star : _Star)
        if (star) star->sprite = starOff;
}

void UIManager::HintPopRate() {
    Close(popRate);
}

void UIManager::Rate_Star(int index) {
    world().prefs().SetInt(Keys::KeyStar, index);
    // The index is a number of stars: 4 lights positions 0 to 3 and leaves position 4 off.
    for (std::size_t i = 0; i < _Star.size(); ++i)
        if (_Star[i]) _Star[i]->sprite = static_cast<int>(i) < index ? starOn : starOff;
    // A full rating also stores a second flag and opens the store page; a lower one is only saved
    // under KeyStar. Both end in the thank-you panel.
    if (index > 4) {
        world().prefs().SetInt(Keys::KeyEpRateStar, 1);
        OpenAddress(world(), StorePage(world().device().packageName));
    }
    StartCoroutine(ShowRateSuccess());
}

ht::Coroutine UIManager::ShowRateSuccess() {
    // The wait leaves the chosen stars in view before the panel changes.
    co_await ht::WaitForSeconds(2);
    Show(Rate, false);
    Show(Rate_success, true);
}

void UIManager::ShowPopNotiUnlockCar(int levelCar) {
    Open(popNotiUnlockCar);
    // Kept for HintPopNotiUnlockCar, which passes it to the menu when the notice is closed.
    levelCarNoticeUnlock = levelCar;
}

void UIManager::HintPopNotiUnlockCar() {
    Close(popNotiUnlockCar);
    if (PopMoreGame::instance) PopMoreGame::instance->NextSceneMainMenu();
    if (auto* menu = MainMenuManager::instance) menu->EnableCameraScript();
    // The hand is shown by a coroutine, so the menu moves to the car at once and does not wait the
    // 4 seconds.
    StartCoroutine(HintHandUnlockCar(4));
    if (auto* menu = MainMenuManager::instance) menu->NextCarUnlockLV89(levelCarNoticeUnlock);
}

void UIManager::ShowHandUnlockCar(float time) {
    StartCoroutine(HintHandUnlockCar(time));
}

ht::Coroutine UIManager::HintHandUnlockCar(float time) {
    if (!handUnlockCar) co_return;
    handUnlockCar->SetActive(true);
    co_await ht::WaitForSeconds(time);
    handUnlockCar->SetActive(false);
}

void UIManager::ShowMessage(const std::string& text) {
    if (!txtMessage) return;
    txtMessage->text = text;
    txtMessage->gameObject().SetActive(true);
    // Drops the hide still pending from an earlier message. Without this, a message shown 2
    // seconds after another would vanish after 1 second instead of 3.
    CancelInvoke("HideMessage");
    ht::Text* label = txtMessage;
    // Real time, so the message also goes away while the game is paused.
    After(
        3.0, [label] { label->gameObject().SetActive(false); }, ht::TimeKind::Real, "HideMessage");
}

// ---------------------------------------------------------------- modes

void UIManager::ChangeMode(int mode) {
    auto* gm = GameManager::instance;
    // Modes 1 to 4 only record the choice, while 5 also starts loading its scene. Another number
    // leaves the current mode as it was.
    switch (mode) {
        case 1:
            if (gm) gm->currentMode = Mode::Derby;
            break;
        case 2:
            if (gm) gm->currentMode = Mode::Stunts;
            break;
        case 3:
            if (gm) gm->currentMode = Mode::Racing;
            break;
        case 4:
            if (gm) gm->currentMode = Mode::Free;
            break;
        case 5:
            if (gm) gm->currentMode = Mode::DerbyOnline;
            PlayDerByModeOnline();
            break;
        default:
            break;
    }
}

void UIManager::PlayDerByModeOnline() {
    auto* menu = MainMenuManager::instance;
    // The loading panel goes up before the connection is checked. A missing scene takes it down
    // again below; without a connection it stays up with popInternet until ClosePopInternet hides
    // both.
    if (menu && menu->LoadingPanel) menu->LoadingPanel->SetActive(true);
    if (ads::GetInternet(world())) {
        if (!world().LoadSceneAsync("DerbyModeOnline")) {
            ht::Log::Error("The online derby cannot be started: its scene is missing");
            if (menu && menu->LoadingPanel) menu->LoadingPanel->SetActive(false);
        }
    } else {
        Open(popInternet);
    }
}

void UIManager::ClosePopInternet() {
    Show(popInternet, false);
    if (auto* menu = MainMenuManager::instance; menu && menu->LoadingPanel)
        menu->LoadingPanel->SetActive(false);
}

// ---------------------------------------------------------------- coins

void UIManager::CountUp(int amount) {
    if (!TotalCoins) return;
    // The stored total already contains the reward, so it is the end value: with 5000 stored and
    // an amount of 200, the effect receives 5000 and 4800.
    int total = world().prefs().GetInt(Keys::TotalPoint, 0);
    if (auto* up = TotalCoins->gameObject().GetComponent<EffectUpScore>())
        up->StartEffect(total, total - amount);
    else
        UpdatePoints();
}

// Only shows coins that were already paid; nothing is added to the profile here.
void UIManager::StartEffectCoin(int point) {
    CountUp(point);
    StartEffCoin(3);
}

void UIManager::StartEffect200Coin(int numberPos) {
    CountUp(200);
    StartEffCoin(numberPos);
}

void UIManager::StartEffectDailyMission(ht::Vec3 posStart, int point) {
    CountUp(point);
    StartEffCoinDailyMission(posStart);
}

void UIManager::StartEffCoin(int number) {
    ht::GameObject* anchors[] = {posStartEffCoin1, posStartEffCoin2, posStartEffCoin3, posStartEffCoin4};
    // Numbers 1 to 4 map to positions 0 to 3 of the list. An anchor that is not set counts like an
    // unknown number.
    ht::GameObject* start = number >= 1 && number <= 4 ? anchors[number - 1] : nullptr;
    // Another number moves no coin, but the pacing still runs through the list.
    StartCoroutine(FlyCoins(start ? ht::ui::CanvasPoint(*start) : ht::Vec2(0.f), start != nullptr));
}

void UIManager::StartEffCoinDailyMission(ht::Vec3 posStart) {
    StartCoroutine(FlyCoins(ht::Vec2(posStart.x, posStart.y), true));
}

// Sends the coins off one after another. Each is placed at the start point and given a scatter
// point up to about 150 units sideways and 100 up or down, then the counter as its goal.
ht::Coroutine UIManager::FlyCoins(ht::Vec2 from, bool move) {
    for (ht::GameObject* coin : effcoin) {
        if (move && coin && TotalCoins) {
            int a = world().random().Range(-150, 150);
            int b = world().random().Range(-100, 100);
            // The start is a canvas point while the coin is placed by its local position, so it
            // has to be converted first.
            ht::Vec2 local = ht::ui::LocalFromCanvas(*coin, from);
            coin->transform().localPosition = ht::Vec3(local, 0);
            ht::Vec2 end = ht::ui::CanvasPoint(TotalCoins->gameObject());
            if (auto* fly = coin->GetComponent<EffectCoin>())
                fly->SetUp(from + ht::Vec2(static_cast<float>(a), static_cast<float>(b)), end);
        }
        // Outside the condition, so a missing coin takes its turn too: ten entries always spread
        // over about half a second.
        co_await ht::WaitForSeconds(0.05);
    }
}

void UIManager::ScaleIconCoin() {
    auto& tweens = world().tweens();
    if (posEndEffCoin) {
        // The icon pulses back to its size: left at 1.2 it would stay enlarged after the first coin.
        ht::GameObject* icon = posEndEffCoin;
        tweens.Scale(*icon, ht::Vec3(1.2f), 0.05f).OnComplete([this, icon] {
            world().tweens().Scale(*icon, ht::Vec3(1.f), 0.05f);
        });
    }
    if (TotalCoins) {
        ht::GameObject* counter = &TotalCoins->gameObject();
        // The delay equals the icon's growing step, so the counter settles at its normal size
        // while the icon shrinks.
        tweens.Scale(*counter, ht::Vec3(1.f), 0.05f).SetDelay(0.05f);
    }
}

// ---------------------------------------------------------------- daily missions

void UIManager::StartCheckMission() {
    // CheckMission only adds, so the count must start from zero on each run, including those
    // started by GameManager's callback.
    countNotice = 0;
    // A mission collected already is left out, since its reward no longer waits for the player.
    for (int n = 0; n < static_cast<int>(mission.size()); ++n)
        if (world().prefs().GetInt(Keys::Indexed(Keys::CollectMission, n), 0) != 1) CheckMission(n);
    SetUpButtonDailyMission();
}

// Applies the same rule as DailyMission::Complete but with the hub's own maxCountAds and
// maxCountWin. Targets changed in one place need the same change in the other, or the notice and
// the popup disagree.
void UIManager::CheckMission(int number) {
    auto* gm = GameManager::instance;
    if (!gm) return;
    if (number == 0) {
        if (gm->countWatchAds >= maxCountAds) ++countNotice;
    } else if (number >= 1 && number <= static_cast<int>(maxCountWin.size())) {
        if (gm->countWinGame >= maxCountWin[static_cast<std::size_t>(number - 1)]) ++countNotice;
    }
}

void UIManager::SetUpButtonDailyMission() {
    SetUpButtonDailyMission(countNotice);
}

void UIManager::SetUpButtonDailyMission(int notice) {
    // Works from the number passed in and leaves the countNotice field alone, because
    // DailyMission::Close supplies its own count.
    if (notice <= 0) {
        Show(noticeDailyMission, false);
        return;
    }
    Show(noticeDailyMission, true);
    if (txtNoticeDailyMission) txtNoticeDailyMission->text = std::to_string(notice);
}

// ---------------------------------------------------------------- big bonus

std::string UIManager::BigBonusClock(int remaining) {
    // Seconds are padded to two digits: 125 gives "2:05" and 59 gives "0:59". A timer that has run
    // past its end reads as zero.
    if (remaining < 0) return "0:00";
    return fmt::format("{}:{:02}", remaining / 60, remaining % 60);
}

void UIManager::CheckFillBigBonus() {
    auto* gm = GameManager::instance;
    if (!gm) return;
    int remaining = gm->maxTimeBigBonus - gm->currentTimeBigBonus;
    if (txtCountDownBigBonus) txtCountDownBigBonus->text = BigBonusClock(remaining);
    // Comes after the clock text, so that "Watch Now" is what remains on the label.
    if (remaining <= 0) BigBonusFull();
}

void UIManager::BigBonusFull() {
    // Stops the polling in Update and also serves as the ticket that GetBigBonusSuccess needs in
    // order to pay.
    fillBigBonusFull = true;
    if (btnBigBonus) btnBigBonus->interactable = true;
    if (txtCountDownBigBonus) txtCountDownBigBonus->text = "Watch Now";
    if (animBigBonus) animBigBonus->Play("BigBonusAnimation");
}

void UIManager::WatchAdsBigBonus() {
    // The hub is looked up when the video ends; if the menu is gone by then, no bonus is paid.
    ads::ShowReward([] {
        if (instance) instance->GetBigBonusSuccess();
    });
}

void UIManager::GetBigBonusSuccess() {
    // Paid only while the bonus is on offer: a second completion of the same video finds it taken.
    if (!fillBigBonusFull) return;
    // Taken back before anything is paid, so a second call finds the offer gone.
    fillBigBonusFull = false;
    auto* gm = GameManager::instance;
    // The coins and the counted ad go to the profile together.
    int watched = gm ? gm->countWatchAds + 1 : world().prefs().GetInt(Keys::CountWatchAds, 0) + 1;
    // The new ad count is an absolute value, not a step: with 2 ads watched before, 3 is stored
    // next to the coins.
    PayReward(world().prefs(), 2000, {{Keys::CountWatchAds, watched}});
    if (gm) {
        // The timer must restart here. Update polls again now that the flag is clear, and an
        // expired timer would make the bonus full again on the next check.
        gm->ResetTimeBigBonus();
        gm->countWatchAds = watched;
    }
    if (btnBigBonus) btnBigBonus->interactable = false;
    if (animBigBonus) animBigBonus->Play("IdleBigBonus");
    // Runs after countWatchAds is raised, because this very video may complete the ad mission.
    StartCheckMission();
    // Follows PayReward, since the counter takes its end value from the stored total.
    CountUp(2000);
    StartEffCoin(2);
}

}  // namespace game
