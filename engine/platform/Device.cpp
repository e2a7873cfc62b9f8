/*
 * Describes the computer the game runs on and opens web or store addresses through the desktop.
 * FromSystem fills a Device with the language taken from the locale variables and the size of
 * physical memory. OpenURL puts an address through its checks, records it, and then hands it
 * either to the opener callback or to xdg-open. Helper programs are started with posix_spawnp and
 * an argument array, and each started child is waited for so that it leaves no zombie process.
 */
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
#include <optional>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this. It is passed to the spawned programs so that
// they inherit the game's environment, including the desktop session's variables.
extern char** environ;

namespace ht {
namespace {

// Indexed by the numeric value of SystemLanguage, so the order must follow the enum. Too many
// names fail to compile, but too few would silently leave empty entries at the end.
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

// Reduces a name to lower-case letters and digits so that spelling variants compare equal:
// "Serbo-Croatian" and "serbo croatian" both become "serbocroatian". The casts to unsigned char
// are needed because the character functions are undefined for negative values, which bytes
// outside ASCII can have.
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
    // A value cast from an arbitrary integer may lie outside the table, so it is checked before it
    // is used as an index.
    if (i < 0 || i >= kSystemLanguageCount) return "Unknown";
    return kLanguageNames[static_cast<std::size_t>(i)];
}

// Accepts either the enum's number or its name, so "10" and "english" give the same language. Text
// that matches nothing yields nullopt, which differs from the valid answer SystemLanguage::Unknown
// that "Unknown" or its number gives.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The text counts as a number only if every character was used. A number out of range is
    // rejected here without trying the names; mixed text such as "10x" goes on to the name search
    // and finds nothing.
    if (ec == std::errc() && p == text.data() + text.size()) {
        if (n >= 0 && n < kSystemLanguageCount) return static_cast<SystemLanguage>(n);
        return std::nullopt;
    }
    std::string key = Squash(text);
    for (int i = 0; i < kSystemLanguageCount; ++i)
        if (Squash(kLanguageNames[static_cast<std::size_t>(i)]) == key) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

// Maps a locale name such as "nb_NO.UTF-8" to a language by its leading code. Several codes may
// share one language, as nb, nn and no do for Norwegian, and a code not in the table gives
// Unknown.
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
    // These are the untranslated default locales, including forms such as "C.UTF-8", and they name
    // no language.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return SystemLanguage::Unknown;
    std::string lower;
    for (char c : locale)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Chinese is settled before the table because the script depends on the rest of the name:
    // "zh_TW.UTF-8" and "zh-Hant" are Traditional, while a bare "zh" falls through to Simplified.
    // The search is done on the lower-cased copy, so the markers must be lower case too.
    if (lower.starts_with("zh")) {
        if (lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos ||
            lower.find("hant") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // Cuts at the first separator, so "pt_BR.UTF-8" and "pt-BR" both leave "pt". Without a
    // separator the position is npos and the whole name is kept. The comparison is exact, so "fil"
    // does not pass for "fi".
    std::string_view code = std::string_view(lower).substr(0, lower.find_first_of("_.@-"));
    for (auto& e : kCodes)
        if (e.code == code) return e.lang;
    return SystemLanguage::Unknown;
}

namespace {

// Runs a program with the given arguments (no shell) and returns what it printed, or nothing when it could
// not be started.
std::optional<std::string> RunAndRead(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe, and the read end, which
    // only the parent uses, is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The argument array must end with a null pointer, and its entries point into args, which
    // therefore has to stay unchanged until the spawn call returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading. While it stayed open, read would
    // never report end of file and the loop below would hang.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[256];
        ssize_t n = 0;
        // Output is drained before waiting, since a child that fills the pipe blocks until someone
        // reads and would never exit.
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        // The exit status is collected but not examined, so a program that starts and then fails
        // still returns whatever it printed, possibly an empty string.
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    if (rc != 0) return std::nullopt;
    return out;
}

// Whether the desktop has a handler for the address's scheme. Web addresses always have the browser.
bool DesktopHandles(const std::string& url) {
    // Only market addresses need the query. It blocks until xdg-mime exits, so other addresses
    // skip that cost.
    if (!url.starts_with("market://")) return true;
    auto handler = RunAndRead({"xdg-mime", "query", "default", "x-scheme-handler/market"});
    // Blank output means that no handler is registered. If xdg-mime itself cannot be started, the
    // result is nullopt and also counts as no handler.
    return handler && handler->find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace

// Returns false when the address is refused or cannot be handed over. With xdg-open, true means
// only that the program was started, not that a page was shown.
bool Device::OpenURL(std::string_view address) {
    std::string url(address);
    bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!allowed || url.find_first_of("\n\r") != std::string::npos) {
        Log::Warn("Refusing to open '{}': only web and store addresses are opened", url);
        return false;
    }
    // An empty list switches this check off. Otherwise the whole address must equal an entry, so
    // an added query string or trailing slash is enough to be refused.
    if (!heldAddresses.empty() &&
        std::find(heldAddresses.begin(), heldAddresses.end(), url) == heldAddresses.end()) {
        Log::Warn("Refusing to open '{}': it is not one of the game's own addresses", url);
        return false;
    }
    // Recorded after the checks but before any attempt to open, so the history holds addresses
    // that passed them even if opening then fails. Refused addresses leave it unchanged.
    lastOpenedUrl = url;
    openedUrls.push_back(url);
    // When a callback is set it replaces the desktop entirely: its result is returned and no
    // process is started.
    if (opener) return opener(url);
    if (!DesktopHandles(url)) {
        Log::Warn("Could not open '{}': nothing on this computer opens store addresses", url);
        return false;
    }
    // The desktop's own opener, given the address as one argument: no shell ever sees it.
    pid_t pid = 0;
    // posix_spawnp takes arguments as non-const char pointers, so the program name needs a
    // writable string and not a literal.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), url.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warn("Could not open '{}': no desktop opener (xdg-open) found", url);
        return false;
    }
    Log::Info("Opened '{}'", url);
    // Reaped off the main loop: the opener may wait for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

Device Device::FromSystem() {
    Device d;
    // This is the usual locale precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
    // variable that is set but empty counts as unset and passes the choice on; if none has a
    // value, the language is Unknown.
    const char* loc = std::getenv("LC_ALL");
    if (!loc || !*loc) loc = std::getenv("LC_MESSAGES");
    if (!loc || !*loc) loc = std::getenv("LANG");
    d.systemLanguage = LanguageFromLocale(loc ? loc : "");
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot supply, and the field then keeps its default.
    // Widening before the multiplication avoids overflow where long has 32 bits, and the shift by
    // 20 turns bytes into units of 1048576: 4194304 pages of 4096 bytes give 16384.
    if (pages > 0 && pageSize > 0)
        d.systemMemorySizeMB = static_cast<int>((static_cast<long long>(pages) * pageSize) >> 20);
    return d;
}

}  // namespace ht
