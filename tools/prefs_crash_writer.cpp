// Writes preferences as fast as it can until it is killed, for the profile durability test:
//   hightrack_prefs_crash_writer <profile-dir> <run> [count]
// Sets k<i> = run * 1000000 + i and last = "<run>:<i>" for i = 0, 1, ... and prints i on its own line once
// both writes have returned. The test kills it at a random moment and checks that every reported write is
// in the profile.

#include "engine/platform/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <profile-dir> <run> [count]\n", argv[0]);
        return 2;
    }
    ht::Log::SetConsoleLevel(ht::LogLevel::Warning);
    const int run = std::atoi(argv[2]);
    const int count = argc > 3 ? std::atoi(argv[3]) : 1000000;
    auto opened = ht::SqlitePreferenceStore::Open(argv[1]);
    if (opened.status == ht::ProfileOpenStatus::InMemoryFallback) return 1;
    for (int i = 0; i < count; ++i) {
        opened.store->SetInt("k" + std::to_string(i), run * 1000000 + i);
        opened.store->SetString("last", std::to_string(run) + ":" + std::to_string(i));
        // write(2), not stdio: nothing may sit in a buffer when the process dies.
        std::string line = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
    return 0;
}
