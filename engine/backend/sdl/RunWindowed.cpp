/*
 * Drives a world from an SDL window through a Session: Open, then Run, then Finish, with the
 * destructor covering a failed Open. Each frame turns SDL events and scripted keys into queued
 * touches and key states, hands these to the world's input, steps the world, then mixes audio,
 * draws and swaps. The window's close button, SDL's quit event and the game itself all raise the
 * world's quitRequested flag, which Run checks. Input positions and drawing share one cached
 * drawable size in pixels, renewed when the window changes size.
 */
#include "engine/backend/sdl/RunWindowed.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/backend/sdl/FrameStats.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/TouchTracker.h"
#include "engine/core/KeyGestures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/render/gl/Screenshot.h"

namespace engine::sdl {

namespace {

// Works on scancodes, so a key counts by its place on the keyboard, not by the layout's letter.
// The ranges need Key::A and Key::Num1 to start consecutive runs in the same order as SDL's; SDL
// puts 0 after 9, so it has its own case.
Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    }
    switch (s) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back key
            return Key::Escape;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_F1: return Key::F1;
        case SDL_SCANCODE_F2: return Key::F2;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        default: return Key::None;
    }
}

// One windowed session: the pieces of the back end and the per-frame steps between them.
class Session {
public:
    // Only references are kept, so the world and the options must outlive the session.
    Session(World& world, const WindowOptions& options) : _world(world), _options(options) {}
    // Cleans up when Open fails partway. After Finish these calls run a second time, so both must
    // stand being repeated.
    ~Session() {
        _audio.Close(_world.audio);
        _renderer.Release();
    }

    // The window comes first because the renderer needs its GL context. A missing sound device is
    // only logged, while a window or renderer failure ends the session.
    bool Open(std::string* error) {
        if (!_window.Open(_options.title, _options.width, _options.height, _options.fullscreen,
                          _options.vsync, error))
            return false;
        // Without a display SDL falls back to drawing off screen: a window nobody sees would run for
        // ever. Only a screenshot is worth rendering that way.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen =
            driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        if (offscreen && _options.screenshotPath.empty()) {
            if (error)
                *error =
                    "no display to show it on: start with --headless, or render off screen with "
                    "--screenshot FILE.png --frames N";
            return false;
        }
        if (!_renderer.Init(error)) return false;
        _renderer.SetRenderScale(_options.renderScale);
        // Leaves a loader that is already set in place, so clips being rendered ahead are kept.
        audio::SoundLibrary::Install(_world);
        if (!_audio.Open()) Log::Info("No sound device: audio is mixed silently");
        if (!_options.audioOutPath.empty()) _audio.StartCapture();
        UpdateScreenSize();
        _world.quitRequested = false;  // a quit of an earlier session does not end this one
        return true;
    }

