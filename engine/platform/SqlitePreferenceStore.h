#pragma once
// The player's profile on disk: <dir>/profile.db, one SQLite table of typed key/value rows.
//
// Durability. Every SetInt/SetString is one autocommit upsert, so a value is in the database file (its
// write-ahead log) when the call returns. The database runs in WAL mode with synchronous=FULL:
//  - Killing the game at any moment loses no write that returned and never leaves a corrupt profile. WAL
//    alone gives that (NORMAL would too): a commit's frames are written to the log before the call
//    returns, and a half-written transaction at the end of the log fails its checksum and is ignored.
//  - FULL also fsyncs the log on every commit, so a returned write survives an OS crash or power loss, not
//    just a process kill. Preference writes are rare (menu changes, end-of-race results), so one fsync
//    each costs nothing the player notices. Don't write preferences every frame.
//
// Reads come from an in-memory copy loaded at open; a write goes to disk first, then to that copy. If a
// write fails (disk full, I/O error, another game holding the file past the busy timeout) it is logged as
// an error and the copy is still updated, so the game behaves consistently for the rest of the session.
//
// Bad data never crashes the game. A stored integer outside the 32-bit range, a value that does not match
// its recorded kind, or an unknown kind is skipped at load with a warning (the key then reads as its
// default until it is written again). A file that is not a SQLite database, fails its integrity check or
// holds some other schema is moved aside to a dated backup next to it (never overwriting anything), and
// the game starts with a fresh profile and says so in the log. If the folder cannot be created or written,
// the game runs on an in-memory profile.
//
// A second running game using the same folder is detected through an advisory lock on <dir>/profile.lock
// and reported; both keep working (SQLite serialises their writes and waits on a busy timeout), but each
// only sees the other's writes after it reopens the profile.
//
// All methods are thread-safe.

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace ht {

enum class ProfileOpenStatus {
    Opened,                // an existing profile was opened
    CreatedFresh,          // there was no profile; a new one was created
    RecoveredFromCorrupt,  // the profile was unreadable; it was moved to backupPath and a new one created
    InMemoryFallback,      // the profile could not be opened or created; nothing this session is saved
};

const char* ToString(ProfileOpenStatus status);

struct ProfileOpenOptions {
    // How long a write waits for another game instance that is writing the same profile.
    std::chrono::milliseconds busyTimeout{5000};
    // The time used to name a backup of a corrupt profile; the current local time if unset.
    std::optional<std::chrono::system_clock::time_point> backupTime;
};

struct ProfileOpenResult {
    std::unique_ptr<PreferenceStore> store;  // never null
    ProfileOpenStatus status = ProfileOpenStatus::InMemoryFallback;
    std::filesystem::path profilePath;  // <dir>/profile.db
    std::filesystem::path backupPath;   // where the unreadable profile went (RecoveredFromCorrupt only)
    bool inUseByAnotherInstance = false;
};

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "profile.db";
    static constexpr const char* kLockFileName = "profile.lock";

    // Opens or creates <dir>/profile.db, creating dir (and its parents) if needed. Never throws.
    static ProfileOpenResult Open(const std::filesystem::path& dir, const ProfileOpenOptions& options = {});

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view def = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void SetAll(const std::vector<std::pair<std::string, PrefValue>>& values) override;
    std::vector<std::pair<std::string, PrefValue>> All() const override;

    const std::filesystem::path& Path() const { return path_; }

  private:
    SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path path, int lockFd);
    bool Write(std::string_view key, const PrefValue& value);

    std::mutex writeMutex_;  // keeps disk and cache in the same order when two threads write
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::filesystem::path path_;
    int lockFd_;
    MemoryPreferenceStore cache_;
};

}  // namespace ht
