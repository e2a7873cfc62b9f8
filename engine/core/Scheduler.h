#pragma once
// Runs the world's timed sequences and delayed calls. Each belongs to a component (or to the world when the
// owner is null) and never outlives it.

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht {

struct TimeState;

class Scheduler {
  public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence at once up to its first wait.
    CoroutineId Start(Component* owner, Coroutine c);
    void Stop(CoroutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(CoroutineId id) const;

    // A delayed call; repeat <= 0 means once.
    void AddTimer(Component* owner, std::string name, double delay, double repeat, TimeKind kind,
                  std::function<void()> fn);
    void CancelTimers(const Component* owner, std::string_view name);  // empty name: all of the owner's
    bool HasTimer(const Component* owner, std::string_view name) const;

    // Ends everything the owner had (it is being destroyed).
    void Forget(const Component* owner);

    // Resumes what is due; called once per frame by the world.
    void Tick();

    // Called by the wait awaitables.
    void Suspend(detail::CoroutineRun& run, WaitKind kind, double seconds, std::function<bool()> until);

    std::size_t CoroutineCount() const;
    std::size_t TimerCount() const;

  private:
    struct Entry {
        CoroutineId id;
        Component* owner;
        Coroutine::Handle root;
        std::unique_ptr<detail::CoroutineRun> run;
        bool stopped = false;
    };
    struct Timer {
        long long id;
        Component* owner;
        std::string name;
        double due;
        double repeat;
        TimeKind kind;
        std::function<void()> fn;
        bool cancelled = false;
    };
    bool Due(const detail::CoroutineRun& run) const;
    double Now(TimeKind kind) const;
    void Sweep();

    const TimeState& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Timer>> timers_;
    CoroutineId nextId_ = 1;
    long long nextTimerId_ = 1;
    int ticking_ = 0;
};

}  // namespace ht
