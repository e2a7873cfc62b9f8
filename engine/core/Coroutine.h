#pragma once
// Timed sequences: C++20 coroutines that a component starts and the world resumes once per frame.
//
//   ht::Coroutine Blink() {
//       co_await ht::WaitForSeconds(1);          // game time: stops while the time scale is 0
//       co_await ht::WaitForSecondsRealtime(1);  // real time: runs on while paused
//       co_await ht::NextFrame();
//       co_await OtherSequence();                // runs the inner sequence to its end first
//   }
//
// A sequence belongs to the component that started it and stops when that component is disabled or destroyed.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace ht {

class Scheduler;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until };

namespace detail {
// State shared by the outermost sequence and the inner sequences it awaits.
struct CoroutineRun {
    std::coroutine_handle<> leaf;  // the innermost sequence, resumed next
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    long long frame = 0;
    std::function<bool()> until;
    bool done = false;
    Scheduler* scheduler = nullptr;
};
}  // namespace detail

class Coroutine {
  public:
    struct promise_type {
        detail::CoroutineRun* run = nullptr;
        std::coroutine_handle<> parent;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.run->leaf = p.parent;
                    return p.parent;
                }
                p.run->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence from another one runs it at once, and the outer one continues when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) noexcept {
        auto& inner = handle_.promise();
        inner.run = outer.promise().run;
        inner.parent = outer;
        inner.run->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits in game time (scaled; a time scale of 0 holds it).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::GameTime, seconds, {}};
}
// Waits in real time (runs while the game is paused).
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealTime, seconds, {}};
}
// Continues on the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Continues on the first frame on which the condition holds (checked once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace ht
