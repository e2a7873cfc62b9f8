#pragma once
// Work handed from the device's callback thread to the game's main loop. Event handlers that change game
// state (flags the game reads, the stored reward action, scenes) post here; the world's frame pump runs what
// was posted at the start of the next frame, on the main loop, also while a full-screen advert suspends the
// game.

#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace game {

class MainLoopInbox {
  public:
    // Any thread.
    void Post(std::function<void()> fn);
    // The main loop: runs everything posted so far, in order; work posted while it runs waits for the next
    // call.
    void Drain();
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

class MainLoop final : public ht::World::System {
  public:
    // The world's inbox; the first call installs it with its frame pump.
    static std::shared_ptr<MainLoopInbox> Of(ht::World& world);

    std::shared_ptr<MainLoopInbox> inbox = std::make_shared<MainLoopInbox>();
};

// A token a component holds while it lives: posted work checks it on the main loop before touching the
// component, so a callback that arrives after the component is gone does nothing.
using AliveToken = std::shared_ptr<int>;
inline AliveToken MakeAliveToken() {
    return std::make_shared<int>(0);
}

// An event handler (run on the device thread) that posts fn(args) to the main loop, to run only while the
// token lives.
template <typename Sender, typename Args>
std::function<void(Sender&, const Args&)> OnMainLoop(std::shared_ptr<MainLoopInbox> inbox,
                                                     const AliveToken& token,
                                                     std::function<void(const Args&)> fn) {
    std::weak_ptr<int> alive = token;
    return [inbox = std::move(inbox), alive, fn = std::move(fn)](Sender&, const Args& args) {
        inbox->Post([alive, fn, args] {
            if (!alive.expired()) fn(args);
        });
    };
}

}  // namespace game
