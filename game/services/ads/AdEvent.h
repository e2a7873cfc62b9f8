#pragma once
// A multicast event raised from the device's callback thread while the game adds and removes handlers on its
// main loop. The handler list is immutable once published: adding or removing builds a new list and swaps it
// in by compare-and-swap, and a raise walks the list it loaded, so neither side ever locks or sees a list
// being changed. Every event starts with one shared empty handler, so raising one that nobody subscribed to
// does nothing. Handlers run on the thread that raises.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

template <typename Sender, typename Args>
class AdEvent {
  public:
    using Handler = std::function<void(Sender&, const Args&)>;
    using HandlerId = std::uint64_t;

    AdEvent() : list_(EmptyList()) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Returns the id that Remove takes.
    HandlerId Add(Handler handler) {
        HandlerId id = nextId_.fetch_add(1) + 1;
        auto entry = std::make_shared<const Entry>(Entry{id, std::move(handler)});
        Swap([&](List& l) { l.push_back(entry); });
        return id;
    }

    void Remove(HandlerId id) {
        Swap([&](List& l) { std::erase_if(l, [id](const auto& e) { return e->id == id; }); });
    }

    void Raise(Sender& sender, const Args& args) const {
        auto snapshot = list_.load();
        for (const auto& e : *snapshot)
            e->fn(sender, args);
    }

    // Handlers, the shared empty one included.
    std::size_t HandlerCount() const { return list_.load()->size(); }

  private:
    struct Entry {
        HandlerId id;
        Handler fn;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;

    static std::shared_ptr<const List> EmptyList() {
        static const auto empty = std::make_shared<const Entry>(Entry{0, [](Sender&, const Args&) {}});
        return std::make_shared<const List>(List{empty});
    }

    template <typename Edit>
    void Swap(Edit edit) {
        auto old = list_.load();
        while (true) {
            auto next = std::make_shared<List>(*old);
            edit(*next);
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<HandlerId> nextId_{0};
};

}  // namespace game
