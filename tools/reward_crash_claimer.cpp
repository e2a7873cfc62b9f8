// Claims rewards as fast as it can until it is killed, for the reward durability test:
//   hightrack_reward_crash_claimer <profile-dir> [count]
// Claim i pays 100 coins once under the mark "claim<i>" (the game's own claim path) and then prints i on
// its own line. The test kills it at a random moment and checks that every printed claim is in the profile
// and that the coins are exactly 100 per claimed mark: nothing lost, nothing paid twice.

#include "engine/platform/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/rewards/RewardLedger.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <profile-dir> [count]\n", argv[0]);
        return 2;
    }
    ht::Log::SetConsoleLevel(ht::LogLevel::Warning);
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000000;
    auto opened = ht::SqlitePreferenceStore::Open(argv[1]);
    if (opened.status == ht::ProfileOpenStatus::InMemoryFallback) return 1;
    // A restarted claimer goes over the claims already made first: they must pay nothing.
    for (int i = 0; i < count; ++i) {
        std::string mark = "claim" + std::to_string(i);
        game::ClaimOnce(*opened.store, mark, 100);
        // write(2), not stdio: nothing may sit in a buffer when the process dies.
        std::string line = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
    return 0;
}
