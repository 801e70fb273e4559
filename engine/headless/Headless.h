#pragma once
// The headless back end: fixed frame steps and scripted input. Every test and the autoplay mode use
// it; nothing here touches a display or a sound card.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/InputScript.h"
#include "engine/core/KeyGestures.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Headless {
public:
    explicit Headless(World& world, float step = 1.f / 60.f) : frameTime(step), _world(world) {}

    // Runs one frame: the script's input for this frame, then World::Frame.
    void Step();
    // Plays this frame's script entry into the world's input without running the frame (for a back
    // end that runs its own frames, such as a window driven by a bot).
    void ApplyScript();
    void Run(int frames);
    // Runs until the condition holds (checked after each frame) or maxFrames pass; true if it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    void RunSeconds(float seconds);

    // Scripted gestures, played over the next frames (one script entry per frame).
    void Swipe(Vector2 from, Vector2 to, int frames = 3);
    void Tap(Vector2 at = {640, 360});
    void TapKey(Key key);
    void HoldTouch(Vector2 at, int frames);
    bool scriptIdle() const {
        return _scriptNext >= _script.size() && _next >= _track.size() && !_gestures.Busy();
    }
    // Plays a scripted input track (keys and gestures on frame numbers, counted from this back
    // end's first step): the headless twin of the window's --keys.
    void Play(std::vector<ScriptedInput> track);

    float frameTime;
    std::function<void()> beforeFrame;  // called before each frame's input is applied (bots)

private:
    // One frame of a scripted gesture: at most one touch and one key going down or up.
    struct Entry {
        bool touched = false;
        Touch touch;
        Key press = Key::None, release = Key::None;
    };
    void PlayTrack();

    World& _world;
    std::vector<Entry> _script;  // played from _scriptNext on; emptied (its room kept) once played
    std::size_t _scriptNext = 0;
    std::vector<ScriptedInput> _track;
    std::size_t _next = 0;  // the first entry of _track not played yet
    std::uint64_t _frame = 0;
    KeyGestures _gestures;
    std::vector<Key> _releaseNext;
};

}  // namespace engine
