#pragma once
// Where a profile's ghosts are kept: one file per mode and level, "<profile folder>/ghosts/stunt_05.ghost",
// beside the profile and not inside it. A profile held in memory keeps its ghosts in memory, for as long
// as that profile lives in the process.

#include "game/ghosts/GhostFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ht {
class World;
}

namespace game {

class GhostShelf {
  public:
    // The shelf of the world's profile.
    static GhostShelf For(ht::World& world);
    static GhostShelf InFolder(std::filesystem::path folder);
    static GhostShelf InMemory();

    // The kept ghost of a level, if there is a sound one. A file that cannot be used (damaged, cut short,
    // of another version, holding another level's run) is named in the log and moved aside to
    // "<name>.bad" (never deleted), and there is no ghost.
    std::optional<GhostRecord> Load(int mode, int level);
    // Keeps `record` as its level's ghost unless the kept one is as fast or faster. The file is written
    // whole to a temporary file that then replaces the old one, so a crash leaves the old ghost or the new,
    // never half of one. True when it was kept.
    bool Keep(const GhostRecord& record);

    // The file of a level's ghost (empty for a shelf in memory).
    std::filesystem::path PathFor(int mode, int level) const;
    const std::filesystem::path& folder() const { return folder_; }

    // Reads a ghost file anywhere (the runner's `ghost load`): nullopt and the reason when it cannot be used.
    static std::optional<GhostRecord> ReadFile(const std::filesystem::path& file, std::string& why);
    // Writes bytes to `file` through a temporary file and a rename. False (and the reason) on failure.
    static bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                                    std::string& why);

  private:
    using Memory = std::map<std::string, std::vector<std::uint8_t>>;
    std::string NameFor(int mode, int level) const;
    std::optional<std::vector<std::uint8_t>> ReadBytes(int mode, int level) const;
    // Load, with or without the frames.
    std::optional<GhostRecord> Read(int mode, int level, bool frames);
    void PutAside(int mode, int level, const std::string& why);
    std::filesystem::path folder_;
    std::shared_ptr<Memory> memory_;
};

}  // namespace game
