// The player's profile: the in-memory and SQLite preference stores, recovery from damaged profiles,
// durability across a killed process, and where the player's folders are.

#include "engine/platform/DataPaths.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. The crash test hands it to posix_spawn so that the
// writer process gets the same environment as the tests.
extern char** environ;

namespace ht {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Owns a uniquely named folder and deletes it, contents included, on destruction. Declare it
// before any store opened inside it: locals and members are destroyed in reverse order, so the
// store is then closed before its files go.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "ht-prefs-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the
        // real path can be read from the pattern only after the call.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With the error_code overload a failed removal is ignored. The throwing overload could
        // let an exception out of the destructor, which would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& p) const { return path_ / p; }

  private:
    fs::path path_;
};

// Collects log lines while alive.
class LogCapture {
  public:
    // The callback keeps a pointer to this object, so the object must stay where it was built
    // until the destructor unsubscribes.
    LogCapture() : id_(Log::Subscribe([this](const LogLine& line) { lines_.push_back(line); })) {}
    ~LogCapture() { Log::Unsubscribe(id_); }
    // Matches the exact level, not that level and above. The default empty needle is found in any
    // text, so Count(level) alone counts all the lines of that level.
    int Count(LogLevel level, std::string_view needle = "") const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(needle) != std::string::npos;
        }));
    }
    std::string Dump() const {
        std::string out;
        for (const auto& l : lines_)
            out += l.text + "\n";
        return out;
    }

  private:
    // Must stay declared before id_: members are initialised in this order, so the vector exists
    // by the time the subscription can deliver a line.
    std::vector<LogLine> lines_;
    int id_;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care about the difference check for existence themselves.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or replaces the file but not its parent folder, and reports no failure.
void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL against a file directly, the way a foreign program or a hand edit would.
void RawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text is copied out before sqlite3_free releases it. The connection is closed before rc
    // is checked, because a failing ASSERT returns at once and would leave the file open.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

ProfileOpenResult OpenProfile(const fs::path& dir, ProfileOpenOptions options = {}) {
    return SqlitePreferenceStore::Open(dir, options);
}

// A real profile large enough to span many pages, closed (so everything is in the main file).
void MakeRealProfile(const fs::path& dir) {
    // The folder must not hold a profile yet, or the status check fails. The 400 values of 300
    // characters come to 120000 bytes, more than 29 pages of 4096 bytes, which leaves room for the
    // damage cases that cut or overwrite pages. The store closes when this function returns.
    auto opened = OpenProfile(dir);
    ASSERT_EQ(opened.status, ProfileOpenStatus::CreatedFresh);
    for (int i = 0; i < 400; ++i)
        opened.store->SetString(fmt::format("track.{:03}", i), std::string(300, 'x'));
}

// ---------------------------------------------------------------------------------------------------------
// Behaviour every store shares. For the SQLite store each check runs again after a reopen.

enum class StoreKind { Memory, Sqlite };

// Each TEST_P below runs once per StoreKind. Tests write through store(), check, call Reopen() and
// check again, so one body covers both the live store and what was persisted.
class PrefStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { Reopen(); }

    PreferenceStore& store() { return *store_; }

    // The memory store keeps its contents; the SQLite store is closed and opened again from disk.
    void Reopen() {
        if (GetParam() == StoreKind::Memory) {
            // Built on the first call only. A new store here would lose the contents that the
            // second pass of a test expects to find.
            if (!store_) store_ = std::make_unique<MemoryPreferenceStore>();
            return;
        }
        // The old store has to close before the folder is opened again. Without this line it would
        // live until the assignment below, and the open would find the folder still in use.
        store_.reset();
        auto opened = OpenProfile(dir_.path());
        // Either status would hide a persistence failure: the fallback never touches the disk, and
        // a recovered profile starts out empty.
        ASSERT_NE(opened.status, ProfileOpenStatus::InMemoryFallback);
        ASSERT_NE(opened.status, ProfileOpenStatus::RecoveredFromCorrupt);
        store_ = std::move(opened.store);
    }

    // Declared before store_, so the store is destroyed first and its folder is removed
    // afterwards.
    TempDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PrefStoreContract, MissingKeysReadAsDefaults) {
    EXPECT_EQ(store().GetInt("never.written", 7), 7);
    EXPECT_EQ(store().GetInt("never.written"), 0);
    EXPECT_EQ(store().GetString("never.written", "fallback"), "fallback");
    EXPECT_EQ(store().GetString("never.written"), "");
    EXPECT_FALSE(store().HasKey("never.written"));
    // Checked after the reads on purpose: asking for a missing key with a default must not create
    // that key.
    EXPECT_TRUE(store().All().empty());
}

