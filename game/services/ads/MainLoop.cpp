#include "game/services/ads/MainLoop.h"

namespace game {

void MainLoopInbox::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

void MainLoopInbox::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(items_);
    }
    for (auto& fn : batch)
        fn();
}

std::size_t MainLoopInbox::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

std::shared_ptr<MainLoopInbox> MainLoop::Of(ht::World& world) {
    if (auto* loop = world.GetSystem<MainLoop>()) return loop->inbox;
    auto& loop = world.AddSystem<MainLoop>();
    auto inbox = loop.inbox;
    world.AddFramePump([inbox](float) { inbox->Drain(); });
    return inbox;
}

}  // namespace game
