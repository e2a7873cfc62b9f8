/*
 * Keeps the run's lives and coin count, shows them, and opens and closes the popups over the game.
 * A lost life, a refill or a failed level is shown here first and then passed to the LivesListener
 * registered for the current mode, which is looked up only in stunts and racing. Coins join the
 * count at once, while the flight and the running number are display that follows. The popup
 * behind ShowPopupLiveButton stops the game's time, and closing it sets the time scale back to 1.
 */
#include "game/hud/UIGamePlay.h"

#include "engine/core/World.h"
#include "game/Scenes.h"
#include "game/core/Keys.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {

// Indexed by the number of the Mode, so a mode registered here must be below 5. The slots hold
// plain pointers: a controller has to unregister before it is destroyed.
std::array<LivesListener*, 5> gListeners{};

void SetActive(ht::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void ResetPopup(ht::GameObject* popup) {
    if (!popup) return;
    if (auto* anim = popup->GetComponent<AnimationPopup>()) anim->Reset();
}

}  // namespace

UIGamePlay* UIGamePlay::instance = nullptr;

void UIGamePlay::RegisterLivesListener(Mode mode, LivesListener* listener) {
    gListeners[static_cast<std::size_t>(mode)] = listener;
}

void UIGamePlay::UnregisterLivesListener(LivesListener* listener) {
    // Matched by pointer, so a controller whose slot was already taken over by a new one does not
    // clear its successor.
    for (auto& l : gListeners)
        if (l == listener) l = nullptr;
}

void UIGamePlay::Describe(ht::TypeBuilder<UIGamePlay>& t) {
    t.Field("currentLives", &UIGamePlay::currentLives)
        .Field("pointsGamePlay", &UIGamePlay::pointsGamePlay)
        .Field("pointPlus", &UIGamePlay::pointPlus)
        .Field("levelCarNoticeUnlock", &UIGamePlay::levelCarNoticeUnlock)
        .Field("effcoin", &UIGamePlay::effcoin)
        .Field("popLives", &UIGamePlay::popLives)
        .Field("popLiveButton", &UIGamePlay::popLiveButton)
        .Field("popRate", &UIGamePlay::popRate)
        .Field("popNotiUnlockCar", &UIGamePlay::popNotiUnlockCar)
        .Property("CheckLife", [](const UIGamePlay& u) { return ht::Value(u.CheckLife()); })
        .Op("MinusLife", &UIGamePlay::MinusLife)
        .Op("SetTextLives", &UIGamePlay::SetTextLives)
        .Op("LifeLost", &UIGamePlay::LifeLost)
        .Op("ExtraLifeBTN", &UIGamePlay::ExtraLifeBTN)
        .Op("ExtraLifeSuccess", &UIGamePlay::ExtraLifeSuccess)
        .Op("LevelFail", &UIGamePlay::LevelFail)
        .Op("ShowPopupLiveButton", &UIGamePlay::ShowPopupLiveButton)
        .Op("HintPopupGetLive", &UIGamePlay::HintPopupGetLive)
        .Op("EarnCoinGameplay", &UIGamePlay::EarnCoinGameplay)
        .Op("EffectCoinReward", &UIGamePlay::EffectCoinReward)
        .Op("CallEffCrack", &UIGamePlay::CallEffCrack)
        .Op("ShowPopRateUs", &UIGamePlay::ShowPopRateUs)
        .Op("HintPopRate", &UIGamePlay::HintPopRate)
        .Op("Rate_Star", &UIGamePlay::Rate_Star)
        .Op("ShowPopNotiUnlockCar", &UIGamePlay::ShowPopNotiUnlockCar)
        .Op("HintPopNotiUnlockCar", &UIGamePlay::HintPopNotiUnlockCar)
        .Op("ShowAdsGamePlay", &UIGamePlay::ShowAdsGamePlay);
}

void UIGamePlay::Awake() {
    if (!instance) instance = this;
}

void UIGamePlay::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIGamePlay::Start() {
    if (GameManager::instance) GameManager::instance->stateScene = StateScene::GamePlay;
    if (textPointsGamePlay) textPointsGamePlay->text = "00";
    SetActive(effCrack, false);
    // The run starts from Keys::MaxLives, whatever currentLives was set to before.
    currentLives = Keys::MaxLives;
    Mode mode = GameManager::instance ? GameManager::instance->currentMode : Mode::Derby;
    if (mode == Mode::Stunts || mode == Mode::Racing) SetTextLives(currentLives);
}