TEST_P(PrefStoreContract, ValuesAndOddKeysRoundTrip) {
    // The s suffix on the entries with an embedded NUL keeps the full length. As plain C strings
    // they would stop at the NUL, and the key "nul\0inside" would turn into "nul", the very key
    // that follows it.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"zero", 0},
        {"minus.one", -1},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"", "the empty key"},
        {"empty.value", ""},
        {"key with spaces", 12},
        {"quote'and\"double", "it's \"quoted\""},
        {"injection", "'); DROP TABLE prefs; --"},
        {"ключ.東京.🏁", "Zürich – 東京 🏁"},
        {"nul\0inside"s, "value\0with nul"s},
        {"nul", "must not collide with the key above"},
        {"long", std::string(100000, 'z')},
    };
    for (const auto& [key, value] : cases) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            store().SetInt(key, *i);
        } else {
            store().SetString(key, std::get<std::string>(value));
        }
    }
    auto expected = cases;
    // Pairs compare by key first and the keys here are distinct, so this gives the key order that
    // All() must return.
    std::sort(expected.begin(), expected.end());

    // Pass 0 reads from the store that did the writing, pass 1 from the reopened one. The Reopen()
    // at the end of pass 1 has nothing left to check but its own status.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE("key '" + key + "'");
            EXPECT_TRUE(store().HasKey(key));
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                // The defaults 99 and "default" occur nowhere among the case values, so a failed
                // lookup cannot look like a hit.
                EXPECT_EQ(store().GetInt(key, 99), *i);
            } else {
                EXPECT_EQ(store().GetString(key, "default"), std::get<std::string>(value));
            }
        }
        // Comparing the whole list also catches extra keys and a changed kind, which the lookups
        // by key would miss.
        EXPECT_EQ(store().All(), expected);
        Reopen();
    }
}

TEST_P(PrefStoreContract, OverwriteReplacesValueAndKind) {
    store().SetInt("volume", 3);
    store().SetInt("volume", -40);
    store().SetString("name", "first");
    store().SetString("name", "second");
    store().SetInt("switches", 1);
    store().SetString("switches", "now a string");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        EXPECT_EQ(store().GetInt("volume"), -40);
        EXPECT_EQ(store().GetString("name"), "second");
        EXPECT_EQ(store().GetString("switches"), "now a string");
        // Six writes to three keys leave three entries. A store that kept the int and the string
        // of "switches" side by side would report four.
        EXPECT_EQ(store().All().size(), 3u);
        Reopen();
    }
}

TEST_P(PrefStoreContract, WrongKindReadsDefaultAndWarnsOncePerKey) {
    store().SetString("driver", "Ana");
    store().SetInt("laps", 5);
    // Capturing starts after the writes, so the counts below cover the reads alone.
    LogCapture log;
    EXPECT_EQ(store().GetInt("driver", 11), 11);
    EXPECT_EQ(store().GetInt("driver", 11), 11);
    EXPECT_EQ(store().GetString("laps", "none"), "none");
    // Two mismatched reads of "driver" must give one warning. The quotes in the needle tie the
    // match to the key as the message prints it.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'driver'"), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, "'laps'"), 1) << log.Dump();
    // The value itself is untouched, and writing the key again re-arms the warning.
    EXPECT_EQ(store().GetString("driver"), "Ana");
    store().SetString("driver", "Ben");
    EXPECT_EQ(store().GetInt("driver", 11), 11);
    // The count runs over the whole capture: one warning from before the rewrite and one after it.
    // The correctly typed read in between adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning, "'driver'"), 2) << log.Dump();
}

TEST_P(PrefStoreContract, AllIsSortedByKeyBytes) {
    const std::vector<std::string> keys = {"b", "B", "a", "ä", "10", "9", "", "a.b", "a-b", "~"};
    for (size_t i = 0; i < keys.size(); ++i)
        store().SetInt(keys[i], static_cast<std::int32_t>(i));
    auto sorted = keys;
    // std::string compares bytes as unsigned values, with no locale. The order is "", "10", "9",
    // "B", "a", "a-b", "a.b", "b", "~", "ä": "10" precedes "9" because '1' is less than '9', and
    // "ä" comes last because its first UTF-8 byte is above 0x7F.
    std::sort(sorted.begin(), sorted.end());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        std::vector<std::string> got;
        for (const auto& [key, value] : store().All())
            got.push_back(key);
        EXPECT_EQ(got, sorted);
        Reopen();
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const auto& info) {
                             // Becomes the last part of the test name in place of an index.
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique within the suite.
                             return info.param == StoreKind::Memory ? "Memory" : "Sqlite";
                         });

// ---------------------------------------------------------------------------------------------------------
// Opening the profile.

