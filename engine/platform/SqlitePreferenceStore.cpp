/*
 * Keeps preferences in a SQLite file and serves reads from an in-memory cache. Open takes the
 * folder's lock, examines any existing file, then loads it, initialises it, moves it aside or
 * falls back to a temporary store; local owners hold the handles until the finished store takes
 * them over. The setters write to the database and then to the cache under writeMutex_, which also
 * guards the single prepared upsert. A failed write is logged but still reaches the cache, so the
 * session goes on with the new value.
 */
#include "engine/platform/SqlitePreferenceStore.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace ht {
namespace {

namespace fs = std::filesystem;

// Written into the database header so a profile can be told apart from any other SQLite file.
constexpr int kApplicationId = 0x48545046;  // "HTPF"
// Stored as user_version. Raising it makes builds with the lower number answer Newer for files
// written with the higher one.
constexpr int kSchemaVersion = 1;

// These words are stored in each row and compared on load, so changing one would make existing
// rows of that kind read as their defaults.
constexpr const char* kKindInt = "int";
constexpr const char* kKindString = "string";

constexpr const char* kCreateSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value)";  // no declared type: the value keeps the type it was bound with
constexpr const char* kSelectSql = "SELECT key, kind, value FROM prefs";
// One statement covers both a new key and an overwrite, including one that changes the kind. Write
// binds key, kind and value in this order.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

using Rows = std::vector<std::pair<std::string, PrefValue>>;

// Owns one prepared statement and finalizes it on scope exit. Finalizing null does nothing, so an
// empty or released Statement needs no special case.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        // The persistent flag tells SQLite that the statement may be kept and reused for a long
        // time, as the upsert is.
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt* release() { return std::exchange(stmt_, nullptr); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Owns one database handle until release() passes it on. sqlite3_close_v2 accepts null, and puts
// off the real close while statements are still open.
class Connection {
  public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }
    sqlite3* get() const { return db_; }
    // For sqlite3_open_v2 to fill. Use it only while empty, since a handle already held would be
    // overwritten without being closed.
    sqlite3** out() { return &db_; }
    sqlite3* release() { return std::exchange(db_, nullptr); }
    void Close() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Closes without folding the write-ahead log into the file, so a file about to be moved aside keeps
    // exactly the bytes it had.
    void CloseUntouched() {
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }

  private:
    sqlite3* db_ = nullptr;
};

enum class Verdict {
    Ok,       // our profile, loaded
    Empty,    // a SQLite file with nothing in it (a profile whose creation was interrupted): initialise it
    Corrupt,  // unreadable, damaged or someone else's data: move aside
    Newer,    // a profile from a newer version of the game: leave it alone
    Failed,   // could not be opened for a reason that says nothing about its contents: leave it alone
};

// The default verdict is Ok, so a plain "return {}" in the checks below means that no problem was
// found.
struct Check {
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
    // The connection's message describes its most recent failed call, so this must run before
    // another call on the same connection replaces it.
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    if (msg && *msg) return fmt::format("{} (sqlite code {})", msg, rc);
    return fmt::format("{} (sqlite code {})", sqlite3_errstr(rc), rc);
}

Check FromError(sqlite3* db, int rc, std::string_view doing) {
    // A busy database or an I/O error proves nothing about the contents, so it becomes Failed and
    // the profile is not moved aside.
    return {IsDamage(rc) ? Verdict::Corrupt : Verdict::Failed,
            fmt::format("{}: {}", doing, Describe(db, rc))};
}

// Runs a statement that returns nothing (or whose rows are not needed).
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-row pragma or query and returns its first column as an integer.
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement st;
    int rc = st.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(st.get(), 0);
        return SQLITE_OK;
    }
    // A query without rows ends in SQLITE_DONE. It is turned into an error so that SQLITE_OK
    // guarantees that out was set.
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    // The text is fetched before its size because fetching may convert the value, and the size
    // must be that of the converted text. Building the string from the size keeps embedded zero
    // bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    int size = sqlite3_column_bytes(st, col);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