// With no GameManager the mode counts as Derby, which gives null. Stunts and racing give null too
// while no controller is registered, so callers must test the result.
LivesListener* UIGamePlay::Listener() const {
    Mode mode = GameManager::instance ? GameManager::instance->currentMode : Mode::Derby;
    if (mode != Mode::Stunts && mode != Mode::Racing) return nullptr;
    return gListeners[static_cast<std::size_t>(mode)];
}

// Takes the life and redraws, nothing more: the popup is LifeLost's work, and CheckLife stays true
// while at least one life is left.
void UIGamePlay::MinusLife() {
    currentLives -= 1;
    SetTextLives(currentLives);
}

void UIGamePlay::SetTextLives(int number) {
    if (text_Lives) text_Lives->text = std::to_string(number);
}

void UIGamePlay::LifeLost() {
    SetActive(popLives, true);
    if (popLives) {
        if (auto* countdown = popLives->GetComponentInChildren<TimeFinished>()) countdown->CallStart();
    }
    if (auto* l = Listener()) l->LifeLost();
}

void UIGamePlay::ExtraLifeBTN() {
    // The lives are added in the callback, so the button press by itself changes nothing.
    ads::ShowReward([this] { ExtraLifeSuccess(); });
}

// Closes both lives popups, hence the time scale: popLiveButton is shown with it at 0. The 6 is
// added to what is left, 0 becoming 6 and 2 becoming 8, and the listener is told last, when the
// new count is in place.
void UIGamePlay::ExtraLifeSuccess() {
    world().SetTimeScale(1);
    currentLives += 6;
    SetTextLives(currentLives);
    SetActive(popLives, false);
    SetActive(popLiveButton, false);
    if (auto* l = Listener()) l->ExtraLifeSuccess();
}

void UIGamePlay::LevelFail() {
    SetActive(popLives, false);
    if (auto* l = Listener()) l->LevelFailLives();
}

void UIGamePlay::ShowPopupLiveButton() {
    world().SetTimeScale(0);
    SetActive(popLiveButton, true);
}

void UIGamePlay::HintPopupGetLive() {
    // Undoes the stop made by ShowPopupLiveButton; without it the game would stay frozen.
    world().SetTimeScale(1);
    SetActive(popLiveButton, false);
}

void UIGamePlay::EarnCoinGameplay() {
    // The count changes here, before the coin lands and the text shows it. From 100 with pointPlus
    // 50 it becomes 150, and the text then runs from 100 to 150.
    pointsGamePlay += pointPlus;
    if (!coinAnimUI || !posStartAnimCoin || !posMidAnimCoin || !posEndAnimCoin) {
        if (textPointsGamePlay) {
            if (auto* fx = textPointsGamePlay->gameObject().GetComponent<EffectUpScore>())
                fx->StartEffect(pointsGamePlay, pointsGamePlay - pointPlus);
        }
        return;
    }
    auto& tweens = world().tweens();
    ht::GameObject& coin = *coinAnimUI;
    auto local = [&coin](ht::GameObject* anchor) {
        ht::Vec2 p = ht::ui::LocalFromCanvas(coin, ht::ui::CanvasPoint(*anchor));
        return ht::Vec3(p, 0);
    };
    // There is one coin object, so a new pick-up takes it out of its flight and starts it again.
    tweens.Cancel(coin);
    coin.transform().localPosition = local(posStartAnimCoin);
    coin.SetActive(true);
    ht::Vec3 mid = local(posMidAnimCoin), end = local(posEndAnimCoin);
    tweens.MoveLocal(coin, mid, 0.5f).OnComplete([this, end] {
        world().tweens().MoveLocal(*coinAnimUI, end, 0.5f).OnComplete([this] {
            coinAnimUI->SetActive(false);
            if (!textPointsGamePlay) return;
            if (auto* fx = textPointsGamePlay->gameObject().GetComponent<EffectUpScore>())
                fx->StartEffect(pointsGamePlay, pointsGamePlay - pointPlus);
            else
                textPointsGamePlay->text = std::to_string(pointsGamePlay);
        });
    });
}

