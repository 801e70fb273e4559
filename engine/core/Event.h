#pragma once
// Typed multicast callback list. Handlers may add or remove handlers (even themselves) while the
// list is being invoked: removals take effect at once, additions from the next call made from outside
// the list. While the list is being invoked its entries never move (an addition waits apart until the
// outermost call ends, and removed entries are only cleared out after it), so each handler runs where
// it is stored, without a copy of its callable.
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        const EventHandle id = ++_nextId;
        (_depth > 0 ? _added : _handlers).push_back({id, std::move(handler)});
        return id;
    }
    // Makes room for `more` handlers beyond those held now, so adding them later needs no heap.
    void Reserve(std::size_t more) { _handlers.reserve(_handlers.size() + more); }
    void Remove(EventHandle id) {
        for (auto* list : {&_handlers, &_added})
            for (auto& h : *list)
                if (h.id == id) h.id = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    void Clear() {
        for (auto* list : {&_handlers, &_added})
            for (auto& h : *list) h.id = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto* list : {&_handlers, &_added})
            for (auto& h : *list) n += h.id != 0;
        return n;
    }
    // Calls every handler registered before the call started, in the order they were added.
    void Invoke(Args... args) {
        const std::size_t n = _handlers.size();
        ++_depth;
        for (std::size_t i = 0; i < n; ++i)
            if (_handlers[i].id != 0) _handlers[i].fn(args...);
        if (--_depth > 0) return;
        if (!_added.empty()) {
            _handlers.insert(_handlers.end(), std::make_move_iterator(_added.begin()),
                             std::make_move_iterator(_added.end()));
            _added.clear();
        }
        if (_dirty) Compact();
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
    std::vector<Entry> _added;  // added while the list was being invoked
    EventHandle _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace engine
