/*
 * Settles the process's content folder and remembers it. ContentDir fills in a search from the
 * environment and the binary's path on first use, and FindContentDir decides from that search and
 * the disk alone. UseContentDir replaces the remembered folder, but paths handed out earlier do
 * not change.
 */
#include "game/Content.h"

#include <cstdlib>
#include <system_error>

namespace game {
namespace {

std::optional<std::filesystem::path> chosen;

#ifdef HT_INSTALLED_CONTENT
constexpr const char* kInstalledContent = HT_INSTALLED_CONTENT;
#else
constexpr const char* kInstalledContent = "../share/hightrack/content";
#endif

// An empty path is refused because "levels/stunt" would then be looked up in the working
// directory. Errors count as no.
bool HoldsLevels(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir / "levels" / "stunt", ec);
}

std::filesystem::path SourceTreeContent() {
#ifdef HT_CONTENT_DIR
    return HT_CONTENT_DIR;
#else
    return {};
#endif
}

}  // namespace

std::filesystem::path FindContentDir(const ContentSearch& s) {
    if (s.flag && !s.flag->empty()) return *s.flag;
    if (s.environment && !s.environment->empty()) return *s.environment;
    if (!s.executable.empty()) {
        // An absolute installed path replaces the binary's folder when joined.
        auto installed = (s.executable.parent_path() / kInstalledContent).lexically_normal();
        if (HoldsLevels(installed)) return installed;
    }
    if (HoldsLevels(s.sourceTree)) return s.sourceTree;
    return "content";
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

void UseContentDir(const std::filesystem::path& dir) {
    chosen = dir;
}

std::filesystem::path ContentDir() {
    if (!chosen) {
        ContentSearch s;
        if (const char* env = std::getenv("HIGHTRACK_CONTENT_DIR")) s.environment = env;
        s.executable = ExecutablePath();
        s.sourceTree = SourceTreeContent();
        chosen = FindContentDir(s);
    }
    return *chosen;
}

}  // namespace game