void UIGamePlay::EffectCoinReward(int number, int point) {
    // The stored total must already contain the reward: 500 with point 200 counts from 300 up to
    // 500. Nothing is saved here.
    int total = world().prefs().GetInt(Keys::TotalPoint, 0);
    if (TotalCoins) {
        if (auto* fx = TotalCoins->gameObject().GetComponent<EffectUpScore>()) {
            fx->StartEffect(total, total - point);
        } else {
            TotalCoins->text = std::to_string(total);
        }
    }
    StartCoroutine(StartEffCoinReward(number));
}

ht::Coroutine UIGamePlay::StartEffCoinReward(int number) {
    // A number with no start position plays no coins; EffectCoinReward has dealt with the text by
    // then.
    if (number < 0 || number >= static_cast<int>(posStartEffCoin.size()) || !TotalCoins) co_return;
    ht::GameObject* start = posStartEffCoin[static_cast<std::size_t>(number)];
    for (ht::GameObject* coin : effcoin) {
        if (!coin || !start) continue;
        ht::Vec2 from = ht::ui::CanvasPoint(*start);
        ht::Vec2 local = ht::ui::LocalFromCanvas(*coin, from);
        coin->transform().localPosition = ht::Vec3(local, 0);
        int x = world().random().Range(-150, 150);
        int y = world().random().Range(-100, 100);
        ht::Vec2 end = ht::ui::CanvasPoint(TotalCoins->gameObject());
        // Scatters each coin round the start, by up to about 150 across and 100 up or down, before
        // it flies to the total. SetUp takes canvas points and converts them itself, unlike
        // localPosition above.
        if (auto* fly = coin->GetComponent<EffectCoin>()) fly->SetUp(from + ht::Vec2(x, y), end);
        // Launches the coins 0.05 s apart, so ten of them leave over about half a second.
        co_await ht::WaitForSeconds(0.05);
    }
}

void UIGamePlay::CallEffCrack() {
    if (!effCrack) return;
    effCrack->SetActive(true);
    // Copied so that the timer hides the object that was shown, even if effCrack is set to another
    // one meanwhile.
    ht::GameObject* crack = effCrack;
    After(2.0, [crack] { crack->SetActive(false); });
}

void UIGamePlay::ShowPopRateUs(bool epRate) {
    SetActive(textEpRate, epRate);
    SetActive(textRate, !epRate);
    SetActive(popRate, true);
    // An earlier Hide may have left the content at scale 0 or still shrinking; Reset cancels that
    // and restores its size.
    ResetPopup(popRate);
    for (ht::Image* star : _Star)
        if (star) star->sprite = starOff;
    SetActive(Rate, true);
    SetActive(Rate_success, false);
}

void UIGamePlay::HintPopRate() {
    if (!popRate) return;
    if (auto* anim = popRate->GetComponent<AnimationPopup>()) {
        anim->Hide();
    } else {
        popRate->SetActive(false);
    }
}

void UIGamePlay::Rate_Star(int index) {
    world().prefs().SetInt(Keys::KeyStar, index);
    // index is a count of stars, not a position: 3 lights _Star[0] to _Star[2]. Only 5 goes on to
    // open the store page and set KeyEpRateStar.
    for (int i = 0; i < static_cast<int>(_Star.size()); ++i)
        if (_Star[static_cast<std::size_t>(i)])
            _Star[static_cast<std::size_t>(i)]->sprite = i < index ? starOn : starOff;
    if (index == 5) {
        world().device().OpenURL("market://details?id=" + world().device().packageName);
        world().prefs().SetInt(Keys::KeyEpRateStar, 1);
    }
    StartCoroutine(ShowRateSuccess());
}

ht::Coroutine UIGamePlay::ShowRateSuccess() {
    // The rating popup may be up while the game is paused: real time.
    co_await ht::WaitForSecondsRealtime(2);
    SetActive(Rate, false);
    SetActive(Rate_success, true);
}

void UIGamePlay::ShowPopNotiUnlockCar(int levelCar) {
    SetActive(popNotiUnlockCar, true);
    ResetPopup(popNotiUnlockCar);
    levelCarNoticeUnlock = levelCar;
}

void UIGamePlay::HintPopNotiUnlockCar() {
    if (GameManager::instance) {
        // Written before LoadScene, so GameManager holds the level wanted by the time the scene
        // changes.
        GameManager::instance->checkUnlockCar = true;
        GameManager::instance->levelCarNoticeUnlock = levelCarNoticeUnlock;
    }
    world().LoadScene(1);
}

void UIGamePlay::ShowAdsGamePlay() {
    ads::ShowFullAds("end_game");
}

}  // namespace game
