/*
 * Stores encoded ghosts by a name made from mode and level, either as files in folder_ or as
 * entries in a shared map; a non-null memory_ selects the map throughout. Load and Keep both go
 * through Read, which fetches the bytes, decodes them and checks that they belong to the level
 * asked for, moving unusable ones aside. Keep then encodes the faster run and replaces the entry
 * or the file. A shelf holds no decoded ghosts, so For can build a new one for each use.
 */
#include "game/ghosts/GhostShelf.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace game {
namespace {

// These words are part of the stored file names, so changing one would leave the existing ghosts
// unfound.
const char* ModeName(int mode) {
    switch (mode) {
        case 1:
            return "stunt";
        case 2:
            return "race";
        default:
            return "mode";
    }
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes, so the loop goes on from `done`. An
        // interrupted call is repeated, while a result of 0 counts as failure and cannot loop
        // forever.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

GhostShelf GhostShelf::For(ht::World& world) {
    if (auto* disk = dynamic_cast<ht::SqlitePreferenceStore*>(&world.prefs()))
        return InFolder(disk->Path().parent_path() / "ghosts");
    // A profile in memory keeps its ghosts in memory too; a profile with no keys at all is a fresh one.
    static std::map<const ht::PreferenceStore*, std::shared_ptr<Memory>> byProfile;
    auto& slot = byProfile[&world.prefs()];
    // The map is keyed by address, so a new profile placed where an old one stood would find the
    // old slot; having no keys gives it away. Shelves already handed out keep the former map
    // alive.
    if (!slot || world.prefs().All().empty()) slot = std::make_shared<Memory>();
    GhostShelf shelf;
    shelf.memory_ = slot;
    return shelf;
}

GhostShelf GhostShelf::InFolder(std::filesystem::path folder) {
    GhostShelf shelf;
    shelf.folder_ = std::move(folder);
    return shelf;
}

// This map is shared only with copies of the returned shelf, unlike the one For finds by profile.
GhostShelf GhostShelf::InMemory() {
    GhostShelf shelf;
    shelf.memory_ = std::make_shared<Memory>();
    return shelf;
}

std::string GhostShelf::NameFor(int mode, int level) const {
    // Two digits are a minimum: mode 2, level 7 gives "race_07.ghost", and level 123 gives
    // "race_123.ghost".
    return fmt::format("{}_{:02}.ghost", ModeName(mode), level);
}

std::filesystem::path GhostShelf::PathFor(int mode, int level) const {
    return memory_ ? std::filesystem::path() : folder_ / NameFor(mode, level);
}

std::optional<std::vector<std::uint8_t>> GhostShelf::ReadBytes(int mode, int level) const {
    if (memory_) {
        auto it = memory_->find(NameFor(mode, level));
        if (it == memory_->end()) return std::nullopt;
        return it->second;
    }
    std::ifstream in(PathFor(mode, level), std::ios::binary);
    // A file that cannot be opened counts as no ghost, without a warning. An existing but empty
    // file yields an empty vector and goes on to the decoder.
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Unlike Load, this accepts a run of any mode and level and leaves a refused file where it is.
std::optional<GhostRecord> GhostShelf::ReadFile(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodeGhost(bytes, why);
}

std::optional<GhostRecord> GhostShelf::Load(int mode, int level) {
    return Read(mode, level, true);
}

std::optional<GhostRecord> GhostShelf::Read(int mode, int level, bool frames) {
    auto bytes = ReadBytes(mode, level);
    if (!bytes) return std::nullopt;
    std::string why;
    if (auto record = frames ? DecodeGhost(*bytes, why) : DecodeGhostHeader(*bytes, why)) {
        // The name alone proves nothing: a copy of race_03.ghost named race_04.ghost decodes well
        // but still carries level 3.
        if (record->mode == mode && record->level == level) return record;
        why = fmt::format("it holds the run of another level ({} {})", ModeName(record->mode), record->level);
    }
    PutAside(mode, level, why);
    return std::nullopt;
}

void GhostShelf::PutAside(int mode, int level, const std::string& why) {
    const std::string name = NameFor(mode, level);
    if (memory_) {
        ht::Log::Warn("Ghost {} is ignored: {}", name, why);
        auto& mem = *memory_;
        std::string aside = name + ".bad";
        // Takes the first free name, ".bad", then ".bad1", ".bad2" and so on, so earlier rejects
        // are not overwritten.
        for (int n = 1; mem.count(aside); ++n)
            aside = fmt::format("{}.bad{}", name, n);
        mem[aside] = std::move(mem[name]);
        mem.erase(name);
        return;
    }
    std::filesystem::path from = folder_ / name;
    std::filesystem::path to = folder_ / (name + ".bad");
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(to, ec); ++n)
        to = folder_ / fmt::format("{}.bad{}", name, n);
    std::filesystem::rename(from, to, ec);
    // After a failed rename the file keeps its name, so the next Load meets it and warns again,
    // unless Keep has replaced it by then.
    if (ec)
        ht::Log::Warn("Ghost {} is ignored: {}; it could not be moved aside ({})", from.string(), why,
                      ec.message());
    else
        ht::Log::Warn("Ghost {} is ignored: {}; kept as {}", from.string(), why, to.filename().string());
}

bool GhostShelf::WriteFileAtomically(const std::filesystem::path& file,
                                     const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::error_code ec;
    // The error is not checked here, because a missing folder makes the open below fail with its
    // own reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    // The temporary file sits in the same folder because a rename cannot cross file systems. One
    // left by an earlier crash is truncated on opening.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = fmt::format("{} cannot be written: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    // On disk before the rename: a crash after it must find the whole new file, not an empty one.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    int err = errno;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        why = fmt::format("{} cannot be written: {}", tmp.string(), std::strerror(err));
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        why = fmt::format("{} cannot replace {}: {}", tmp.string(), file.string(), ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Syncing the folder makes the rename itself last through a power cut. Its result does not
    // change the answer, as the new file is already in place.
    if (int dir = ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool GhostShelf::Keep(const GhostRecord& record) {
    // Whole steps are compared, so there is no rounding: against a kept 2500, another 2500 is
    // refused and 2499 (49.98 s) wins. An unusable kept ghost is moved aside by Read and counts as
    // none.
    if (auto kept = Read(record.mode, record.level, false); kept && kept->finishStep <= record.finishStep) {
        ht::Log::Info("Ghost of {} {} kept: {:.2f} s is not faster than {:.2f} s", ModeName(record.mode),
                      record.level, record.finishSeconds(), kept->finishSeconds());
        return false;
    }
    auto bytes = EncodeGhost(record);
    if (memory_) {
        (*memory_)[NameFor(record.mode, record.level)] = std::move(bytes);
        return true;
    }
    std::string why;
    // On failure the previous ghost's file is still in place, since only the final rename touches
    // it.
    if (!WriteFileAtomically(PathFor(record.mode, record.level), bytes, why)) {
        ht::Log::Error("The new ghost is not saved: {}", why);
        return false;
    }
    ht::Log::Info("Ghost of {} {} saved: {:.2f} s", ModeName(record.mode), record.level,
                  record.finishSeconds());
    return true;
}

}  // namespace game
