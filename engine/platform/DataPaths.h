#pragma once
// Where the player's folders are, following the XDG base-directory and user-dirs conventions:
//   profile   --profile flag, else $HIGHTRACK_DATA_DIR, else $XDG_DATA_HOME/hightrack, else
//   ~/.local/share/hightrack config    $XDG_CONFIG_HOME/hightrack, else ~/.config/hightrack pictures
//   $XDG_PICTURES_DIR, else XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures
// An empty variable counts as unset, and a relative XDG value is ignored (the XDG rules say so). Nothing
// here creates a folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

// The parts of the process environment that the paths depend on, so tests can supply their own.
struct UserEnvironment {
    // Like getenv: nullopt for an unset variable.
    std::function<std::optional<std::string>(std::string_view name)> getenv;
    // The home directory from the user database, used when HOME is unset or empty.
    std::function<std::optional<std::filesystem::path>()> accountHome;

    // The real environment and the password database.
    static UserEnvironment Process();
};

// HOME, else the account's home directory, else the current directory (with a warning).
std::filesystem::path HomeDir(const UserEnvironment& env);

std::filesystem::path ProfileDir(const std::optional<std::filesystem::path>& flag,
                                 const UserEnvironment& env);
std::filesystem::path ConfigDir(const UserEnvironment& env);
std::filesystem::path PicturesDir(const UserEnvironment& env);

std::filesystem::path ProfileDir(const std::optional<std::filesystem::path>& flag = std::nullopt);
std::filesystem::path ConfigDir();
std::filesystem::path PicturesDir();

}  // namespace ht
