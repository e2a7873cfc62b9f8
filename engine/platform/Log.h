#pragma once
// The engine's log: lines go to stderr (unless muted) and to every subscriber.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace ht {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Subscriber = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string text);
    // Returns an id for Unsubscribe. Subscribers are called on the thread that writes.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);
    // Lines below this level are not printed to stderr (subscribers still get them).
    static void SetConsoleLevel(LogLevel level);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace ht
