#pragma once
// Typed multicast callback list. Handlers may add or remove handlers (even themselves) while the
// list is being invoked: removals take effect at once, additions from the next invocation.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        const EventHandle id = ++_nextId;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }
    // Makes room for `more` handlers beyond those held now, so adding them later needs no heap.
    void Reserve(std::size_t more) { _handlers.reserve(_handlers.size() + more); }
    void Remove(EventHandle id) {
        for (auto& h : _handlers)
            if (h.id == id) h.id = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    void Clear() {
        for (auto& h : _handlers) h.id = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    bool Empty() const {
        for (auto& h : _handlers)
            if (h.id != 0) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& h : _handlers) n += h.id != 0;
        return n;
    }
    // Calls every handler registered before the call started, in the order they were added.
    void Invoke(Args... args) {
        const std::size_t n = _handlers.size();
        ++_depth;
        for (std::size_t i = 0; i < n && i < _handlers.size(); ++i) {
            if (_handlers[i].id == 0) continue;
            Handler h = _handlers[i].fn;  // copy: the handler may remove itself
            h(args...);
        }
        --_depth;
        if (_depth == 0 && _dirty) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventHandle id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
        _dirty = false;
    }
    std::vector<Entry> _handlers;
    EventHandle _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace engine
