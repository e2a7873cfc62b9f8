/*
 * Keeps one level button in step with the profile and acts on its press. CallStart numbers the
 * button and SetUp derives its state by comparing that number with the mode's highest open level.
 * ClickLevel then branches on the state: a reward video for the next level, or the checks and
 * scene start for an open one. When the video pays out, Success stores the new highest level and
 * refreshes this button, the one after it and the mode locks.
 */
#include "game/menu/LevelButton.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/core/Keys.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/ModesLocksHandler.h"
#include "game/rewards/UIManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {

// The numbers given to the enum names match the enum values, which Success also passes to the menu
// as plain ints.
void LevelButton::Describe(ht::TypeBuilder<LevelButton>& t) {
    t.Enum("modeLevel", &LevelButton::modeLevel, {{"StuntMode", 0}, {"RaceMode", 1}, {"DerbyMode", 2}})
        .Enum("stateLevel", &LevelButton::stateLevel, {{"Lock", 0}, {"Unlock", 1}, {"WatchAds", 2}})
        .Field("level", &LevelButton::level)
        .Field("txtLevel", &LevelButton::txtLevel)
        .Field("imgLock", &LevelButton::imgLock)
        .Field("imgWatchAds", &LevelButton::imgWatchAds)
        .Op("CallStart", &LevelButton::CallStart)
        .Op("SetUp", &LevelButton::SetUp)
        .Op("ClickLevel", &LevelButton::ClickLevel)
        .Op("ShowAdsUnlock", &LevelButton::ShowAdsUnlock)
        .Op("Success", &LevelButton::Success);
}

// Stunt breaks out to the final return, which also catches a value outside the enum.
const char* LevelButton::HighLevelKey(ModeLevel mode) {
    switch (mode) {
        case ModeLevel::RaceMode:
            return Keys::HighLevelRace;
        case ModeLevel::DerbyMode:
            return Keys::HighLevelDerby;
        case ModeLevel::StuntMode:
            break;
    }
    return Keys::HighLevelStunt;
}

// The default of 1 means a fresh profile has level 1 open in each mode and level 2 on offer for a
// video.
int LevelButton::HighLevel(ht::World& w, ModeLevel mode) {
    return w.prefs().GetInt(HighLevelKey(mode), 1);
}

// The number must be set before SetUp, which compares it with the stored level.
void LevelButton::CallStart(int number) {
    m_Image = gameObject().GetComponent<ht::Image>();
    level = number;
    if (txtLevel) txtLevel->text = std::to_string(number);
    SetUp();
}

// With 3 as the highest open level, buttons 1 to 3 are open, 4 offers a video and 5 onwards are
// locked. The number is hidden on the video button but stays visible on a locked one.
void LevelButton::SetUp() {
    int high = HighLevel(world(), modeLevel);
    if (level <= high) {
        stateLevel = StateLevel::Unlock;
    } else if (level == high + 1) {
        stateLevel = StateLevel::WatchAds;
    } else {
        stateLevel = StateLevel::Lock;
    }
    if (txtLevel) txtLevel->gameObject().SetActive(stateLevel != StateLevel::WatchAds);
    if (imgLock) imgLock->SetActive(stateLevel == StateLevel::Lock);
    if (imgWatchAds) imgWatchAds->SetActive(stateLevel == StateLevel::WatchAds);
}

// Applies to level 4 alone, and needs both stored values to agree. It reads the profile without
// changing it.
bool LevelButton::RateRequestDue() const {
    auto& p = world().prefs();
    return level == 4 && p.GetInt(Keys::KeyEpRateStar, 0) == 0 && p.GetInt(Keys::RandomStartGame, 0) == 1;
}

void LevelButton::ClickLevel() {
    if (stateLevel == StateLevel::WatchAds) {
        ShowAdsUnlock();
        return;
    }
    if (stateLevel != StateLevel::Unlock) return;
    auto& p = world().prefs();
    // Stored before the checks below, because the scene is started by name and gets no level
    // argument.
    p.SetInt(Keys::CurrentLevel, level);
    auto* menu = MainMenuManager::instance;
    auto* hub = UIManager::instance;
    if (!menu) {
        ht::Log::Error("A level button was pressed without a menu to start the level");
        return;
    }
    // Race and derby levels have the rating check but no car check.
    if (modeLevel != ModeLevel::StuntMode) {
        if (RateRequestDue()) {
            if (hub) hub->ShowPopRateUs(1);
            return;
        }
        // No callback is passed, so the scene start does not wait for a result from the ad.
        ads::ShowFullAds("end_game");
        if (modeLevel == ModeLevel::RaceMode)
            menu->LoadRacingScene();
        else
            menu->LoadDerbygScene();
        return;
    }
    // Both ends of the range count, so owns(3, 6) tests cars 3, 4, 5 and 6.
    auto owns = [&p](int from, int to) {
        for (int car = from; car <= to; ++car)
            if (p.GetInt(Keys::Car(car), 0) != 0) return true;
        return false;
    };
    // Level 9 is refused without a car from 3 to 6. Level 8 accepts car 2 as well and, lacking
    // one, shows the notice but still starts.
    if (level == 9 && !owns(3, 6)) {
        if (hub) hub->ShowPopNotiUnlockCar(3);
        return;
    }
    if (level == 8 && !owns(2, 6)) {
        if (hub) hub->ShowPopNotiUnlockCar(2);
        menu->LoadScene();
        return;
    }
    if (RateRequestDue()) {
        if (hub) hub->ShowPopRateUs(1);
        return;
    }
    ads::ShowFullAds("end_game");
    menu->LoadScene();
}

void LevelButton::ShowAdsUnlock() {
    // The callback holds this button, so the button has to outlive the video.
    ads::ShowReward([this] { Success(); });
}

void LevelButton::Success() {
    // The level is stored first because the refreshes read it back. If level 4 was just opened,
    // SetUp makes this button open and UnlockNextLevel turns button 5 into the video offer.
    world().prefs().SetInt(HighLevelKey(modeLevel), level);
    SetUp();
    if (auto* menu = MainMenuManager::instance) menu->UnlockNextLevel(static_cast<int>(modeLevel), level);
    if (auto* locks = ModesLocksHandler::instance) locks->checkModesLocks();
}

}  // namespace game