int OpenConnection(Connection& conn, const fs::path& path, bool create,
                   std::chrono::milliseconds busyTimeout) {
    // Without the create flag, a file that vanished since it was checked gives an error rather
    // than a new empty database.
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), conn.out(), flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    // From here on codes may be extended ones, which is why callers mask with 0xff before
    // comparing with a primary code.
    sqlite3_extended_result_codes(conn.get(), 1);
    sqlite3_busy_timeout(conn.get(), static_cast<int>(busyTimeout.count()));
    // The file is player-writable data: don't let its schema run anything or be edited in unsafe ways.
    sqlite3_db_config(conn.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(conn.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // SQLite may open a write-protected file read-only and still report success. Catching it here
    // makes it an opening error instead of a failure at the first save.
    if (sqlite3_db_readonly(conn.get(), "main") == 1) return SQLITE_READONLY;
    return SQLITE_OK;
}

// WAL plus synchronous=FULL: see the header for why.
void SetDurability(sqlite3* db, const fs::path& path) {
    Statement st;
    std::string mode;
    if (st.Prepare(db, "PRAGMA journal_mode = WAL") == SQLITE_OK && sqlite3_step(st.get()) == SQLITE_ROW) {
        mode = ColumnText(st.get(), 0);
    }
    if (mode != "wal") {
        Log::Warn("profile {}: write-ahead logging is unavailable (journal mode '{}'); saving still works",
                  path.string(), mode);
    }
    if (int rc = Exec(db, "PRAGMA synchronous = FULL"); rc != SQLITE_OK) {
        Log::Warn("profile {}: could not set synchronous mode: {}", path.string(), Describe(db, rc));
    }
}

int CreateSchema(sqlite3* db) {
    // The table and both header numbers are committed together, so an interruption leaves a file
    // that Examine still reports as Empty. IMMEDIATE takes the write lock at once, so any wait for
    // another instance happens here.
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    std::string sql = fmt::format("{}; PRAGMA application_id = {}; PRAGMA user_version = {}",
                                  kCreateSchemaSql, kApplicationId, kSchemaVersion);
    rc = Exec(db, sql.c_str());
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    // The rollback's own result is ignored, so rc still names the step that failed.
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK");
    return rc;
}

// Reads every row, skipping (with a warning) any that this version cannot use.
Check LoadRows(sqlite3* db, const fs::path& path, Rows& rows) {
    Statement st;
    int rc = st.Prepare(db, kSelectSql);
    if (rc != SQLITE_OK) {
        // A missing table or column makes the prepare fail with the generic error. The file
        // already carries our application id here, so that counts as damage.
        if ((rc & 0xff) == SQLITE_ERROR) {
            return {Verdict::Corrupt, fmt::format("unexpected schema: {}", Describe(db, rc))};
        }
        return FromError(db, rc, "reading preferences");
    }
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::string key = ColumnText(st.get(), 0);
        std::string kind = ColumnText(st.get(), 1);
        int type = sqlite3_column_type(st.get(), 2);
        // The kind and the stored type must agree: a row marked "int" that holds the text "5" is
        // skipped, not converted.
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(st.get(), 2);
            // For example, 3000000000 is above 2147483647 and is skipped. Its row stays in the
            // file until the key is written again.
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                rows.emplace_back(std::move(key), static_cast<std::int32_t>(v));
            } else {
                Log::Warn(
                    "profile {}: preference '{}' holds {}, outside the 32-bit range; it reads as its default",
                    path.string(), key, v);
            }
        } else if (kind == kKindString && type == SQLITE_TEXT) {
            rows.emplace_back(std::move(key), ColumnText(st.get(), 2));
        } else {
            Log::Warn(
                "profile {}: preference '{}' has kind '{}' with a value of sqlite type {}; it reads as its "
                "default",
                path.string(), key, kind, type);
        }
    }
    if (rc != SQLITE_DONE) return FromError(db, rc, "reading preferences");
    return {};
}

