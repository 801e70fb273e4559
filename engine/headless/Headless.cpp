/*
 * Drives a World in fixed frame steps, feeding it scripted input before each frame runs. Input
 * waits in two places: a queue of one-frame entries, filled by the swipe, tap, key and hold calls,
 * and a track of key and gesture entries tied to frame numbers. The calls that fill them return at
 * once, and ApplyScript hands the input over frame by frame, the queue's entry first and then the
 * track's.
 */
#include "engine/headless/Headless.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Headless::Step() {
    _world.MakeCurrent();
    if (beforeFrame) beforeFrame();
    ApplyScript();
    _world.Frame(frameTime);
}

void Headless::ApplyScript() {
    if (_scriptNext < _script.size()) {
        // Copied, because the clear below destroys the entry when it was the last one.
        const Entry e = _script[_scriptNext++];
        if (_scriptNext == _script.size()) {
            _script.clear();
            _scriptNext = 0;
        }
        if (e.press != Key::None) _world.input.PressKey(e.press);
        if (e.release != Key::None) _world.input.ReleaseKey(e.release);
        if (e.touched) _world.input.SetTouch(e.touch);
    }
    PlayTrack();
    ++_frame;
}

void Headless::Play(std::vector<ScriptedInput> track) {
    _track = std::move(track);
    // PlayTrack stops at the first entry that is still in the future, so the frames must ascend.
    // The stable sort keeps entries of the same frame in the order they were given.
    std::stable_sort(_track.begin(), _track.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    _next = 0;
}

void Headless::PlayTrack() {
    // A track key stays down for one frame: last frame's presses are let go before new ones are
    // made.
    for (Key k : _releaseNext) _world.input.ReleaseKey(k);
    _releaseNext.clear();
    for (; _next < _track.size() && std::uint64_t(_track[_next].frame) <= _frame; ++_next) {
        const ScriptedInput& s = _track[_next];
        if (s.gesture) _gestures.Queue(*s.gesture, s.at);
        if (s.key == Key::None) continue;
        _world.input.PressKey(s.key);
        _releaseNext.push_back(s.key);
        if (auto g = KeyGestures::ForKey(s.key)) _gestures.Queue(*g);
    }
    if (auto touch = _gestures.Next(_world.input.screenWidth, _world.input.screenHeight))
        _world.input.SetTouch(*touch);
}

void Headless::Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

bool Headless::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) return true;
    }
    return false;
}

// Rounds to the nearest frame, so a quotient a hair under 30 still runs 30 frames instead of 29.
void Headless::RunSeconds(float seconds) { Run(int(seconds / frameTime + 0.5f)); }

void Headless::Swipe(Vector2 from, Vector2 to, int frames) {
    // A swipe needs a Began and an Ended frame, and frames - 1 is a divisor below. With 3 frames,
    // u runs 0, 0.5, 1.
    frames = std::max(frames, 2);
    Vector2 last = from;
    for (int i = 0; i < frames; ++i) {
        Touch t;
        const float u = float(i) / float(frames - 1);
        t.position = from + (to - from) * u;
        t.deltaPosition = t.position - last;
        last = t.position;
        t.phase =
            i == 0 ? Touch::Phase::Began : (i == frames - 1 ? Touch::Phase::Ended : Touch::Phase::Moved);
        _script.push_back({true, t});
    }
}

void Headless::Tap(Vector2 at) {
    Touch t;
    t.position = at;
    t.phase = Touch::Phase::Began;
    _script.push_back({true, t});
    t.phase = Touch::Phase::Ended;
    _script.push_back({true, t});
}

// Two entries, so the key goes down on one frame and up on the next.
void Headless::TapKey(Key key) {
    _script.push_back({false, {}, key, Key::None});
    _script.push_back({false, {}, Key::None, key});
}

void Headless::HoldTouch(Vector2 at, int frames) {
    for (int i = 0; i < frames; ++i) {
        Touch t;
        t.position = at;
        t.phase =
            i == 0 ? Touch::Phase::Began : (i == frames - 1 ? Touch::Phase::Ended : Touch::Phase::Stationary);
        _script.push_back({true, t});
    }
}

}  // namespace engine
