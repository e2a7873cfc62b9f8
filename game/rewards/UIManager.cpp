#include "game/rewards/UIManager.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/hud/Popups.h"
#include "game/hud/ResultScreens.h"
#include "game/menu/MainMenuManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

UIManager* UIManager::instance = nullptr;

void UIManager::Describe(ht::TypeBuilder<UIManager>& t) {
    t.Field("TotalCoins", &UIManager::TotalCoins)
        .Field("levelCarNoticeUnlock", &UIManager::levelCarNoticeUnlock)
        .Op("UpdatePoints", &UIManager::UpdatePoints)
        .Op("ChangeMode", &UIManager::ChangeMode)
        .Op("PlayDerByModeOnline", &UIManager::PlayDerByModeOnline)
        .Op("ClosePopInternet", &UIManager::ClosePopInternet)
        .Op("ShowPopSetting", &UIManager::ShowPopSetting)
        .Op("ShowPopRateUs", &UIManager::ShowPopRateUs)
        .Op("HintPopRate", &UIManager::HintPopRate)
        .Op("ShowPopNotiUnlockCar", &UIManager::ShowPopNotiUnlockCar)
        .Op("HintPopNotiUnlockCar", &UIManager::HintPopNotiUnlockCar)
        .Op("ShowHandUnlockCar", &UIManager::ShowHandUnlockCar)
        .Op("StartEffect200Coin", &UIManager::StartEffect200Coin);
}

void UIManager::Awake() {
    if (!instance) instance = this;
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::Start() {
    if (GameManager::instance) GameManager::instance->stateScene = StateScene::Menu;
    UpdatePoints();
}

void UIManager::UpdatePoints() {
    if (TotalCoins) TotalCoins->text = std::to_string(world().prefs().GetInt(Keys::TotalPoint, 0));
}

void UIManager::ChangeMode(int mode) {
    auto* gm = GameManager::instance;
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
    if (menu && menu->LoadingPanel) menu->LoadingPanel->SetActive(true);
    if (ads::GetInternet(world())) {
        if (!world().LoadSceneAsync("DerbyModeOnline") && menu && menu->LoadingPanel)
            menu->LoadingPanel->SetActive(false);  // the scene is not in this build: stay in the menu
    } else if (popInternet) {
        popInternet->SetActive(true);
    }
}

void UIManager::ClosePopInternet() {
    if (popInternet) popInternet->SetActive(false);
    if (auto* menu = MainMenuManager::instance; menu && menu->LoadingPanel)
        menu->LoadingPanel->SetActive(false);
}

namespace {
void Open(ht::GameObject* popup) {
    if (!popup) return;
    popup->SetActive(true);
    if (auto* anim = popup->GetComponent<AnimationPopup>()) anim->Reset();
}
void Close(ht::GameObject* popup) {
    if (!popup) return;
    if (auto* anim = popup->GetComponent<AnimationPopup>())
        anim->Hide();
    else
        popup->SetActive(false);
}
}  // namespace

void UIManager::ShowPopSetting() {
    Open(popSetting);
}

void UIManager::ShowPopRateUs(int epRate) {
    if (textEpRate) textEpRate->SetActive(epRate != 0);
    if (textRate) textRate->SetActive(epRate == 0);
    Open(popRate);
    if (Rate) Rate->SetActive(true);
    if (Rate_success) Rate_success->SetActive(false);
}

void UIManager::HintPopRate() {
    Close(popRate);
}

void UIManager::ShowPopNotiUnlockCar(int levelCar) {
    Open(popNotiUnlockCar);
    levelCarNoticeUnlock = levelCar;
}

void UIManager::HintPopNotiUnlockCar() {
    Close(popNotiUnlockCar);
    if (auto* menu = MainMenuManager::instance) {
        menu->EnableCameraScript();
        ShowHandUnlockCar(4);
        menu->NextCarUnlockLV89(levelCarNoticeUnlock);
    }
}

void UIManager::ShowHandUnlockCar(float time) {
    if (!handUnlockCar) return;
    handUnlockCar->SetActive(true);
    CancelInvoke("HideHand");
    After(
        time, [this] { handUnlockCar->SetActive(false); }, ht::TimeKind::Game, "HideHand");
}

void UIManager::CountUp(int amount) {
    if (!TotalCoins) return;
    int total = world().prefs().GetInt(Keys::TotalPoint, 0);
    if (auto* up = TotalCoins->gameObject().GetComponent<EffectUpScore>())
        up->StartEffect(total, total - amount);
    else
        UpdatePoints();
}

void UIManager::StartEffect200Coin(int) {
    CountUp(200);
}

void UIManager::StartEffectDailyMission(ht::Vec3, int point) {
    CountUp(point);
}

}  // namespace game