// Decides what an existing file is, and loads it if it is a usable profile. Only reads: a file that turns
// out to be damaged or foreign is left byte-for-byte as it was.
Check Examine(sqlite3* db, const fs::path& path, Rows& rows) {
    Statement st;
    // Stops after 8 problems. A sound database answers with the single row "ok", so whatever else
    // comes back is collected as a problem.
    int rc = st.Prepare(db, "PRAGMA quick_check(8)");
    if (rc != SQLITE_OK) return FromError(db, rc, "checking the file");
    std::string problems;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::string line = ColumnText(st.get(), 0);
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    if (rc != SQLITE_DONE) return FromError(db, rc, "checking the file");
    if (!problems.empty()) return {Verdict::Corrupt, "failed its integrity check: " + problems};

    std::int64_t appId = 0, version = 0, objects = 0;
    // The chain stops at the first query that fails, so rc holds that query's code.
    if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return FromError(db, rc, "reading the header");
    }
    // Must come before the application id test, which would otherwise take an uninitialised file,
    // whose id is 0, for a foreign one.
    if (appId == 0 && version == 0 && objects == 0) return {Verdict::Empty, {}};
    if (appId != kApplicationId) {
        return {Verdict::Corrupt, fmt::format("not a game profile (application id {:#x}, {} schema objects)",
                                              static_cast<std::uint32_t>(appId), objects)};
    }
    if (version > kSchemaVersion) {
        return {Verdict::Newer, fmt::format("it was written by a newer version of the game (format {}, this "
                                            "version reads {})",
                                            version, kSchemaVersion)};
    }
    // CreateSchema sets the id and the version together, so our id with a version below 1 is not
    // something it wrote.
    if (version < 1) return {Verdict::Corrupt, fmt::format("unknown profile format {}", version)};
    return LoadRows(db, path, rows);
}

// Checks the file itself before handing it to SQLite, whose "cannot open" would not say why.
Check CheckReadable(const fs::path& path) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (!ec && !fs::is_regular_file(st)) return {Verdict::Corrupt, "it is not a regular file"};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // Renaming needs rights on the folder, not on the file, so a profile that cannot be read
        // can still be moved aside. Other errors, such as too many open files, leave it in place.
        if (err == EACCES || err == EPERM) return {Verdict::Corrupt, "it cannot be read (permission denied)"};
        return {Verdict::Failed, fmt::format("cannot open it: {}", std::strerror(err))};
    }
    // Look at the header before SQLite does: on a file that isn't a database at all, SQLite may still
    // rewrite -shm/-wal files lying next to it, and those go into the backup untouched.
    constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
    char header[sizeof kMagic] = {};
    ssize_t got = ::pread(fd, header, sizeof header, 0);
    // Saved at once because close() may change errno.
    int err = errno;
    ::close(fd);
    if (got < 0) return {Verdict::Failed, fmt::format("cannot read it: {}", std::strerror(err))};
    // A file of zero bytes passes, since SQLite takes it for an empty database and Examine then
    // answers Empty. One of 1 to 15 bytes is too short for the header and is rejected.
    if (got > 0 &&
        (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0)) {
        return {Verdict::Corrupt, "it is not a SQLite database"};
    }
    return {};
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // Looks at a link itself rather than its target, so a dangling link still counts as a name in
    // use.
    return fs::exists(fs::symlink_status(p, ec));
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means that the file system lacks the flag, ENOSYS that the kernel lacks the call.
    // Other errors are real failures and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot do it atomically: check, then rename.
    if (Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    // Appends to the whole name, as SQLite does for its side files: "x.db" becomes "x.db-wal".
    return fs::path(p.string() + std::string(suffix));
}

constexpr std::string_view kSideFiles[] = {"-wal", "-shm"};

// Test error, not backup: backup is also filled in when the main file was moved but a side file
// could not be.
struct Moved {
    fs::path backup;
    std::string error;  // empty on success
};

