/*
 * Keeps one game-wide object alive across scene loads and fills it from the stored profile. Awake
 * settles which copy stays, and Start then loads the counters, rolls the mission day over, starts
 * the bonus countdown and reads the opponents' names. The mission counters live both in fields and
 * in the prefs, so each change writes the two together. Flags and names are looked up on request
 * from what Start prepared.
 */
#include "game/core/GameManager.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace game {

GameManager* GameManager::instance = nullptr;

void GameManager::Describe(ht::TypeBuilder<GameManager>& t) {
    t.Field("countWatchAds", &GameManager::countWatchAds)
        .Field("countWinGame", &GameManager::countWinGame)
        .Field("maxTimeBigBonus", &GameManager::maxTimeBigBonus)
        .Field("currentTimeBigBonus", &GameManager::currentTimeBigBonus)
        .Field("checkUnlockCar", &GameManager::checkUnlockCar)
        .Field("levelCarNoticeUnlock", &GameManager::levelCarNoticeUnlock)
        .Enum("currentMode", &GameManager::currentMode,
              {{"Derby", 0}, {"Stunts", 1}, {"Racing", 2}, {"Free", 3}, {"DerbyOnline", 4}})
        .Enum("stateScene", &GameManager::stateScene, {{"Menu", 0}, {"GamePlay", 1}})
        .Field("YourCountry", &GameManager::YourCountry)
        .Field("listNameAICar", &GameManager::listNameAICar)
        .Op("ResetTimeDailyMission", &GameManager::ResetTimeDailyMission)
        .Op("ResetTimeBigBonus", &GameManager::ResetTimeBigBonus)
        .Op("IncreaseCountWatchAds", &GameManager::IncreaseCountWatchAds)
        .Op("IncreaseCountWinGame", &GameManager::IncreaseCountWinGame)
        .Op("GetRandomName", &GameManager::GetRandomName);
}

void GameManager::Awake() {
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, and must not clear the pointer to
    // the copy that stays.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    // A rejected duplicate must neither touch the profile nor start a second countdown.
    if (instance != this) return;
    auto& prefs = world().prefs();
    countWatchAds = prefs.GetInt(Keys::CountWatchAds, 0);
    countWinGame = prefs.GetInt(Keys::CountWinGame, 0);
    CheckMissionDay();
    StartBigBonusCountdown();
    // Zero means not drawn yet, so the value is drawn once and kept for later runs. The upper
    // bound of Range is exclusive, as the index draws below rely on, so the result is 1 or 2.
    if (prefs.GetInt(Keys::RandomStartGame, 0) == 0)
        prefs.SetInt(Keys::RandomStartGame, world().random().Range(1, 3));
    YourCountry = ToCountryCode(static_cast<int>(world().device().systemLanguage));
    listNameAICar.clear();
    if (auto text = world().resources().LoadText("NameCar")) {
        // Split at every comma, keeping empty pieces and blanks exactly as written.
        std::size_t start = 0;
        while (true) {
            auto comma = text->find(',', start);
            // At the last piece `comma` is npos, and the huge count makes substr take the rest of
            // the text. "Ann,,Bob" gives "Ann", "" and "Bob"; an empty text gives one empty name.
            listNameAICar.push_back(text->substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else {
        ht::Log::Warn("Text asset 'NameCar' is missing: opponents will have no names");
    }
}

void GameManager::CheckMissionDay() {
    auto& prefs = world().prefs();
    ht::DateTime now = world().clock().NowUtc();
    int storedYear = prefs.GetInt(Keys::Year, 0);
    int storedDay = prefs.GetInt(Keys::Day, 0);
    // The year is compared before the day because the day of the year starts again in January:
    // stored day 364 of one year against day 2 of the next must still reset. A profile with no
    // stored date reads as year 0 and resets too.
    if (storedYear < now.year) {
        ResetTimeDailyMission();
        prefs.SetInt(Keys::Day, now.dayOfYear);
        prefs.SetInt(Keys::Year, now.year);
    } else if (storedYear == now.year && storedDay < now.dayOfYear) {
        ResetTimeDailyMission();
        prefs.SetInt(Keys::Day, now.dayOfYear);
    }
    // A stored date later than today (the clock was turned back) resets nothing.
}

void GameManager::ResetTimeDailyMission() {
    auto& prefs = world().prefs();
    countWatchAds = 0;
    countWinGame = 0;
    prefs.SetInt(Keys::CountWatchAds, 0);
    prefs.SetInt(Keys::CountWinGame, 0);
    // Clears the ten indexed entries, 0 to 9, along with the counters, so a new day starts with
    // none of them set.
    for (int n = 0; n <= 9; ++n)
        prefs.SetInt(Keys::Indexed(Keys::CollectMission, n), 0);
}

// Adds one per waited second and ends by itself at the maximum; from 0 to the default 120 that
// takes about two minutes.
ht::Coroutine GameManager::CountDownTimeBigBonus() {
    while (currentTimeBigBonus < maxTimeBigBonus) {
        co_await ht::WaitForSeconds(1);
        currentTimeBigBonus += 1;
    }
}

void GameManager::StartBigBonusCountdown() {
    // The earlier run has to stop first: two running at once would add 2 each second.
    if (bigBonusRun_) StopCoroutine(bigBonusRun_);
    bigBonusRun_ = StartCoroutine(CountDownTimeBigBonus());
}

void GameManager::ResetTimeBigBonus() {
    currentTimeBigBonus = 0;
    StartBigBonusCountdown();
}

void GameManager::IncreaseCountWatchAds() {
    countWatchAds += 1;
    world().prefs().SetInt(Keys::CountWatchAds, countWatchAds);
    // Called after both the field and the pref are updated, so a listener sees the new count in
    // either place.
    if (onMissionsChanged) onMissionsChanged();
}

void GameManager::IncreaseCountWinGame() {
    countWinGame += 1;
    world().prefs().SetInt(Keys::CountWinGame, countWinGame);
}

std::string GameManager::ToCountryCode(int language) {
    // Languages outside the table fall back to its last entry, 42, which is "us".
    if (language < 0 || language >= static_cast<int>(COUTRY_CODES.size()))
        return std::string(COUTRY_CODES[42]);
    return std::string(COUTRY_CODES[static_cast<std::size_t>(language)]);
}

std::shared_ptr<ht::Sprite> GameManager::FlagOrDefault(const std::string& code) {
    std::string path = "Flags/" + code + "_64";
    // Code "za" looks for "Flags/za_64". An empty code, a missing picture or a failed load all end
    // at the US flag.
    if (!code.empty() && world().resources().Exists(path)) {
        if (auto s = world().resources().LoadSprite(path)) return s;
    }
    return world().resources().LoadSprite("Flags/us_64");
}

std::shared_ptr<ht::Sprite> GameManager::GetYouSprite() {
    return FlagOrDefault(YourCountry);
}

std::shared_ptr<ht::Sprite> GameManager::GetRandomSprite() {
    // Draws a table entry rather than a distinct country, so repeated codes carry more weight:
    // "us" fills four of the 43 entries.
    int lang = world().random().Range(0, static_cast<int>(COUTRY_CODES.size()));
    return FlagOrDefault(ToCountryCode(lang));
}

std::string GameManager::GetRandomName() {
    if (listNameAICar.empty()) return {};
    return listNameAICar[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(listNameAICar.size())))];
}

}  // namespace game
