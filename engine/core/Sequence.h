#pragma once
// Behaviour that spans frames, written as C++20 coroutines.
//
//   engine::Sequence Game::DieSequence() {
//       const float skip = Time::time() + 0.5f;
//       while (Time::time() < skip) co_await engine::NextFrame();
//       co_await engine::WaitSeconds(1);       // game seconds (scaled)
//       co_await SomeOtherSequence();          // runs the other one inline until it ends
//   }
//
// A Sequence can be stepped by hand (Step(), ignoring its waits: the owner checks time itself) or
// handed to a component's StartSequence(), where the frame loop steps it whenever its wait is over.
// Never write a lambda inside a co_await expression (co_await Tween([..]{..})): GCC 12 destroys such
// a closure twice. Bind the awaited sequence to a local first, then co_await std::move(local).
// This is the only header that includes <coroutine>, so an older library's
// <experimental/coroutine> can be switched in here.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

using SequenceHandle = std::uint64_t;

// What a suspended sequence waits for before its next step (background sequences only).
struct SequenceWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Until, Sequence };
    Kind kind = Kind::None;
    double until = 0;                 // deadline for the two timed kinds
    std::function<bool()> condition;  // Until
    SequenceHandle other = 0;         // Sequence: the handle to wait for
    std::uint64_t frame = 0;          // the frame it was set in: no wait ends within that frame
};

class Sequence {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : _h(h) {}
    Sequence(Sequence&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return bool(_h); }
    bool Done() const;
    // The coroutine frame this sequence runs in: the same frame means the same sequence, wherever
    // the Sequence object holding it has been moved.
    const void* frame() const { return _h ? _h.address() : nullptr; }
    // Advance one step, whatever the sequence waits for. A finished or empty sequence does nothing.
    // Returns true while the sequence is still running.
    bool Step();
    // True when the innermost sequence's wait is over (used by the background scheduler).
    bool Ready() const;
    // The wait of the innermost running sequence.
    const SequenceWait& CurrentWait() const;

    // co_await on a Sequence runs it inline: the awaiting sequence resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Release();
    Handle _h{};
};

struct Sequence::promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Coroutine frames come from a free list per size class: a sequence started every frame
    // (a tween, an effect) allocates nothing once its size has been seen.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    SequenceWait wait;
    Sequence child;         // a sequence awaited inline (held here, in the frame: no allocation)
    bool running = false;   // inside Step(): destruction is deferred to its end
    bool orphaned = false;  // its Sequence went away while it ran
};

inline bool Sequence::Done() const { return !_h || _h.done(); }

// Awaitables. Each records its wait on the awaiting sequence and suspends.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    mutable std::function<bool()> condition;  // handed to the wait when the sequence suspends
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits until a background sequence (by handle) has ended or been stopped.
struct WaitForSequence {
    SequenceHandle handle;
    explicit WaitForSequence(SequenceHandle s) : handle(s) {}
    bool await_ready() const;
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
