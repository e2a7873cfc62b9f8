/*
 * Sends log lines to stderr and to registered callbacks from one process-wide state guarded by a
 * mutex. A write prints and copies the subscriber list under the lock, then calls the copies after
 * releasing it, so a callback can itself log, subscribe or unsubscribe without deadlocking on that
 * mutex.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace ht {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready; C++ makes
    // this initialisation thread-safe.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    auto& state = State();
    // These are copies: a subscriber removed by another thread after the copy is made still
    // receives this line.
    std::vector<Subscriber> subscribers;
    {
        std::lock_guard lock(state.mutex);
        if (level >= state.consoleLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        for (auto& [id, s] : state.subscribers)
            subscribers.push_back(s);
    }
    LogLine line{level, std::move(text)};
    for (auto& s : subscribers)
        s(line);
}

int Log::Subscribe(Subscriber subscriber) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.subscribers, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = level;
}

}  // namespace ht
