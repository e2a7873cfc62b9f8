#pragma once
// Where the game's content (level files, pictures, sounds, music) is. In order:
//   the --content flag, else $HIGHTRACK_CONTENT_DIR, else the installed folder relative to the binary's
//   (<prefix>/bin/hightrack finds <prefix>/share/hightrack/content), else the
//   source tree's content folder (a build that was not installed), else ./content.
// A folder given by the flag or the variable is used as given (a wrong one is reported when its levels
// are read); the two guesses count only when they hold the game's levels.

#include <filesystem>
#include <optional>

namespace game {

struct ContentSearch {
    std::optional<std::filesystem::path> flag;
    std::optional<std::filesystem::path> environment;  // an empty variable counts as unset
    std::filesystem::path executable;                  // the running binary
    std::filesystem::path sourceTree;                  // the content folder the build came from
};

std::filesystem::path FindContentDir(const ContentSearch& search);

// The folder for this process: set once at start-up from the command line; found from the process's own
// environment and binary when never set.
void UseContentDir(const std::filesystem::path& dir);
std::filesystem::path ContentDir();

// The running binary, from /proc/self/exe (empty when unreadable).
std::filesystem::path ExecutablePath();

}  // namespace game
