#include "engine/platform/Device.h"

#include "engine/platform/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

extern char** environ;

namespace ht {
namespace {

constexpr std::array<std::string_view, kSystemLanguageCount> kLanguageNames = {"Afrikaans",
                                                                               "Arabic",
                                                                               "Basque",
                                                                               "Belarusian",
                                                                               "Bulgarian",
                                                                               "Catalan",
                                                                               "Chinese",
                                                                               "Czech",
                                                                               "Danish",
                                                                               "Dutch",
                                                                               "English",
                                                                               "Estonian",
                                                                               "Faroese",
                                                                               "Finnish",
                                                                               "French",
                                                                               "German",
                                                                               "Greek",
                                                                               "Hebrew",
                                                                               "Hungarian",
                                                                               "Icelandic",
                                                                               "Indonesian",
                                                                               "Italian",
                                                                               "Japanese",
                                                                               "Korean",
                                                                               "Latvian",
                                                                               "Lithuanian",
                                                                               "Norwegian",
                                                                               "Polish",
                                                                               "Portuguese",
                                                                               "Romanian",
                                                                               "Russian",
                                                                               "SerboCroatian",
                                                                               "Slovak",
                                                                               "Slovenian",
                                                                               "Spanish",
                                                                               "Swedish",
                                                                               "Thai",
                                                                               "Turkish",
                                                                               "Ukrainian",
                                                                               "Vietnamese",
                                                                               "ChineseSimplified",
                                                                               "ChineseTraditional",
                                                                               "Unknown"};

std::string Squash(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage lang) {
    int i = static_cast<int>(lang);
    if (i < 0 || i >= kSystemLanguageCount) return "Unknown";
    return kLanguageNames[static_cast<std::size_t>(i)];
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && p == text.data() + text.size()) {
        if (n >= 0 && n < kSystemLanguageCount) return static_cast<SystemLanguage>(n);
        return std::nullopt;
    }
    std::string key = Squash(text);
    for (int i = 0; i < kSystemLanguageCount; ++i)
        if (Squash(kLanguageNames[static_cast<std::size_t>(i)]) == key) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    struct Entry {
        std::string_view code;
        SystemLanguage lang;
    };
    static constexpr Entry kCodes[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
        {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese}};
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return SystemLanguage::Unknown;
    std::string lower;
    for (char c : locale)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.starts_with("zh")) {
        if (lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos ||
            lower.find("hant") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    std::string_view code = std::string_view(lower).substr(0, lower.find_first_of("_.@-"));
    for (auto& e : kCodes)
        if (e.code == code) return e.lang;
    return SystemLanguage::Unknown;
}

bool Device::OpenURL(std::string_view address) {
    std::string url(address);
    bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!allowed || url.find_first_of("\n\r") != std::string::npos) {
        Log::Warn("Refusing to open '{}': only web and store addresses are opened", url);
        return false;
    }
    lastOpenedUrl = url;
    if (opener) return opener(url);
    // The desktop's own opener, given the address as one argument: no shell ever sees it.
    pid_t pid = 0;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), url.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warn("Could not open '{}': no desktop opener (xdg-open) found", url);
        return false;
    }
    Log::Info("Opened '{}'", url);
    // Reap it without waiting for the browser.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

Device Device::FromSystem() {
    Device d;
    const char* loc = std::getenv("LC_ALL");
    if (!loc || !*loc) loc = std::getenv("LC_MESSAGES");
    if (!loc || !*loc) loc = std::getenv("LANG");
    d.systemLanguage = LanguageFromLocale(loc ? loc : "");
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        d.systemMemorySizeMB = static_cast<int>((static_cast<long long>(pages) * pageSize) >> 20);
    return d;
}

}  // namespace ht