TEST(SqlitePrefStore, CreatesFoldersThenReopensExisting) {
    TempDir tmp;
    // None of the three levels exists yet, so the open has to create the whole chain.
    const fs::path dir = tmp / "a/b/c";
    {
        auto opened = OpenProfile(dir);
        EXPECT_EQ(opened.status, ProfileOpenStatus::CreatedFresh);
        EXPECT_EQ(opened.profilePath, dir / "profile.db");
        EXPECT_TRUE(fs::is_regular_file(dir / "profile.db"));
        EXPECT_FALSE(opened.inUseByAnotherInstance);
        // Written just before the scope ends and closes the store, so the second open below must
        // get the value from disk.
        opened.store->SetInt("best.lap.ms", 61234);
    }
    auto opened = OpenProfile(dir);
    EXPECT_EQ(opened.status, ProfileOpenStatus::Opened);
    EXPECT_TRUE(opened.backupPath.empty());
    EXPECT_EQ(opened.store->GetInt("best.lap.ms"), 61234);
}

TEST(SqlitePrefStore, EmptyFileIsAnInterruptedCreationNotCorruption) {
    TempDir tmp;
    // Zero bytes is what a process leaves if it dies between creating the file and writing to it.
    // Nothing can be lost from such a file, so it is filled in place, with no backup.
    WriteBytes(tmp / "profile.db", "");
    auto opened = OpenProfile(tmp.path());
    EXPECT_EQ(opened.status, ProfileOpenStatus::CreatedFresh);
    opened.store->SetInt("x", 1);
    opened.store.reset();
    // The temporary open result lives until the end of the full expression, so its store is still
    // open while GetInt runs.
    EXPECT_EQ(OpenProfile(tmp.path()).store->GetInt("x"), 1);
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

// One way to make profile.db unusable. The damage member is a plain function pointer, so the
// lambdas in the table cannot capture anything and get the folder as their argument.
struct DamageCase {
    const char* name;
    // Damages (or replaces) <dir>/profile.db; may also leave -wal/-shm files.
    void (*damage)(const fs::path& dir);
};

// Each entry must end in RecoveredFromCorrupt. Some leave a perfectly readable SQLite file that is
// not a usable profile, so being able to open the database is not enough to accept it.
const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& dir) {
         // The fixed seed makes the garbage the same on each run, so a failure can be reproduced.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (auto& c : bytes)
             c = static_cast<char>(rng());
         WriteBytes(dir / "profile.db", bytes);
     }},
    {"TextFile", [](const fs::path& dir) { WriteBytes(dir / "profile.db", "volume=3\nname=Ana\n"); }},
    {"GarbageWithLogFiles",
     [](const fs::path& dir) {
         WriteBytes(dir / "profile.db", std::string(5000, '\x5a'));
         // Planted so that the test can check that files beside the profile move with it instead
         // of staying to be paired with the fresh one.
         WriteBytes(dir / "profile.db-wal", "wal bytes");
         WriteBytes(dir / "profile.db-shm", "shm bytes");
     }},
    {"TruncatedProfile",
     [](const fs::path& dir) {
         MakeRealProfile(dir);
         auto size = fs::file_size(dir / "profile.db");
         // Ensures that half the file is still many pages. A failing ASSERT leaves just this
         // lambda, so the test body checks HasFatalFailure() after calling it.
         ASSERT_GT(size, 16u * 4096u);
         // The first half stays, header included, so the file still begins like a database and the
         // damage shows only in the missing pages.
         fs::resize_file(dir / "profile.db", size / 2);
     }},
    {"OverwrittenPages",
     [](const fs::path& dir) {
         MakeRealProfile(dir);
         std::string bytes = ReadBytes(dir / "profile.db");
         // Overwrites bytes 12288 to 20479, the fourth and fifth blocks of 4096. The start of the
         // file stays intact, so a look at the header alone would not find this damage.
         std::fill(bytes.begin() + 4096 * 3, bytes.begin() + 4096 * 5, '\xff');
         WriteBytes(dir / "profile.db", bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& dir) {
         // A healthy database that belongs to something else: it has no prefs table.
         RawSql(dir / "profile.db",
                "CREATE TABLE tracks (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO tracks VALUES (1, "
                "'Coast');");
     }},
    {"ProfileWithRenamedTable",
     [](const fs::path& dir) {
         MakeRealProfile(dir);
         // The rows are all still there but under another table name. The file must be kept as a
         // backup, not given a new empty prefs table.
         RawSql(dir / "profile.db", "ALTER TABLE prefs RENAME TO prefs_old");
     }},
    {"DirectoryInItsPlace",
     [](const fs::path& dir) { fs::create_directories(dir / "profile.db" / "inner"); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class SqlitePrefStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqlitePrefStoreDamage, MovesProfileAsideAndStartsFresh) {
    TempDir tmp;
    const fs::path dir = tmp.path();
    GetParam().damage(dir);
    // An ASSERT that fails inside damage() ends that function but not this one. Going on would
    // test a profile that was never damaged as intended.
    if (HasFatalFailure()) return;
    const fs::path profile = dir / "profile.db";
    const bool isFile = fs::is_regular_file(profile);
    // The bytes are read before the open because recovery moves the file away. They are what the
    // backup is compared with.
    const std::string original = isFile ? ReadBytes(profile) : "";
    // Holds just the side files this case really left behind, keyed by suffix, so cases without
    // any skip the comparison further down.
    std::map<std::string, std::string> sideFiles;
    for (const char* side : {"-wal", "-shm"}) {
        if (fs::exists(profile.string() + side)) sideFiles[side] = ReadBytes(profile.string() + side);
    }

    // Starts after the damage step, so log lines from building the real profile are not counted.
    LogCapture log;
    auto opened = OpenProfile(dir);
    ASSERT_EQ(opened.status, ProfileOpenStatus::RecoveredFromCorrupt) << log.Dump();
    const fs::path backup = opened.backupPath;
    // The backup stays in the profile's own folder, under a name that begins with the profile's
    // name.
    EXPECT_EQ(backup.parent_path(), dir);
    EXPECT_TRUE(backup.filename().string().starts_with("profile.db.corrupt-")) << backup;
    // (Compared with EXPECT_TRUE: a failure should not print megabytes of file.)
    if (isFile) {
        EXPECT_TRUE(ReadBytes(backup) == original) << "the backup must be the old file, byte for byte";
    } else {
        // A directory has no bytes to compare. Its inner folder shows that it was moved whole and
        // not emptied or replaced.
        EXPECT_TRUE(fs::exists(backup / "inner"));
    }
    for (const auto& [side, bytes] : sideFiles) {
        // SQLite looks for a log under the database name plus "-wal", so the side files must take
        // the backup's new name to remain paired with it.
        EXPECT_TRUE(ReadBytes(backup.string() + side) == bytes)
            << side << " must move with the profile, unchanged";
    }
    // The backup path begins with the profile path, so a line naming the backup matches here too.
    // A count of one in both checks therefore means that a single error line names both paths.
    EXPECT_EQ(log.Count(LogLevel::Error, profile.string()), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, backup.string()), 1) << log.Dump();

    // The fresh profile works and is what the next start opens.
    EXPECT_TRUE(opened.store->All().empty());
    opened.store->SetString("driver", "Ana");
    // Closes the store first, because an open while it is still alive would report the folder as
    // in use.
    opened.store.reset();
    auto reopened = OpenProfile(dir);
    EXPECT_EQ(reopened.status, ProfileOpenStatus::Opened);
    EXPECT_EQ(reopened.store->GetString("driver"), "Ana");
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefStoreDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, RepeatedCorruptionNeverOverwritesABackup) {
    TempDir tmp;
    const fs::path dir = tmp.path();
    ProfileOpenOptions options;
    options.backupTime = std::chrono::system_clock::now();  // every recovery below wants the same name

    std::vector<fs::path> backups;
    for (const char* contents : {"first bad file", "second bad file", "third bad file"}) {
        // Replaces the fresh profile left by the previous round. That round's store was closed
        // when its loop body ended, so nothing holds the file.
        WriteBytes(dir / "profile.db", contents);
        auto opened = OpenProfile(dir, options);
        ASSERT_EQ(opened.status, ProfileOpenStatus::RecoveredFromCorrupt);
        backups.push_back(opened.backupPath);
    }
    EXPECT_NE(backups[0], backups[1]);
    EXPECT_NE(backups[1], backups[2]);
    EXPECT_NE(backups[0], backups[2]);
    EXPECT_EQ(ReadBytes(backups[0]), "first bad file");
    EXPECT_EQ(ReadBytes(backups[1]), "second bad file");
    EXPECT_EQ(ReadBytes(backups[2]), "third bad file");

    // A stray -wal already sitting at the next free name also keeps that name from being used.
    const fs::path next = backups[0].string() + "-4";
    // Only the -wal is planted and the main name stays free. A check of the main name alone would
    // choose it, then either overwrite this log or leave a foreign one beside the backup.
    WriteBytes(next.string() + "-wal", "someone else's");
    WriteBytes(dir / "profile.db", "fourth bad file");
    auto opened = OpenProfile(dir, options);
    EXPECT_NE(opened.backupPath, next);
    EXPECT_EQ(ReadBytes(opened.backupPath), "fourth bad file");
    EXPECT_EQ(ReadBytes(next.string() + "-wal"), "someone else's");
}

TEST(SqlitePrefStore, BadRowsReadAsDefaultsWithAWarning) {
    TempDir tmp;
    {
        auto opened = OpenProfile(tmp.path());
        opened.store->SetInt("good.int", 5);
        opened.store->SetString("good.text", "ok");
    }
    // The columns are key, kind and value. The first two numbers lie just outside the 32-bit range
    // of -2147483648 to 2147483647, and the other rows have a value that does not fit their kind,
    // or a kind the store does not know.
    RawSql(tmp / "profile.db",
           "INSERT INTO prefs VALUES ('too.big', 'int', 2147483648);"
           "INSERT INTO prefs VALUES ('too.small', 'int', -2147483649);"
           "INSERT INTO prefs VALUES ('int.as.text', 'int', '12');"
           "INSERT INTO prefs VALUES ('text.as.int', 'string', 12);"
           "INSERT INTO prefs VALUES ('real', 'int', 1.5);"
           "INSERT INTO prefs VALUES ('null', 'string', NULL);"
           "INSERT INTO prefs VALUES ('unknown.kind', 'float', 1);");
    // Starts before the open, so a warning counts whether it is logged while loading or at the
    // first read.
    LogCapture log;
    auto opened = OpenProfile(tmp.path());
    // Bad rows do not make the profile corrupt: it opens normally and its good rows stay readable.
    ASSERT_EQ(opened.status, ProfileOpenStatus::Opened) << log.Dump();
    auto& store = *opened.store;
    for (const char* key :
         {"too.big", "too.small", "int.as.text", "text.as.int", "real", "null", "unknown.kind"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.GetInt(key, -7), -7);
        EXPECT_EQ(store.GetString(key, "def"), "def");
        // One warning in total per key, although it was read as both kinds above.
        EXPECT_EQ(log.Count(LogLevel::Warning, fmt::format("'{}'", key)), 1) << log.Dump();
    }
    // The warning for "too.big" must show the rejected value. The other out-of-range number ends
    // in 9, so it does not match.
    EXPECT_EQ(log.Count(LogLevel::Warning, "2147483648"), 1);
    EXPECT_EQ(store.GetInt("good.int"), 5);
    EXPECT_EQ(store.GetString("good.text"), "ok");

    // Writing a bad key replaces the bad row.
    store.SetInt("too.big", 9);
    opened.store.reset();
    EXPECT_EQ(OpenProfile(tmp.path()).store->GetInt("too.big"), 9);
}

TEST(SqlitePrefStore, NewerProfileFormatIsLeftUntouched) {
    TempDir tmp;
    MakeRealProfile(tmp.path());
    RawSql(tmp / "profile.db", "PRAGMA user_version = 2");
    // Read after the version change, so the comparison at the end covers only what opening, using
    // and closing the store did.
    const std::string before = ReadBytes(tmp / "profile.db");
    LogCapture log;
    auto opened = OpenProfile(tmp.path());
    EXPECT_EQ(opened.status, ProfileOpenStatus::InMemoryFallback);
    EXPECT_EQ(log.Count(LogLevel::Error, "newer version"), 1) << log.Dump();
    opened.store->SetInt("session.only", 1);
    EXPECT_EQ(opened.store->GetInt("session.only"), 1);
    // Closing comes before the comparison so that anything written on close would be noticed too.
    opened.store.reset();
    EXPECT_EQ(ReadBytes(tmp / "profile.db"), before);
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

TEST(SqlitePrefStore, LogFilesLeftWithoutTheirProfileAreNotReplayed) {
    TempDir tmp;
    const fs::path profile = tmp / "profile.db";
    // Keep a connection open so the log is not folded in, and copy it as it stands.
    std::string wal;
    {
        auto opened = OpenProfile(tmp.path());
        opened.store->SetString("old.driver", "Ana");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
        // sqlite3_open does not read the file yet. The query makes this second connection really
        // use the database, so that closing the store below is not the last close, which would
        // fold the log in and delete it.
        ASSERT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
        // Copied while both connections are open, when the write of "old.driver" is still in the
        // log.
        wal = ReadBytes(profile.string() + "-wal");
        opened.store.reset();
        // This is now the last connection, and by default its close would fold the log into the
        // main file. The option turns that off.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_FALSE(wal.empty());
    for (const char* f : {"profile.db", "profile.db-wal", "profile.db-shm"})
        fs::remove(tmp / f);
    // Leaves a valid log with no database beside it. If the new profile took this log as its own,
    // "old.driver" could come back.
    WriteBytes(profile.string() + "-wal", wal);

    auto opened = OpenProfile(tmp.path());
    EXPECT_EQ(opened.status, ProfileOpenStatus::CreatedFresh);
    EXPECT_TRUE(opened.store->All().empty());
    // The stray log is kept, renamed, for anyone who wants to dig the old data out of it.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("profile.db.orphan-") && name.ends_with("-wal")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), wal);
    opened.store->SetInt("new", 1);
    opened.store.reset();
    auto reopened = OpenProfile(tmp.path());
    EXPECT_EQ(reopened.status, ProfileOpenStatus::Opened);
    // Just "new" is there, so the old log was not picked up on the second start either.
    EXPECT_EQ(reopened.store->All().size(), 1u);
}

TEST(SqlitePrefStore, UnusableFolderFallsBackToMemory) {
    TempDir tmp;
    WriteBytes(tmp / "plain-file", "x");
    // The first path is a file where a folder is needed. The second lies beneath that file, so the
    // folder cannot be created.
    for (const fs::path& dir : {tmp / "plain-file", tmp / "plain-file" / "profile"}) {
        SCOPED_TRACE(dir.string());
        // A new capture for each path: the first path is a prefix of the second, so with a shared
        // one the second path's error would also match the first.
        LogCapture log;
        auto opened = OpenProfile(dir);
        EXPECT_EQ(opened.status, ProfileOpenStatus::InMemoryFallback);
        ASSERT_NE(opened.store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, dir.string()), 1) << log.Dump();
        opened.store->SetString("driver", "Ana");
        EXPECT_EQ(opened.store->GetString("driver"), "Ana");
    }
    EXPECT_EQ(ReadBytes(tmp / "plain-file"), "x");
}

TEST(SqlitePrefStore, SecondInstanceIsReportedAndBothKeepWorking) {
    TempDir tmp;
    // The first store stays alive during the second open and keeps its hold on the folder, which
    // is how the second one learns that it is not alone.
    auto first = OpenProfile(tmp.path());
    LogCapture log;
    auto second = OpenProfile(tmp.path());
    EXPECT_FALSE(first.inUseByAnotherInstance);
    EXPECT_TRUE(second.inUseByAnotherInstance);
    EXPECT_EQ(second.status, ProfileOpenStatus::Opened);
    // Both instances live in this process, so the pid that the warning gives for the holder is the
    // test's own.
    EXPECT_EQ(log.Count(LogLevel::Warning, fmt::format("pid {}", ::getpid())), 1) << log.Dump();

    // The writes alternate between the two stores, so each has to keep working right after the
    // other changed the file. With 20 keys each, the reopened profile must hold 40.
    for (int i = 0; i < 20; ++i) {
        first.store->SetInt(fmt::format("first.{}", i), i);
        second.store->SetInt(fmt::format("second.{}", i), i);
    }
    first.store.reset();
    second.store.reset();
    auto reopened = OpenProfile(tmp.path());
    EXPECT_EQ(reopened.status, ProfileOpenStatus::Opened);
    EXPECT_FALSE(reopened.inUseByAnotherInstance) << "the lock goes with the instance";
    EXPECT_EQ(reopened.store->All().size(), 40u);
    EXPECT_EQ(reopened.store->GetInt("first.19"), 19);
    EXPECT_EQ(reopened.store->GetInt("second.19"), 19);
}

TEST(SqlitePrefStore, DamagedProfileHeldByAnotherGameIsLeftAlone) {
    TempDir tmp;
    // Stand in for a running game holding the folder.
    int other = ::open((tmp / "profile.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, not to the process. The store's own open
    // of the lock file therefore conflicts with this one just as it would with another process.
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // Plain text like this is moved aside when the folder is free, as the TextFile damage case
    // shows. While another game holds the folder it must stay in place, because that game may be
    // using the file.
    WriteBytes(tmp / "profile.db", "not a database");
    LogCapture log;
    auto opened = OpenProfile(tmp.path());
    ::close(other);
    EXPECT_TRUE(opened.inUseByAnotherInstance);
    EXPECT_EQ(opened.status, ProfileOpenStatus::InMemoryFallback);
    EXPECT_EQ(log.Count(LogLevel::Error, "another running game"), 1) << log.Dump();
    EXPECT_EQ(ReadBytes(tmp / "profile.db"), "not a database");
    EXPECT_TRUE(opened.backupPath.empty());
}

TEST(SqlitePrefStore, ConcurrentWritersFromThreads) {
    TempDir tmp;
    auto opened = OpenProfile(tmp.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. The store is
        // captured by reference, which is sound because the threads are joined before it is
        // closed.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                opened.store->SetInt(fmt::format("t{}.{}", t, i), i);
                opened.store->SetInt("shared", t);
                (void)opened.store->GetInt("shared");
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Read after the joins, when no write is in progress. Which thread wrote last varies, so the
    // reopened store is compared with this value and not with a fixed one.
    const int shared = opened.store->GetInt("shared");
    opened.store.reset();
    auto reopened = OpenProfile(tmp.path());
    // Four threads with 25 keys each make 100, plus "shared".
    EXPECT_EQ(reopened.store->All().size(), 101u);
    EXPECT_EQ(reopened.store->GetInt("shared"), shared) << "disk and cache must agree on the last write";
}

// ---------------------------------------------------------------------------------------------------------
// A killed game loses no write that returned and never leaves a damaged profile.

TEST(SqlitePrefStore, WritesThatReturnedSurviveSigkill) {
    TempDir tmp;
    // The folder does not exist yet, so early kills can also hit its creation. All runs use the
    // same one, so each profile has been through the kills before it.
    const std::string dir = (tmp / "profile").string();
    // Seeded differently each time, so repeated test runs kill the writer at other moments.
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 20);
    // Guards against an empty pass: if the writer never got as far as writing, the checks on its
    // values would have nothing to check.
    int runsWithWrites = 0;

    for (int run = 1; run <= 30; ++run) {
        SCOPED_TRACE(fmt::format("run {}", run));
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child keeps the pipe only as its stdout. The parent closes its own write end after
        // the spawn, otherwise the read loop after the kill would never reach end of file.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::string runArg = std::to_string(run);
        // argv wants pointers to writable characters, hence the casts. The writer gets the profile
        // folder and the run number.
        char* argv[] = {const_cast<char*>(HT_CRASH_WRITER_BIN), const_cast<char*>(dir.c_str()), runArg.data(),
                        nullptr};
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, HT_CRASH_WRITER_BIN, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ASSERT_EQ(spawned, 0) << "cannot start " << HT_CRASH_WRITER_BIN;

        // Odd runs die at a random moment from the start (opening and creating included); even runs at a
        // random moment once writes are flowing.
        std::string printed;
        char buf[4096];
        if (run % 2 == 0) {
            // Reads until one full line has arrived, which means the first write has returned. It
            // also ends at end of file, so a writer that quits early cannot hang the test.
            for (ssize_t n;
                 printed.find('\n') == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0;) {
                printed.append(buf, static_cast<size_t>(n));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, so the profile is not opened while the dying
        // process still holds it.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A writer that exited or crashed by itself was not cut off by the kill, so its run would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own: " << status;
        // What the writer printed before dying is still in the pipe. The loop ends at end of file,
        // since no process holds the write end any more.
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            printed.append(buf, static_cast<size_t>(n));
        ::close(out[0]);
        // Only complete lines count: a half-printed number was cut off by the kill.
        printed.erase(printed.find_last_of('\n') == std::string::npos ? 0 : printed.find_last_of('\n') + 1);
        // The highest index whose write is known to have returned, or -1 if none was reported.
        int last = -1;
        std::istringstream lines(printed);
        for (int index; lines >> index;) {
            // Indexes must run 0, 1, 2 without gaps, because the check below takes all keys from 0
            // to last as written.
            EXPECT_EQ(index, last + 1);
            last = index;
        }

        auto opened = OpenProfile(dir);
        // CreatedFresh is allowed because an early kill can come before the profile has been
        // created. Recovery or the memory fallback would mean that the kill damaged it.
        ASSERT_TRUE(opened.status == ProfileOpenStatus::Opened ||
                    opened.status == ProfileOpenStatus::CreatedFresh)
            << ToString(opened.status);
        for (int i = 0; i <= last; ++i) {
            // The run number is part of the value because earlier runs left the same keys in this
            // folder. In run 3, k12 must be 3000012; 2000012 would be a leftover from run 2 and so
            // a lost write.
            ASSERT_EQ(opened.store->GetInt(fmt::format("k{}", i), -1), run * 1000000 + i) << "k" << i;
        }
        if (last >= 0) {
            ++runsWithWrites;
            const std::string lastWrite = opened.store->GetString("last");
            const std::string prefix = fmt::format("{}:", run);
            ASSERT_TRUE(lastWrite.starts_with(prefix)) << lastWrite;
            // The stored text is the run and an index, such as "4:17". It may be ahead of the
            // output, since the kill can fall between a write and its printed line: with last at
            // 16, 17 passes and 15 fails.
            EXPECT_GE(std::stoi(lastWrite.substr(prefix.size())), last);
        }
    }
    // Of the 30 runs 15 are even, and each of those waits for a printed line. Odd runs may add to
    // the count but are not relied on.
    EXPECT_GE(runsWithWrites, 15) << "every even run waits for the first write";
}

// ---------------------------------------------------------------------------------------------------------
// Where the player's folders are.

UserEnvironment FakeEnv(std::map<std::string, std::string> vars,
                        std::optional<fs::path> accountHome = fs::path("/home/account")) {
    UserEnvironment env;
    // The lambda owns the map, so the environment stays valid after FakeEnv returns.
    env.getenv = [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        // An unset variable gives nullopt while one set to "" gives an empty string. The tables
        // below use both, and the path functions must handle each.
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    // Tests can pass nullopt as the account home to stand for an account without a home folder.
    env.accountHome = [accountHome] { return accountHome; };
    return env;
}

struct PathCase {
    const char* what;
    std::map<std::string, std::string> vars;
    fs::path expected;
    // The last member, with a default, so rows without a flag can leave it out. nullopt means no
    // flag was given, while fs::path() is a flag given as empty.
    std::optional<fs::path> flag = std::nullopt;
};

TEST(DataPaths, ProfileDir) {
    // The rows fix the order of precedence: flag, HIGHTRACK_DATA_DIR, XDG_DATA_HOME, HOME, account
    // home. The first two are used as given, XDG_DATA_HOME gets "hightrack" appended, and a home
    // gets ".local/share/hightrack". Empty values fall through to the next source, and so does a
    // relative XDG_DATA_HOME.
    const std::vector<PathCase> cases = {
        {"flag wins over everything",
         {{"HIGHTRACK_DATA_DIR", "/env"}, {"HOME", "/h"}},
         "/from/flag",
         "/from/flag"},
        {"relative flag kept as given", {{"HOME", "/h"}}, "rel/dir", "rel/dir"},
        {"empty flag counts as absent", {{"HOME", "/h"}}, "/h/.local/share/hightrack", fs::path()},
        {"game variable", {{"HIGHTRACK_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/x"}}, "/env"},
        {"empty game variable", {{"HIGHTRACK_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}}, "/x/hightrack"},
        {"XDG data home", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/hightrack"},
        {"relative XDG data home ignored",
         {{"XDG_DATA_HOME", "x/data"}, {"HOME", "/h"}},
         "/h/.local/share/hightrack"},
        {"empty XDG data home ignored", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/hightrack"},
        {"home", {{"HOME", "/h"}}, "/h/.local/share/hightrack"},
        {"no HOME: account home", {}, "/home/account/.local/share/hightrack"},
        {"empty HOME: account home", {{"HOME", ""}}, "/home/account/.local/share/hightrack"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileDir(c.flag, FakeEnv(c.vars)), c.expected) << c.what;
}

TEST(DataPaths, ConfigDir) {
    // The same fallback chain as for the data folder, but without a flag or a game variable. The
    // flag member of PathCase stays unused here.
    const std::vector<PathCase> cases = {
        {"XDG config home", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/h"}}, "/cfg/hightrack"},
        {"relative XDG config home ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/h"}},
         "/h/.config/hightrack"},
        {"home", {{"HOME", "/h"}}, "/h/.config/hightrack"},
        {"no HOME: account home", {}, "/home/account/.config/hightrack"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigDir(FakeEnv(c.vars)), c.expected) << c.what;
}

TEST(DataPaths, HomeWithoutAnyHomeIsTheCurrentDirectory) {
    EXPECT_EQ(HomeDir(FakeEnv({}, std::nullopt)), fs::current_path());
}

TEST(DataPaths, PicturesDir) {
    // A real folder is needed because PicturesDir reads user-dirs.dirs from disk, which the faked
    // variables cannot stand in for.
    TempDir home;
    const std::string h = home.path().string();
    struct Case {
        const char* what;
        std::map<std::string, std::string> vars;
        const char* userDirs;  // contents of ~/.config/user-dirs.dirs, or null for no file
        fs::path expected;
    };
    // Two rows are easy to misread. In the escapes row the file itself contains backslash-quote
    // pairs, which must come out as bare quotes in the path. In "home itself" the value ends in a
    // slash, and since fs::path treats "/a/" and "/a" as different, the result must have dropped
    // it.
    const std::vector<Case> cases = {
        {"variable wins over the file",
         {{"XDG_PICTURES_DIR", "/shots"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/shots"},
        {"relative variable ignored",
         {{"XDG_PICTURES_DIR", "shots"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home / "Bilder"},
        {"file relative to home",
         {},
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home / "Bilder"},
        {"file absolute", {}, "XDG_PICTURES_DIR=\"/media/photos\"\n", "/media/photos"},
        {"file value with spaces and escapes",
         {},
         "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n",
         home / "My \"Pics\""},
        {"commented-out line ignored", {}, "#XDG_PICTURES_DIR=\"$HOME/Old\"\n", home / "Pictures"},
        {"relative value in file ignored", {}, "XDG_PICTURES_DIR=\"Bilder\"\n", home / "Pictures"},
        {"home itself", {}, "XDG_PICTURES_DIR=\"$HOME/\"\n", home.path()},
        {"similar name is not a match", {}, "XDG_PICTURES_DIR_OLD=\"/nope\"\n", home / "Pictures"},
        {"no file", {}, nullptr, home / "Pictures"},
    };
    // WriteBytes does not create parent folders, so without this the file would silently never be
    // written.
    fs::create_directories(home / ".config");
    for (const auto& c : cases) {
        // Removes the file of the previous case, so that a case with null really runs without one.
        fs::remove(home / ".config/user-dirs.dirs");
        if (c.userDirs) WriteBytes(home / ".config/user-dirs.dirs", c.userDirs);
        auto vars = c.vars;
        // Set here and not in the table, because the temporary home has a new path on each run.
        vars["HOME"] = h;
        EXPECT_EQ(PicturesDir(FakeEnv(vars)), c.expected) << c.what;
    }

    // The file is looked up under XDG_CONFIG_HOME when that is set.
    TempDir config;
    // The file lies directly in the config folder, with no subfolder, while $HOME inside it still
    // stands for the home folder and not for XDG_CONFIG_HOME.
    WriteBytes(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromXdgConfig\"\n");
    EXPECT_EQ(PicturesDir(FakeEnv({{"HOME", h}, {"XDG_CONFIG_HOME", config.path().string()}})),
              home / "FromXdgConfig");
}

}  // namespace
}  // namespace ht
