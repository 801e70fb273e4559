#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A sequence ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A sequence ended with an unknown exception");
    }
}

void Sequence::Release() {
    if (!_h) return;
    if (_h.promise().running)
        _h.promise().orphaned = true;  // Step() frees it when the running step returns
    else
        _h.destroy();
    _h = {};
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        Release();
        _h = std::exchange(o._h, {});
    }
    return *this;
}

Sequence::~Sequence() { Release(); }

bool Sequence::Step() {
    if (Done()) return false;
    // Work on a copy of the handle: the step may replace or destroy the Sequence that owns it
    // (a state replacing itself), in which case the frame is freed here once the step is over.
    Handle h = _h;
    auto& p = h.promise();
    p.running = true;
    bool resumeSelf = true;
    if (p.child) {
        p.child->Step();
        if (p.child && !p.child->Done())
            resumeSelf = false;
        else
            p.child.reset();  // the awaited sequence ended: go on at once
    }
    if (resumeSelf && !p.orphaned) {
        p.wait = {};
        h.resume();
    }
    if (p.orphaned) {
        h.destroy();
        return false;
    }
    p.running = false;
    return !h.done();
}

const SequenceWait& Sequence::CurrentWait() const {
    static const SequenceWait none;
    if (Done()) return none;
    const auto& p = _h.promise();
    if (p.child && !p.child->Done()) return p.child->CurrentWait();
    return p.wait;
}

bool Sequence::Ready() const {
    if (Done()) return false;
    const SequenceWait& w = CurrentWait();
    const World& world = World::Current();
    if (w.kind != SequenceWait::Kind::None && world.clock.frameCount <= w.frame) return false;
    switch (w.kind) {
        case SequenceWait::Kind::None:
        case SequenceWait::Kind::Frame: return true;
        case SequenceWait::Kind::GameSeconds: return world.clock.time >= w.until;
        case SequenceWait::Kind::RealSeconds: return world.clock.unscaledTime >= w.until;
        case SequenceWait::Kind::Until: return !w.condition || w.condition();
        case SequenceWait::Kind::Sequence: return !world.sequences.IsRunning(w.other);
    }
    return true;
}

bool Sequence::await_suspend(Handle parent) {
    auto& child = parent.promise().child;
    child = std::make_unique<Sequence>(std::move(*this));
    // Run the child's first step at once, as if its code were inline.
    child->Step();
    if (child->Done()) {
        child.reset();
        return false;  // ended within its first step: the parent goes straight on
    }
    return true;
}

namespace {
SequenceWait& NewWait(Sequence::Handle h, SequenceWait::Kind kind) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.frame = World::Current().clock.frameCount;
    return w;
}
}  // namespace

void NextFrame::await_suspend(Sequence::Handle h) const { NewWait(h, SequenceWait::Kind::Frame); }

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& w = NewWait(h, SequenceWait::Kind::GameSeconds);
    w.until = double(World::Current().clock.time) + seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
    auto& w = NewWait(h, SequenceWait::Kind::RealSeconds);
    w.until = double(World::Current().clock.unscaledTime) + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& w = NewWait(h, SequenceWait::Kind::Until);
    w.condition = condition;
}

bool WaitForSequence::await_ready() const { return !World::Current().sequences.IsRunning(handle); }

void WaitForSequence::await_suspend(Sequence::Handle h) const {
    auto& w = NewWait(h, SequenceWait::Kind::Sequence);
    w.other = handle;
}

}  // namespace engine
