// Where the game looks for its content: the flag, the variable, the installed folder beside the binary,
// the source tree, in that order; the guessed folders count only when they hold levels.

#include "game/Content.h"
#include "game/modes/derby/levels/DerbyLevelData.h"
#include "game/modes/race/levels/RaceLevelData.h"
#include "game/modes/stunt/levels/StuntLevelData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;

// Checks the choice of content folder and its effect on the modes. FindContentDir gets its
// candidates in a ContentSearch, so a temporary tree can stand for an installation and a source
// checkout. The flag and the variable are accepted although their folders are never created, while
// an empty variable counts as unset; with no match the result is the relative "content". The
// second test switches the folder with UseContentDir and reads each mode's level path.
TEST(ContentDir, FlagThenVariableThenInstalledThenSourceTree) {
    fs::path root = fs::temp_directory_path() / ("ht_content_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::path installed = root / "prefix" / "share" / "hightrack" / "content";
    fs::path tree = root / "src" / "content";
    fs::create_directories(installed / "levels" / "stunt");
    fs::create_directories(tree / "levels" / "stunt");
    // A binary here has no share folder beside it, which forces the search on to the source tree.
    fs::create_directories(root / "bare" / "bin");
    const fs::path binary = root / "prefix" / "bin" / "hightrack";
    struct Case {
        const char* what;
        ContentSearch search;
        fs::path expected;
    };
    const Case cases[] = {
        {"flag", {root / "mine", root / "env", binary, tree}, root / "mine"},
        {"variable", {std::nullopt, root / "env", binary, tree}, root / "env"},
        {"empty variable", {std::nullopt, fs::path(), binary, tree}, installed},
        {"installed", {std::nullopt, std::nullopt, binary, tree}, installed},
        {"not installed", {std::nullopt, std::nullopt, root / "bare" / "bin" / "hightrack", tree}, tree},
        {"nothing found",
         {std::nullopt, std::nullopt, root / "bare" / "bin" / "hightrack", root / "gone"},
         "content"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindContentDir(c.search), c.expected) << c.what;
    fs::remove_all(root);
}

TEST(ContentDir, EveryModeReadsItsLevelsFromTheChosenFolder) {
    // The chosen folder is shared by the whole process, so it is put back at the end for other
    // tests.
    const fs::path before = ContentDir();
    const fs::path moved = "/opt/elsewhere/content";
    UseContentDir(moved);
    EXPECT_EQ(StuntLevelFolder(), moved / "levels" / "stunt");
    EXPECT_EQ(RaceLevelFolder(), moved / "levels" / "race");
    EXPECT_EQ(DerbyLevelFolder(), moved / "levels" / "derby");
    UseContentDir(before);
}

}  // namespace
}  // namespace game