// Moves the profile and its -wal/-shm files (those that exist) to <profile>.<tag>-YYYYMMDD-HHMMSS[-N],
// picking a name that no file has yet.
Moved MoveAside(const fs::path& profile, std::string_view tag, std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = fmt::format("{}.{}-{}", profile.string(), tag, stamp);
    const bool hasMain = Exists(profile);

    // The first try carries no number and later ones end in -2 up to -999. A name is free only if
    // its -wal and -shm forms are too, so one backup never mixes files of two profiles.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        bool taken = Exists(candidate);
        for (auto side : kSideFiles)
            taken = taken || Exists(WithSuffix(candidate, side));
        if (taken) continue;
        // Without a main file, just the side files are moved, and the returned backup path serves
        // as the stem of their names.
        if (hasMain) {
            int err = RenameNoReplace(profile, candidate);
            if (err == EEXIST) continue;  // someone took the name meanwhile
            if (err != 0)
                return {{}, fmt::format("cannot move it to {}: {}", candidate.string(), std::strerror(err))};
        }
        // The main file goes first: if that move fails nothing has changed, while a failure here
        // leaves it already under its backup name.
        for (auto side : kSideFiles) {
            fs::path from = WithSuffix(profile, side);
            if (!Exists(from)) continue;
            fs::path to = WithSuffix(candidate, side);
            if (int err = RenameNoReplace(from, to); err != 0) {
                return {candidate, fmt::format("cannot move {} to {}: {}", from.string(), to.string(),
                                               std::strerror(err))};
            }
        }
        return {candidate, {}};
    }
    return {{}, fmt::format("no free backup name like {}", base)};
}

// An advisory lock that tells running game instances sharing a profile folder apart. Holds the pid of the
// instance that owns it, for the message the others print.
int TakeInstanceLock(const fs::path& dir, bool& inUse) {
    fs::path lockPath = dir / SqlitePreferenceStore::kLockFileName;
    // Close-on-exec keeps a child program from inheriting the descriptor, which would hold the
    // lock after the game has ended.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Descriptors are never negative, so a negative errno can share the return value.
    if (fd < 0) return -errno;
    // The kernel drops this lock when the descriptor is closed or the process dies, so a crash
    // leaves no stale lock. The caller must keep the descriptor open for as long as it owns the
    // profile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::string pid = fmt::format("{}\n", ::getpid());
        // Emptied first because a shorter pid would leave old digits behind: 432 written over
        // 98765 would leave a stray 5 on a second line.
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] auto written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        inUse = false;
        return fd;
    }
    char buf[32] = {};
    auto got = ::pread(fd, buf, sizeof buf - 1, 0);
    // The owner may be between emptying the file and writing its pid, in which case nothing is
    // read and it is called unknown.
    std::string owner = got > 0 ? std::string(buf, static_cast<size_t>(got)) : std::string("unknown");
    while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' '))
        owner.pop_back();
    Log::Warn(
        "profile folder {} is in use by another running game (pid {}); this one still loads and saves "
        "preferences, but neither sees the other's changes until it restarts",
        dir.string(), owner);
    inUse = true;
    return fd;
}

}  // namespace

const char* ToString(ProfileOpenStatus status) {
    switch (status) {
        case ProfileOpenStatus::Opened:
            return "opened";
        case ProfileOpenStatus::CreatedFresh:
            return "created fresh";
        case ProfileOpenStatus::RecoveredFromCorrupt:
            return "recovered from corrupt";
        case ProfileOpenStatus::InMemoryFallback:
            return "in-memory fallback";
    }
    return "?";
}

