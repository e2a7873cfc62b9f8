/*
 * Keeps coroutines and delayed calls, and resumes or calls them when the frame's clocks say they
 * are due. A coroutine runs until it awaits; the awaiter records through Suspend what it waits
 * for, and Tick tests that record with Due before resuming it. Stopping and cancelling just mark
 * an item, and Sweep frees marked and finished ones once no tick or start is in progress.
 * Sequences and timer calls can therefore stop others, or themselves, while they run.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/World.h"

#include <algorithm>

namespace ht {
namespace {
// Frames are whole numbers of a float step; waits compare with a little slack so that sixty frames of 1/60 s
// make one second.
constexpr double kTimeSlack = 1e-7;
}  // namespace

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Coroutine::promise_type> h) noexcept {
    auto& run = *h.promise().run;
    // h is the coroutine that awaits, which may be nested inside the root; the next resume has to
    // continue there.
    run.leaf = h;
    run.scheduler->Suspend(run, kind, seconds, std::move(until));
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e->root) e->root.destroy();
}

double Scheduler::Now(TimeKind kind) const {
    return kind == TimeKind::Game ? time_.time : time_.unscaledTime;
}

void Scheduler::Suspend(detail::CoroutineRun& run, WaitKind kind, double seconds,
                        std::function<bool()> until) {
    run.wait = kind;
    run.until = std::move(until);
    // The frame number makes even a wait of 0 seconds last until a later frame.
    run.frame = time_.frameCount;
    switch (kind) {
        case WaitKind::GameTime:
            run.wakeAt = time_.time + seconds;
            break;
        case WaitKind::RealTime:
            run.wakeAt = time_.unscaledTime + seconds;
            break;
        default:
            run.wakeAt = 0;
            break;
    }
}

CoroutineId Scheduler::Start(Component* owner, Coroutine c) {
    if (!c) return 0;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->root = c.Release();
    e->run = std::make_unique<detail::CoroutineRun>();
    e->run->scheduler = this;
    e->run->leaf = e->root;
    e->root.promise().run = e->run.get();
    // Entries are held by pointer, so ref stays valid when the sequence starts others and the
    // vector grows.
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    // Runs at once up to its first wait, as a caller expects of starting a sequence.
    ++ticking_;
    ref.run->leaf.resume();
    --ticking_;
    // Copied first, since Sweep frees the entry if the sequence has already finished.
    CoroutineId id = ref.id;
    Sweep();
    return id;
}

void Scheduler::Stop(CoroutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->stopped = true;
    Sweep();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    Sweep();
}

bool Scheduler::IsRunning(CoroutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e->id == id && !e->stopped && !e->run->done; });
}

void Scheduler::AddTimer(Component* owner, std::string name, double delay, double repeat, TimeKind kind,
                         std::function<void()> fn) {
    auto t = std::make_unique<Timer>();
    t->id = nextTimerId_++;
    t->owner = owner;
    t->name = std::move(name);
    t->due = Now(kind) + std::max(0.0, delay);
    t->repeat = repeat;
    t->kind = kind;
    t->fn = std::move(fn);
    timers_.push_back(std::move(t));
}

void Scheduler::CancelTimers(const Component* owner, std::string_view name) {
    for (auto& t : timers_)
        if (t->owner == owner && (name.empty() || t->name == name)) t->cancelled = true;
    Sweep();
}

bool Scheduler::HasTimer(const Component* owner, std::string_view name) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) {
        return t->owner == owner && !t->cancelled && (name.empty() || t->name == name);
    });
}

void Scheduler::Forget(const Component* owner) {
    StopAll(owner);
    CancelTimers(owner, "");
}

bool Scheduler::Due(const detail::CoroutineRun& run) const {
    switch (run.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return time_.frameCount > run.frame;
        case WaitKind::GameTime:
            return time_.time + kTimeSlack >= run.wakeAt && time_.frameCount > run.frame;
        case WaitKind::RealTime:
            return time_.unscaledTime + kTimeSlack >= run.wakeAt && time_.frameCount > run.frame;
        case WaitKind::Until:
            // The predicate is not tried in the frame the wait began, and a missing one counts as
            // met.
            return time_.frameCount > run.frame && (!run.until || run.until());
    }
    return true;
}

void Scheduler::Tick() {
    // While this is above 0 Sweep does nothing, so the indexes below stay valid. It is a count
    // because Start may run inside a tick.
    ++ticking_;
    // Sequences and timers added during this tick wait for the next one.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped || e->run->done || !Due(*e->run)) continue;
        e->run->wait = WaitKind::None;
        e->run->leaf.resume();
    }
    // Read after the sequences ran, so a timer they add with no delay is called in this same tick,
    // while one added by a timer call waits.
    std::size_t m = timers_.size();
    for (std::size_t i = 0; i < m; ++i) {
        Timer* t = timers_[i].get();
        if (t->cancelled || Now(t->kind) + kTimeSlack < t->due) continue;
        if (t->repeat > 0) {
            // Stepping from the due time keeps the rhythm, and a late timer catches up one call a
            // tick: due at 1.0 with repeat 0.5, at time 2.2 it is called and moves to 1.5, then is
            // called on the next two ticks as well.
            t->due += t->repeat;
        } else {
            t->cancelled = true;
        }
        auto fn = t->fn;  // the call may cancel (and so free) this timer
        fn();
    }
    --ticking_;
    Sweep();
}

void Scheduler::Sweep() {
    if (ticking_ > 0) return;
    std::erase_if(entries_, [](auto& e) {
        if (e->stopped || e->run->done) {
            // Start took the handle over from the Coroutine, so the frame would leak if it were
            // not destroyed here.
            if (e->root) e->root.destroy();
            e->root = {};
            return true;
        }
        return false;
    });
    std::erase_if(timers_, [](auto& t) { return t->cancelled; });
}

// Stopped or finished entries still waiting for Sweep are left out.
std::size_t Scheduler::CoroutineCount() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](auto& e) { return !e->stopped && !e->run->done; });
}

std::size_t Scheduler::TimerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->cancelled; });
}

}  // namespace ht