    // Frame time runs from start to start, so it includes the last frame's swap and sleep; the
    // time given to the statistics is measured before Pace and leaves the sleep out.
    void Run(const std::function<void(World&)>& beforeFrame) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        for (int frame = 0;; ++frame) {
            const Uint64 start = SDL_GetPerformanceCounter();
            _world.MakeCurrent();
            PollEvents();
            // A quit found among the events stops before another step of the world. One raised by
            // the game during the frame is seen at the bottom, after that frame was shown and
            // counted.
            if (_world.quitRequested) break;
            ApplyScriptedKeys(frame);
            FeedTouches();
            if (beforeFrame) beforeFrame(_world);
            float dt = _options.fixedFrameTime;
            if (dt <= 0) {
                dt = static_cast<float>(static_cast<double>(start - last) / frequency);
                // A stall is not passed on whole: with a maximum of 0.1, a two-second hang steps
                // the world by 0.1 s.
                dt = std::clamp(dt, 0.f, _options.maxFrameTime);
            }
            last = start;
            _world.Frame(dt);
            _audio.Frame(_world.audio, dt);
            Draw(dt);
            // Must come before the swap, after which the back buffer's contents are undefined.
            if (std::find(_options.shotFrames.begin(), _options.shotFrames.end(), frame) !=
                _options.shotFrames.end())
                SaveShot(_options.shotPrefix + std::to_string(frame) + ".png");
            _window.Swap();
            const double work = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            _stats.Add(static_cast<float>(work));
            // Frames count from 0, so a limit of 3 runs frames 0, 1 and 2; a limit of 0 or less
            // means none.
            if (_options.frames > 0 && frame + 1 >= _options.frames) break;
            if (_world.quitRequested) break;
            Pace(work);
        }
    }

    // Leaving: the picture is taken of the last frame as it was shown, then the application is
    // paused (a phone app is paused before it goes away, and the game saves then; screens that react
    // to it must not change the picture), then the other outputs are written. The quit itself is the
    // caller's to send.
    int Finish() {
        _world.MakeCurrent();
        int result = 0;
        if (!_options.screenshotPath.empty()) {
            // Redraws with no time passing, because the swap may have discarded the picture.
            Draw(0);
            if (!SaveShot(_options.screenshotPath)) result = 1;
        }
        // Sends nothing when the session is already paused, for example while minimised.
        SetPaused(true);
        if (!_options.audioOutPath.empty() && !_audio.SaveCapture(_options.audioOutPath)) {
            Log::Error("Audio recording could not be written: " + _options.audioOutPath);
            result = 1;
        }
        if (_options.stats) std::printf("%s\n", _stats.Summary().c_str());
        std::fflush(stdout);
        _audio.Close(_world.audio);
        // GL objects are released while the window and its context still exist.
        _renderer.Release();
        _window.Close();
        return result;
    }