ProfileOpenResult SqlitePreferenceStore::Open(const fs::path& dir, const ProfileOpenOptions& options) {
    // Every path below ends with a usable store in the result; callers learn from the status
    // whether it is backed by the file.
    ProfileOpenResult result;
    result.profilePath = dir / kFileName;
    const fs::path& path = result.profilePath;
    int lockFd = -1;
    Connection conn;

    // Moves result out, so each use must return its value at once. Closing the lock descriptor
    // also frees the folder for other instances.
    auto fallback = [&](const std::string& why) {
        conn.CloseUntouched();
        Log::Error("profile {}: {}; the game runs with a temporary profile and nothing is saved this session",
                   path.string(), why);
        if (lockFd >= 0) ::close(lockFd);
        result.store = std::make_unique<MemoryPreferenceStore>();
        result.status = ProfileOpenStatus::InMemoryFallback;
        return std::move(result);
    };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fallback(fmt::format("cannot create the folder {}: {}", dir.string(), ec.message()));
    lockFd = TakeInstanceLock(dir, result.inUseByAnotherInstance);
    if (lockFd < 0) {
        return fallback(
            fmt::format("cannot write in the folder {}: {}", dir.string(), std::strerror(-lockFd)));
    }

    Rows rows;
    // Stays true for a missing, empty or moved-aside profile; it decides whether the schema is
    // created and which status is reported.
    bool fresh = true;
    if (Exists(path)) {
        Check check = CheckReadable(path);
        if (check.verdict == Verdict::Ok) {
            int rc = OpenConnection(conn, path, false, options.busyTimeout);
            check =
                rc == SQLITE_OK ? Examine(conn.get(), path, rows) : FromError(conn.get(), rc, "opening it");
            // Replaces the general SQLite message with a plainer reason; the verdict is Failed
            // either way.
            if ((rc & 0xff) == SQLITE_READONLY) check = {Verdict::Failed, "the file is read-only"};
        }
        switch (check.verdict) {
            case Verdict::Ok:
                fresh = false;
                break;
            // The connection stays open, and the schema is created through it further down.
            case Verdict::Empty:
                break;
            case Verdict::Newer:
            case Verdict::Failed:
                return fallback(check.reason + "; the file was left untouched");
            case Verdict::Corrupt: {
                // Closed before the move, so that SQLite holds none of these files open while they
                // are renamed.
                conn.CloseUntouched();
                if (result.inUseByAnotherInstance) {
                    // Don't pull the file out from under a running game; the next start deals with it.
                    return fallback(
                        fmt::format("it is unreadable ({}) but another running game has it open; "
                                    "the file was left untouched",
                                    check.reason));
                }
                Moved moved =
                    MoveAside(path, "corrupt", options.backupTime.value_or(std::chrono::system_clock::now()));
                if (!moved.error.empty()) {
                    return fallback(fmt::format("it is unreadable ({}) and {}", check.reason, moved.error));
                }
                Log::Error("profile {} is unreadable ({}); moved it to {} and started a fresh profile",
                           path.string(), check.reason, moved.backup.string());
                result.backupPath = moved.backup;
                break;
            }
        }
    } else {
        // Log files whose database is gone belong to a lost profile and must not meet the new one; keep
        // them aside for anyone who wants to dig the old data out.
        bool orphans = false;
        for (auto side : kSideFiles)
            orphans = orphans || Exists(WithSuffix(path, side));
        if (orphans) {
            Moved moved =
                MoveAside(path, "orphan", options.backupTime.value_or(std::chrono::system_clock::now()));
            if (!moved.error.empty())
                return fallback("stale log files next to the missing profile: " + moved.error);
            Log::Warn("profile {} was missing but its log files were not; moved them to {}-wal/-shm",
                      path.string(), moved.backup.string());
        }
    }

    // Still empty when the profile was missing or has just been moved aside; an Ok or Empty file
    // keeps the connection it was examined with.
    if (!conn.get()) {
        if (int rc = OpenConnection(conn, path, true, options.busyTimeout); rc != SQLITE_OK) {
            return fallback(fmt::format("cannot create it: {}", Describe(conn.get(), rc)));
        }
    }
    // Left until the file is known to be ours, since switching the journal mode can write to it.
    SetDurability(conn.get(), path);
    if (fresh) {
        if (int rc = CreateSchema(conn.get()); rc != SQLITE_OK) {
            return fallback(fmt::format("cannot create it: {}", Describe(conn.get(), rc)));
        }
    }
    Statement upsert;
    if (int rc = upsert.Prepare(conn.get(), kUpsertSql); rc != SQLITE_OK) {
        return fallback(fmt::format("cannot prepare writes: {}", Describe(conn.get(), rc)));
    }

    // Moving orphaned log files does not set backupPath, so that case reports CreatedFresh.
    result.status = !fresh                      ? ProfileOpenStatus::Opened
                    : result.backupPath.empty() ? ProfileOpenStatus::CreatedFresh
                                                : ProfileOpenStatus::RecoveredFromCorrupt;
    Log::Info("profile {} {} ({} preferences)", path.string(), ToString(result.status), rows.size());
    // From here the store owns the connection, the statement and the lock descriptor, and its
    // destructor frees them.
    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(conn.release(), upsert.release(), path, lockFd));
    for (auto& [key, value] : rows) {
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            // Goes straight to the cache; the store's own setters would write each loaded row back
            // to disk.
            store->cache_.SetInt(key, *i);
        } else {
            store->cache_.SetString(key, std::get<std::string>(value));
        }
    }
    result.store = std::move(store);
    return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, sqlite3_stmt* upsert, fs::path path, int lockFd)
    : db_(db), upsert_(upsert), path_(std::move(path)), lockFd_(lockFd) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The statement goes before its connection, and the lock last, so the folder does not look
    // free while the database is still open.
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SqlitePreferenceStore::Write(std::string_view key, const PrefValue& value) {
    // An empty view may have a null data pointer, which SQLite would store as NULL.
    auto text = [](std::string_view s) { return s.data() ? s.data() : ""; };
    // The one statement is shared by all writes, so the caller must hold writeMutex_.
    sqlite3_stmt* st = upsert_;
    sqlite3_reset(st);
    // SQLITE_STATIC means that SQLite keeps the pointer without copying, so key and value must
    // stay alive until the bindings are cleared below.
    sqlite3_bind_text64(st, 1, text(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(st, 2, kKindInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, *i);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 2, kKindString, -1, SQLITE_STATIC);
        sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Outside SetAll's transaction this step commits by itself, so SQLITE_DONE means that the row
    // is committed.
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // Drops the pointers to the caller's memory, which may be gone before the next write.
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    Log::Error("profile {}: could not save preference '{}': {}; it holds for this session only",
               path_.string(), key, Describe(db_, rc));
    return false;
}

std::int32_t SqlitePreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    return cache_.GetInt(key, def);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view def) const {
    return cache_.GetString(key, def);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

std::vector<std::pair<std::string, PrefValue>> SqlitePreferenceStore::All() const {
    return cache_.All();
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(writeMutex_);
    // The database comes first, so readers see the value only once saving was tried. Holding the
    // lock over both steps makes two competing writers end with the same value in file and cache.
    Write(key, value);
    cache_.SetInt(key, value);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(writeMutex_);
    Write(key, std::string(value));
    cache_.SetString(key, value);
}

void SqlitePreferenceStore::SetAll(const std::vector<std::pair<std::string, PrefValue>>& values) {
    std::lock_guard lock(writeMutex_);
    // One transaction: a kill before COMMIT leaves none of the rows, after it all of them.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    // After the first failure the && skips the remaining writes, and no COMMIT is attempted.
    bool ok = rc == SQLITE_OK;
    for (const auto& [key, value] : values)
        ok = ok && Write(key, value);
    if (ok) rc = Exec(db_, "COMMIT");
    if (!ok || rc != SQLITE_OK) {
        // The message is built before ROLLBACK, which would replace the connection's error text.
        Log::Error("profile {}: could not save {} preferences together: {}; they hold for this session only",
                   path_.string(), values.size(), Describe(db_, rc));
        Exec(db_, "ROLLBACK");
    }
    // Runs after a failure too, so the whole batch still holds for this session.
    cache_.SetAll(values);
}

}  // namespace ht
