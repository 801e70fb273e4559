#include "engine/core/Sequence.h"

#include <algorithm>
#include <cstddef>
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

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames go straight to the heap. The lists only ever
// hold freed frames, so they are a cache, not state: nothing in them is reachable by the game. An
// empty list is refilled with a block of frames at once, each block twice the last of its class, so
// a class that has more frames alive than ever before (more coins pulled at once) reaches the heap a
// handful of times in a game rather than once per new frame.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kFirstBlockBytes = 8 * 1024;
// The classes of the frames a game's sequences mostly have (up to 1 KiB) get their first block at the
// first frame made, so a kind of sequence first started mid-run (the first magnet's pulls) finds one.
constexpr std::size_t kWarmClasses = 16;
constexpr std::size_t kLargestBlock = 1024;  // frames
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_free[kClasses] = {};
std::size_t g_nextBlock[kClasses] = {};  // frames in the class's next block; 0 before its first
std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass; }

void PushFree(std::size_t c, void* p) {
    auto* f = static_cast<FreeFrame*>(p);
    f->next = g_free[c];
    g_free[c] = f;
}

// Carves a new block of frames of class `c`: one is returned, the rest go on the class's list.
void* RefillClass(std::size_t c) {
    const std::size_t bytes = c * kClass;
    std::size_t& count = g_nextBlock[c];
    if (count == 0) count = std::max<std::size_t>(4, kFirstBlockBytes / bytes);
    auto* block = static_cast<std::byte*>(::operator new(count* bytes));
    for (std::size_t i = 1; i < count; ++i) PushFree(c, block + i * bytes);
    count = std::min(count * 2, kLargestBlock);
    return block;
}

// Gives the common classes their first block, once, at the first frame made.
void WarmOnce() {
    static const bool warmed = [] {
        for (std::size_t c = 1; c <= kWarmClasses; ++c)
            if (!g_free[c]) PushFree(c, RefillClass(c));
        return true;
    }();
    (void)warmed;
}
}  // namespace
#endif

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer frames come straight from the heap, so a use after free is still caught.
void* Sequence::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* Sequence::promise_type::operator new(std::size_t size) {
    WarmOnce();
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = g_free[c]) {
        g_free[c] = f->next;
        return f;
    }
    return RefillClass(c);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    PushFree(c, p);
}
#endif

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
    if (p.child.valid()) {
        p.child.Step();
        if (p.child.valid() && !p.child.Done())
            resumeSelf = false;
        else
            p.child = Sequence();  // the awaited sequence ended: go on at once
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
    if (p.child.valid() && !p.child.Done()) return p.child.CurrentWait();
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
    child = std::move(*this);
    // Run the child's first step at once, as if its code were inline.
    child.Step();
    if (child.Done()) {
        child = Sequence();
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
    w.condition = std::move(condition);
}

bool WaitForSequence::await_ready() const { return !World::Current().sequences.IsRunning(handle); }

void WaitForSequence::await_suspend(Sequence::Handle h) const {
    auto& w = NewWait(h, SequenceWait::Kind::Sequence);
    w.other = handle;
}

}  // namespace engine
