// Paying rewards: the coins and the claim mark go to the profile together, a claim pays once, and a
// claimer killed at any moment neither loses a claim it reported nor pays one twice.

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/core/Keys.h"
#include "game/rewards/RewardLedger.h"
#include "game/rewards/UIManager.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(RewardLedger, AClaimPaysOnceAndWritesItsMarksWithTheCoins) {
    ht::MemoryPreferenceStore prefs;
    prefs.SetInt(Keys::TotalPoint, 50);
    EXPECT_TRUE(ClaimOnce(prefs, "CollectMission2", 300, {{"car3", 1}}));
    EXPECT_EQ(prefs.GetInt(Keys::TotalPoint), 350);
    EXPECT_EQ(prefs.GetInt("CollectMission2"), 1);
    EXPECT_EQ(prefs.GetInt("car3"), 1);
    EXPECT_FALSE(ClaimOnce(prefs, "CollectMission2", 300));
    EXPECT_EQ(prefs.GetInt(Keys::TotalPoint), 350);
}

TEST(RewardLedger, TheCoinTotalStaysWithinTheStoredRange) {
    ht::MemoryPreferenceStore prefs;
    prefs.SetInt(Keys::TotalPoint, std::numeric_limits<std::int32_t>::max() - 10);
    PayReward(prefs, 2000, {});
    EXPECT_EQ(prefs.GetInt(Keys::TotalPoint), std::numeric_limits<std::int32_t>::max());
    prefs.SetInt(Keys::TotalPoint, -40);  // a damaged profile
    PayReward(prefs, 10, {});
    EXPECT_EQ(prefs.GetInt(Keys::TotalPoint), 0);
}

TEST(BigBonusClock, MinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{120, "2:00"}, {65, "1:05"}, {600, "10:00"}, {59, "0:59"},
                                                 {9, "0:09"},   {0, "0:00"},  {-3, "0:00"}};
    for (auto [remaining, text] : cases)
        EXPECT_EQ(UIManager::BigBonusClock(remaining), text) << remaining;
}

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "ht-rewards-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The same profile is claimed into run after run, each run killed at a random moment; every restarted run
// first goes over the claims already made, which must pay nothing.
TEST(RewardDurability, AKilledClaimNeverPaysTwiceAndNeverLosesTheClaim) {
    TempDir tmp;
    const std::string dir = (tmp.path() / "profile").string();
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 25);
    int lastReported = -1;
    for (int run = 1; run <= 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        char* argv[] = {const_cast<char*>(HT_REWARD_CLAIMER_BIN), const_cast<char*>(dir.c_str()), nullptr};
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, HT_REWARD_CLAIMER_BIN, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ASSERT_EQ(spawned, 0) << "cannot start " << HT_REWARD_CLAIMER_BIN;
        // The kill lands at a random moment of new claims, not of the start-up or of going over the old
        // ones: on a slow or loaded machine (sanitizers) either can take longer than the whole random delay,
        // and then no run would get further than the one before.
        std::string printed;
        char buf[4096];
        auto claimedNew = [&] {
            std::istringstream lines(printed.substr(0, printed.find_last_of('\n') + 1));
            for (int index; lines >> index;)
                if (index > lastReported) return true;
            return false;
        };
        pollfd ready{out[0], POLLIN, 0};
        while (!claimedNew() && ::poll(&ready, 1, 10000) > 0) {
            ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            printed.append(buf, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            printed.append(buf, static_cast<size_t>(n));
        ::close(out[0]);
        printed.erase(printed.find_last_of('\n') == std::string::npos ? 0 : printed.find_last_of('\n') + 1);
        std::istringstream lines(printed);
        for (int index; lines >> index;)
            lastReported = std::max(lastReported, index);

        auto opened = ht::SqlitePreferenceStore::Open(dir);
        ASSERT_NE(opened.status, ht::ProfileOpenStatus::InMemoryFallback);
        ASSERT_NE(opened.status, ht::ProfileOpenStatus::RecoveredFromCorrupt);
        int marks = 0;
        for (const auto& [key, value] : opened.store->All())
            if (key.starts_with("claim") && std::get<std::int32_t>(value) == 1) ++marks;
        // Every reported claim is there, and the coins are exactly the marked claims' coins.
        for (int i = 0; i <= lastReported; ++i)
            ASSERT_EQ(opened.store->GetInt("claim" + std::to_string(i)), 1) << "claim" << i;
        ASSERT_EQ(opened.store->GetInt(Keys::TotalPoint), 100 * marks);
    }
    EXPECT_GE(lastReported, 10) << "the claimer should get some claims done between kills";
}

}  // namespace
}  // namespace game
