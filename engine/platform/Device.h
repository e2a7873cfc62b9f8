#pragma once
// Facts about the device the game runs on, and the few things the game asks of it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

// System language values; the numbering is stable (stored in tables keyed by it).
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};
constexpr int kSystemLanguageCount = 43;

std::string_view SystemLanguageName(SystemLanguage lang);
// Accepts the names above ("SerboCroatian", also "Serbo-Croatian") case-insensitively, or a number 0..42.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);
// From a POSIX locale such as "fr_FR.UTF-8" (LANG / LC_ALL / LC_MESSAGES).
SystemLanguage LanguageFromLocale(std::string_view locale);

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Device {
  public:
    SystemLanguage systemLanguage = SystemLanguage::English;
    int systemMemorySizeMB = 8192;
    int qualityLevel = 2;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool storeAppInstalled = true;
    std::string packageName = "games.hightrack";

    // The window's size in pixels, kept current by the front end (the UI's reference size without one).
    int screenWidth = 1280, screenHeight = 720;

    bool activityIndicatorShown = false;
    bool quitRequested = false;

    // Opens a web or store address with the desktop's URL handler, given the address as one argument (never
    // through a shell). Returns false, with a line in the log, when the address is not an http(s) or market
    // address, is not one of `heldAddresses` (when that list is set), or nothing on this computer opens it.
    bool OpenURL(std::string_view address);
    // The only addresses the game may open; empty: any web or store address.
    std::vector<std::string> heldAddresses;
    // Tests and the scripted runner replace the opener to record addresses instead.
    std::function<bool(const std::string&)> opener;
    // Every address the game asked to open and was allowed to, in order (the last one also on its own).
    std::vector<std::string> openedUrls;
    std::string lastOpenedUrl;

    void Quit() { quitRequested = true; }

    // Device facts of the machine the game runs on (language from the locale, memory from the system).
    static Device FromSystem();
};

}  // namespace ht
