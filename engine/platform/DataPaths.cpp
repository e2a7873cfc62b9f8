/*
 * Works out the profile, config and pictures folders from environment variables, the
 * user-dirs.dirs file and the user database. Each lookup tries its sources in order and returns
 * the first usable one, with HomeDir supplying the base for the defaults. The overloads without an
 * environment argument build one with UserEnvironment::Process on each call, so no result is
 * cached.
 */
#include "engine/platform/DataPaths.h"

#include "engine/platform/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace ht {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "hightrack";

std::optional<std::string> NonEmpty(const UserEnvironment& env, std::string_view name) {
    // Calling an empty std::function throws, so an environment with no getenv reads as one where
    // no variable is set.
    if (!env.getenv) return std::nullopt;
    auto value = env.getenv(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// An XDG variable counts only when it holds an absolute path.
std::optional<fs::path> XdgDir(const UserEnvironment& env, std::string_view name) {
    auto value = NonEmpty(env, name);
    if (!value) return std::nullopt;
    fs::path p(*value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path ConfigHome(const UserEnvironment& env) {
    if (auto dir = XdgDir(env, "XDG_CONFIG_HOME")) return *dir;
    return HomeDir(env) / ".config";
}

// Reads one entry of user-dirs.dirs. Lines look like XDG_PICTURES_DIR="$HOME/Pictures"; the value is
// either "$HOME/..." or an absolute path. Anything else is ignored.
std::optional<fs::path> UserDirsEntry(const fs::path& file, std::string_view name, const fs::path& home) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::optional<fs::path> found;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view s(line);
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        if (s.empty() || s.front() == '#') continue;
        // The name must be followed directly by =" to match, so a longer variable name that merely
        // starts the same is skipped below.
        if (!s.starts_with(name)) continue;
        s.remove_prefix(name.size());
        if (!s.starts_with("=\"")) continue;
        s.remove_prefix(2);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < s.size(); ++i) {
            // A backslash makes the next character literal, so \" adds a quote to the value
            // instead of ending it.
            if (s[i] == '\\' && i + 1 < s.size()) {
                value += s[++i];
            } else if (s[i] == '"') {
                closed = true;
                break;
            } else {
                value += s[i];
            }
        }
        if (!closed) continue;
        std::string_view v(value);
        if (v == "$HOME") {
            found = home;
        } else if (v.starts_with("$HOME/")) {
            v.remove_prefix(6);
            // Extra slashes must go, because joining an absolute path with / would discard home:
            // "$HOME//Pics" becomes Pics under home.
            while (v.starts_with('/'))
                v.remove_prefix(1);
            found = v.empty() ? home : home / fs::path(v);
        } else if (v.starts_with('/')) {
            found = fs::path(v);
        }
        // The last valid line wins, as with a shell sourcing the file.
    }
    return found;
}

}  // namespace

UserEnvironment UserEnvironment::Process() {
    UserEnvironment env;
    env.getenv = [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null character, so the name is copied into a string for
        // std::getenv.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
    env.accountHome = []() -> std::optional<fs::path> {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when the system gives no limit; 16384 bytes are used then.
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd pw{};
        passwd* result = nullptr;
        // getpwuid_r also returns 0 when the user has no entry and signals that through a null
        // result, so both are tested.
        if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result)
            return std::nullopt;
        if (!pw.pw_dir || pw.pw_dir[0] == '\0') return std::nullopt;
        // pw_dir points into buffer, which dies with this call, so the text is copied into a path.
        return fs::path(pw.pw_dir);
    };
    return env;
}

fs::path HomeDir(const UserEnvironment& env) {
    if (auto home = NonEmpty(env, "HOME")) return fs::path(*home);
    if (env.accountHome) {
        if (auto home = env.accountHome()) return *home;
    }
    // The error_code overload reports failure without throwing, for instance when the current
    // directory has been deleted.
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) cwd = ".";
    Log::Warn("no home directory (HOME is unset and the account has none); using {}", cwd.string());
    return cwd;
}

fs::path ProfileDir(const std::optional<fs::path>& flag, const UserEnvironment& env) {
    // The flag and HIGHTRACK_DATA_DIR name the profile folder itself: they may be relative, and
    // kAppFolder is not appended. XDG_DATA_HOME is a shared parent, so there it is.
    if (flag && !flag->empty()) return *flag;
    if (auto dir = NonEmpty(env, "HIGHTRACK_DATA_DIR")) return fs::path(*dir);
    if (auto dir = XdgDir(env, "XDG_DATA_HOME")) return *dir / kAppFolder;
    return HomeDir(env) / ".local" / "share" / kAppFolder;
}

fs::path ConfigDir(const UserEnvironment& env) {
    return ConfigHome(env) / kAppFolder;
}

fs::path PicturesDir(const UserEnvironment& env) {
    if (auto dir = XdgDir(env, "XDG_PICTURES_DIR")) return *dir;
    fs::path home = HomeDir(env);
    // An XDG_CONFIG_HOME override also moves the user-dirs.dirs that is read, while "$HOME" inside
    // that file expands to the home found above.
    if (auto dir = UserDirsEntry(ConfigHome(env) / "user-dirs.dirs", "XDG_PICTURES_DIR", home)) return *dir;
    return home / "Pictures";
}

fs::path ProfileDir(const std::optional<fs::path>& flag) {
    return ProfileDir(flag, UserEnvironment::Process());
}
fs::path ConfigDir() {
    return ConfigDir(UserEnvironment::Process());
}
fs::path PicturesDir() {
    return PicturesDir(UserEnvironment::Process());
}

}  // namespace ht
