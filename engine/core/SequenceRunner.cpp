#include "engine/core/SequenceRunner.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SequenceRunner::SequenceRunner() {
    constexpr std::size_t kRunningAhead = 256;
    _entries.reserve(kRunningAhead);
    _starting.reserve(kRunningAhead);
}

SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning(std::string("A sequence cannot start on the inactive object \"") +
                     owner.gameObject().name + "\"");
        return 0;
    }
    const SequenceHandle id = ++_next;
    // Join the list first so the sequence can stop itself (or be waited for) within its first step.
    // The step may start more sequences and so move this one within the list: it keeps its own
    // copy of the frame and never looks at the Sequence object again.
    std::vector<Entry>& list = _depth > 0 ? _starting : _entries;
    list.push_back(Entry{id, &owner, Ref<Component>(&owner), std::move(sequence)});
    ++_depth;
    list.back().sequence.Step();
    --_depth;
    if (_depth == 0) Compact();
    return id;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    for (auto* list : {&_entries, &_starting})
        for (auto& e : *list)
            if (e.id == handle) e.stopped = true;
    if (_depth == 0) Compact();
}

void SequenceRunner::StopAll(const Component& owner) {
    for (auto* list : {&_entries, &_starting})
        for (auto& e : *list)
            if (e.owner == &owner) e.stopped = true;
    if (_depth == 0) Compact();
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    for (auto* list : {&_entries, &_starting})
        for (auto& e : *list)
            if (e.id == handle) return !e.stopped && !e.sequence.Done();
    return false;
}

void SequenceRunner::StepAll() {
    ++_depth;
    for (std::size_t i = 0, n = _entries.size(); i < n; ++i) {
        Entry& e = _entries[i];
        if (e.stopped) continue;
        if (!e.ownerRef || e.sequence.Done()) {
            e.stopped = true;
            continue;
        }
        if (!e.sequence.Ready()) continue;
        // The step may clear the list (a new scene): it is looked at again only if still there.
        const void* frame = e.sequence.frame();
        e.sequence.Step();
        if (i < _entries.size() && _entries[i].sequence.frame() == frame && _entries[i].sequence.Done())
            _entries[i].stopped = true;
    }
    --_depth;
    Compact();
}

void SequenceRunner::Compact() {
    if (_depth > 0) return;
    for (auto& e : _starting) _entries.push_back(std::move(e));
    _starting.clear();
    std::erase_if(_entries, [](const Entry& e) { return e.stopped || e.sequence.Done(); });
}

void SequenceRunner::Clear() {
    _entries.clear();
    _starting.clear();
}

std::size_t SequenceRunner::runningCount() const {
    std::size_t n = 0;
    for (auto* list : {&_entries, &_starting})
        for (auto& e : *list) n += !e.stopped && !e.sequence.Done();
    return n;
}

}  // namespace engine
