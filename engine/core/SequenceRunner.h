#pragma once
// Schedules the background sequences of every component: each frame, every sequence whose wait is
// over takes one step. Stopping is safe from inside a sequence: a stopped entry is only marked, and
// its coroutine frame is freed after the stepping pass.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;

class SequenceRunner {
public:
    // Starts with room for a busy run's sequences (every tween, pull and effect at once), so that
    // starting one in play does not grow the lists.
    SequenceRunner();
    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    void StepAll();
    void Clear();
    std::size_t runningCount() const;

private:
    struct Entry {
        SequenceHandle id;
        const Component* owner;
        Ref<Component> ownerRef;
        Sequence sequence;  // held in the list: starting one allocates nothing once the list has grown
        bool stopped = false;
    };
    void Compact();
    std::vector<Entry> _entries;
    std::vector<Entry> _starting;  // started while stepping; joined after the pass
    SequenceHandle _next = 0;
    int _depth = 0;
};

}  // namespace engine
