#pragma once
// The profile's stored keys and the game-wide constants kept with them. Every call site names a key through
// this table; indexed keys append the decimal index to a stem ("car" + 5 = "car5").

#include <array>
#include <string>
#include <string_view>

namespace game {

struct Keys {
    static constexpr const char* TotalPoint = "TotalPoints";
    static constexpr const char* HighLevelStunt = "UnlockedLevels";
    static constexpr const char* HighLevelRace = "UnlockedRaceLevels";
    static constexpr const char* HighLevelDerby = "UnlockedDerbyLevels";
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr const char* SelectedVehicle = "SelectedVehicle";
    static constexpr const char* Controls = "Controls";
    static constexpr const char* SoundControl = "SoundControl";
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* FirstTimePolicy = "firsttimepolicy";
    static constexpr const char* PolicyShow = "policyshow";
    static constexpr const char* ModeLocks = "modelocks";
    static constexpr const char* CarStem = "car";  // "car1" ... "car17": owned cars
    static constexpr const char* CountAdsUnlockCar = "CountAdsUnlockCar";
    static constexpr const char* Skybox = "Skybox";
    static constexpr const char* Day = "LastDay";
    static constexpr const char* Year = "LastYear";
    static constexpr const char* CountWatchAds = "CountWatchAds";
    static constexpr const char* CountWinGame = "CountWinGame";
    static constexpr const char* CollectMission = "CollectMission";
    static constexpr const char* RandomStartGame = "RandomStartGame";
    static constexpr const char* KeyStar = "KeyStar";
    static constexpr const char* KeyEpRateStar = "KeyEpRateStar";
    static constexpr const char* Rated = "rated";
    static constexpr const char* TutShow = "tutoshow";
    static constexpr const char* CountLogin = "count_login";
    static constexpr const char* LastDayPlay = "last_day_play";
    static constexpr const char* Login7Claimed = "login_7_claimed";
    static constexpr const char* ModeSelection = "modeselection";
    static constexpr const char* RewardWatched = "RewardWacthed";
    static constexpr const char* LvlCompleteAdCallDB = "LvlCompleteAdCallDB";
    static constexpr const char* LvlFailedAdCallDB = "LvlFailedAdCallDB";
    static constexpr const char* PauseAdCallDB = "PauseAdCallDB";
    static constexpr const char* PauseAd = "pausead";
    static constexpr const char* RaceBestTime =
        "RaceBestTime";                              // + level: best race time, hundredths of a second
    static constexpr const char* Rumble = "Rumble";  // 0: no gamepad rumble on derby hits (missing: on)

    // "car" + index, e.g. Car(5) = "car5".
    static std::string Car(int index) { return Indexed(CarStem, index); }
    static std::string Indexed(std::string_view stem, int index) {
        return std::string(stem) + std::to_string(index);
    }

    // Lives at the start of every stunt or racing level run.
    static constexpr int MaxLives = 5;
    // Remaining online-derby time at or below which the time warning sounds; also the warning box's shrink
    // time.
    static constexpr float TimeWarning = 170.0f;
};

// System language value (0..42) to the two-letter code of its flag picture.
inline constexpr std::array<std::string_view, 43> COUTRY_CODES = {
    "za", "sa", "us", "by", "bj", "es", "cn", "hk", "dk", "be", "us", "ee", "fu", "fi", "fr",
    "de", "us", "il", "hu", "is", "id", "it", "jp", "kr", "lv", "lt", "no", "pl", "pt", "ro",
    "ru", "sp", "sk", "si", "es", "se", "th", "tr", "ua", "vn", "cn", "cn", "us"};

}  // namespace game
