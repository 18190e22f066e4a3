// Hook<Args...>: a multicast callback. Subscribers run in subscription order over a snapshot
// of the list taken when the invocation starts; a handler may invoke hooks again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using HookId = std::uint64_t;

template <class... Args>
class Hook {
public:
    using Fn = std::function<void(Args...)>;

    HookId Subscribe(Fn fn) {
        HookId id = ++nextId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
        return id;
    }
    // Hook += handler, as the game code reads best.
    HookId operator+=(Fn fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(HookId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    bool HasSubscribers() const { return !entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

    // Calls every subscriber present when the call starts; one removed meanwhile is skipped.
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->live) e->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        HookId id;
        Fn fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    HookId nextId_ = 0;
};

}  // namespace eng