private:
    // Writes what was just drawn as a PNG.
    bool SaveShot(const std::string& path) {
        gl::Image image;
        _window.DrawableSize(image.width, image.height);
        if (_renderer.ReadPixels(image.width, image.height, image.rgba) && gl::WritePng(path, image))
            return true;
        Log::Error("Screenshot could not be written: " + path);
        return false;
    }

    void UpdateScreenSize() {
        _window.DrawableSize(_width, _height);
        // Held at 1 or more so that code dividing by the screen size never meets a zero.
        _world.input.screenWidth = std::max(1, _width);
        _world.input.screenHeight = std::max(1, _height);
        _world.input.screenDpi = _window.Dpi();
    }

    // SDL counts window units from the top, the world's input counts pixels from the bottom. With
    // scale 2 and height 1440, the point (100, 50) becomes (200, 1340).
    Vector2 MousePoint(int x, int y) const {
        const float k = _window.PixelScale();
        return {float(x) * k, float(_height) - float(y) * k};
    }

    void OnKey(const SDL_KeyboardEvent& e, bool down) {
        const engine::Key k = KeyOf(e.keysym.scancode);
        if (k == engine::Key::None) return;
        if (!down) {
            _world.input.ReleaseKey(k);
            return;
        }
        // A held key is one press; without this, auto-repeat would queue its gesture over and
        // over.
        if (e.repeat) return;
        Press(k);
    }

    // Shared by real and scripted keys, so a scripted key also triggers its gesture and F11
    // toggles fullscreen.
    void Press(engine::Key k) {
        _world.input.PressKey(k);
        if (k == engine::Key::F11) _window.ToggleFullscreen();
        if (auto g = KeyGestures::ForKey(k)) _gestures.Queue(*g);
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: _world.SendApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: _world.SendApplicationFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
            case SDL_WINDOWEVENT_CLOSE:
                _world.quitRequested = true;  // the same flag the game's own quit sets
                break;
            default: break;
        }
    }

    // Several events can report the same change, such as a minimise and a move to the background;
    // the world hears only of real changes.
    void SetPaused(bool paused) {
        if (paused == _paused) return;
        _paused = paused;
        _world.SendApplicationPause(paused);
    }

    void PollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING: _world.quitRequested = true; break;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
                case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: OnKey(e.key, e.type == SDL_KEYDOWN); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // SDL also reports fingers as a simulated mouse. Those events are skipped, or
                    // each finger would count as two touches.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    _mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
                    _mouse = MousePoint(e.button.x, e.button.y);
                    _touches.Push(TouchTracker::kMouseFinger,
                                  _mouseHeld ? TouchTracker::Action::Down : TouchTracker::Action::Up, _mouse);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    _mouse = MousePoint(e.motion.x, e.motion.y);
                    // Moving without the button held updates the mouse position but makes no
                    // touch.
                    if (_mouseHeld)
                        _touches.Push(TouchTracker::kMouseFinger, TouchTracker::Action::Move, _mouse);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions arrive as fractions from the top left: y 0.25 on a height
                    // of 800 becomes 600 from the bottom.
                    const Vector2 at(e.tfinger.x * float(_width), (1.f - e.tfinger.y) * float(_height));
                    // Folds SDL's 64-bit id into 1..997, so id 1000 becomes 4. The unsigned cast
                    // keeps a negative id from giving a negative remainder.
                    const int finger =
                        1 + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % 997);
                    const auto action = e.type == SDL_FINGERDOWN ? TouchTracker::Action::Down
                                        : e.type == SDL_FINGERUP ? TouchTracker::Action::Up
                                                                 : TouchTracker::Action::Move;
                    _touches.Push(finger, action, at);
                    break;
                }
                default: break;
            }
        }
    }

    // Releases come first, so a scripted key is down for exactly one world step, and the same key
    // scripted on two frames running gives two separate presses.
    void ApplyScriptedKeys(int frame) {
        for (engine::Key k : _releaseNext) _world.input.ReleaseKey(k);
        _releaseNext.clear();
        for (const ScriptedInput& s : _options.keys) {
            if (s.frame != frame) continue;
            if (s.gesture) _gestures.Queue(*s.gesture, s.at);
            if (s.key == engine::Key::None) continue;
            Press(s.key);
            _releaseNext.push_back(s.key);
        }
    }

    // Runs after the events and scripted keys of the frame, so both reach the world in the same
    // step. It runs even without events, since a queued gesture is drawn from frame by frame; a
    // null pointer means no gesture touch.
    void FeedTouches() {
        const std::optional<Touch> gesture = _gestures.Next(_width, _height);
        _world.input.SetTouches(_touches.NextFrame(gesture ? &*gesture : nullptr));
        _world.input.SetMouse(_mouse, _mouseHeld);
    }

    // Collecting comes first, as it fills the list and the font is asked of the collector
    // afterwards.
    void Draw(float dt) {
        _collector.Collect(_world, _width, _height, dt, _list);
        _renderer.UseFont(_collector.font());
        _renderer.Render(_list, _width, _height);
    }

    // Holds the frame rate near the target when the swap does not wait for the display.
    void Pace(double work) {
        // With a fixed frame time the session runs as fast as it can, since the world's time does
        // not depend on the clock.
        if (_options.fixedFrameTime > 0 || _options.targetFps <= 0) return;
        const double budget = 1.0 / _options.targetFps;
        // At 60 frames a second the budget is 16.67 ms, so 5 ms of work sleeps 11 ms, rounded
        // down. When the swap already waited, hardly any budget is left and the sleep is skipped.
        if (work + 0.001 < budget) SDL_Delay(static_cast<Uint32>((budget - work) * 1000.0));
    }

    World& _world;
    const WindowOptions& _options;
    SdlWindow _window;
    gl::GlRenderer _renderer;
    gl::SceneCollector _collector;
    gl::RenderList _list;
    SdlAudio _audio;
    TouchTracker _touches;
    KeyGestures _gestures;
    FrameStats _stats;
    std::vector<engine::Key> _releaseNext;
    Vector2 _mouse{0};
    bool _mouseHeld = false;
    bool _paused = false;
    int _width = 0, _height = 0;
};

}  // namespace

int RunWindowed(World& world, const WindowOptions& options, std::function<void(World&)> beforeFrame) {
    Session session(world, options);
    std::string error;
    if (!session.Open(&error)) {
        Log::Error("Window could not be opened: " + error);
        return 1;
    }
    session.Run(beforeFrame);
    return session.Finish();
}

}  // namespace engine::sdl

namespace engine::sdl {

// Leaves video as it was found: if already running it is not touched, otherwise it is started as a
// trial and shut down again.
bool CanOpenWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace engine::sdl
