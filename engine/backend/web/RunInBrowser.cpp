#include "engine/backend/web/RunInBrowser.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/backend/sdl/FrameStats.h"
#include "engine/backend/sdl/TouchTracker.h"
#include "engine/backend/web/BrowserKeys.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/core/KeyGestures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SceneCollector.h"

// The page's side (web/library.js): the loading screen, messages and the data folder's storage.
extern "C" {
void laneway_page_first_frame();
void laneway_page_message(const char* text, int offerReload);
void laneway_page_sync_storage();
void laneway_page_watch_lifecycle();
int laneway_page_in_browser();
}

namespace engine::web {

namespace {

using sdl::FrameStats;
using sdl::TouchTracker;

// Seconds a lost context may stay lost before the page offers a reload.
constexpr double kContextRestoreWait = 3.0;

class Session;
Session* gSession = nullptr;  // the page's one game, for the page's own callbacks below

// One game in the page: the pieces of the back end and the per-frame steps between them.
class Session {
public:
    Session(World& world, const BrowserOptions& options) : _world(world), _options(options) {}

    bool Open() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = false;
        attributes.depth = true;
        attributes.antialias = true;
        attributes.premultipliedAlpha = false;
        // Kept so a screenshot of the page (the browser tests) shows the last frame.
        attributes.preserveDrawingBuffer = true;
        _context = emscripten_webgl_create_context(_options.canvas.c_str(), &attributes);
        if (_context <= 0) {
            laneway_page_message("This browser cannot show Laneway: it has no WebGL 2.", 0);
            Log::Error("WebGL 2 is not available");
            return false;
        }
        emscripten_webgl_make_context_current(_context);
        std::string error;
        if (!_renderer.Init(&error)) {
            laneway_page_message("Laneway could not start its renderer.", 1);
            Log::Error("Renderer could not start: " + error);
            return false;
        }
        _renderer.SetRenderScale(_options.renderScale);
        audio::SoundLibrary::Install(_world);
        if (!_audio.Open()) Log::Info("No Web Audio: sound is mixed silently");
        FollowCanvasSize();
        WatchEvents();
        laneway_page_watch_lifecycle();
        _world.quitRequested = false;
        _last = emscripten_get_now();
        return true;
    }

    // One animation frame.
    void Frame() {
        const double start = emscripten_get_now();
        _world.MakeCurrent();
        if (_world.quitRequested) return Quit();
        if (_lost) {
            if (!_reloadOffered && (start - _lostAt) / 1000.0 > kContextRestoreWait) {
                laneway_page_message("The graphics were lost. Reload the page to go on playing.", 1);
                _reloadOffered = true;
            }
        }
        FollowCanvasSize();
        FeedTouches();
        const float dt = static_cast<float>(
            std::clamp((start - _last) / 1000.0, 0.0, static_cast<double>(_options.maxFrameTime)));
        _intervals.Add(static_cast<float>((start - _last) / 1000.0));
        _last = start;
        _world.Frame(dt);
        _audio.Frame(_world.audio, dt);
        if (!_lost) Draw(dt);
        _work.Add(static_cast<float>((emscripten_get_now() - start) / 1000.0));
        if (!_firstFrameShown && !_lost) {
            _firstFrameShown = true;
            laneway_page_first_frame();
        }
    }

    void SetPaused(bool paused) {
        if (paused == _paused) return;
        _paused = paused;
        _world.MakeCurrent();
        _world.SendApplicationPause(paused);
        // The pause saved: the page copies the data folder to the browser's storage now.
        if (paused) laneway_page_sync_storage();
        // Back from hiding, the time away is not game time.
        _last = emscripten_get_now();
    }

    std::string StatsJson() const {
        char text[320];
        std::snprintf(text, sizeof text,
                      "{\"frames\":%zu,\"work_p50_ms\":%.2f,\"work_p95_ms\":%.2f,\"work_p99_ms\":%.2f,"
                      "\"interval_p50_ms\":%.2f,\"interval_p95_ms\":%.2f,\"width\":%d,\"height\":%d,"
                      "\"audio\":\"%s\"}",
                      _work.Count(), _work.Percentile(50) * 1000, _work.Percentile(95) * 1000,
                      _work.Percentile(99) * 1000, _intervals.Percentile(50) * 1000,
                      _intervals.Percentile(95) * 1000, _width, _height,
                      !_audio.HasDevice() ? "none"
                      : _audio.Running()  ? "running"
                                          : "waiting");
        return text;
    }

private:
    void Quit() {
        emscripten_cancel_main_loop();
        SetPaused(true);
        _audio.Close(_world.audio);
        _world.SendApplicationQuit();
        laneway_page_sync_storage();
        laneway_page_message("Laneway has stopped. Reload the page to play again.", 1);
    }

    // The canvas fills the page (the style sheet's job); its drawing buffer follows the CSS size
    // times the device's pixel ratio, so a phone draws sharp.
    void FollowCanvasSize() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(_options.canvas.c_str(), &cssWidth, &cssHeight);
        _ratio =
            std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(_options.maxPixelRatio));
        const int width = std::max(1, static_cast<int>(std::lround(cssWidth * _ratio)));
        const int height = std::max(1, static_cast<int>(std::lround(cssHeight * _ratio)));
        if (width != _width || height != _height) {
            emscripten_set_canvas_element_size(_options.canvas.c_str(), width, height);
            _width = width;
            _height = height;
        }
        _world.input.screenWidth = _width;
        _world.input.screenHeight = _height;
        // A CSS pixel is a 96th of an inch on a desk and about a 160th on a phone held closer.
        _world.input.screenDpi = static_cast<float>((_touchScreen ? 160.0 : 96.0) * _ratio);
    }

    Vector2 CanvasPoint(long cssX, long cssY) const {
        return {static_cast<float>(cssX * _ratio), static_cast<float>(_height - cssY * _ratio)};
    }

    void WatchEvents() {
        const char* canvas = _options.canvas.c_str();
        emscripten_set_touchstart_callback(canvas, this, true, OnTouch);
        emscripten_set_touchmove_callback(canvas, this, true, OnTouch);
        emscripten_set_touchend_callback(canvas, this, true, OnTouch);
        emscripten_set_touchcancel_callback(canvas, this, true, OnTouch);
        emscripten_set_mousedown_callback(canvas, this, true, OnMouse);
        // Moves and the release are watched on the whole window, so a drag that leaves the canvas ends.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnFocus);
        emscripten_set_visibilitychange_callback(this, true, OnVisibility);
        emscripten_set_webglcontextlost_callback(canvas, this, true, OnContextLost);
        emscripten_set_webglcontextrestored_callback(canvas, this, true, OnContextRestored);
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<Session*>(user);
        self->_touchScreen = true;
        const TouchTracker::Action action = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchTracker::Action::Down
                                            : type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchTracker::Action::Up
                                            : type == EMSCRIPTEN_EVENT_TOUCHMOVE
                                                ? TouchTracker::Action::Move
                                                : TouchTracker::Action::Cancel;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            // Ids from 1 up: 0 is the mouse's finger.
            const int finger = 1 + static_cast<int>(static_cast<unsigned long>(t.identifier) % 997);
            self->_touches.Push(finger, action, self->CanvasPoint(t.targetX, t.targetY));
        }
        return true;  // no scrolling, zooming or synthetic mouse clicks
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<Session*>(user);
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
        self->_mouse = self->CanvasPoint(e->targetX, e->targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                self->_mouseHeld = true;
                self->_touches.Push(TouchTracker::kMouseFinger, TouchTracker::Action::Down, self->_mouse);
                return true;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                if (!self->_mouseHeld) return false;
                self->_mouseHeld = false;
                self->_touches.Push(TouchTracker::kMouseFinger, TouchTracker::Action::Up, self->_mouse);
                return true;
            default:
                if (self->_mouseHeld)
                    self->_touches.Push(TouchTracker::kMouseFinger, TouchTracker::Action::Move, self->_mouse);
                return false;
        }
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<Session*>(user);
        const Key k = KeyForCode(e->code);
        if (k == Key::None) return false;
        if (type == EMSCRIPTEN_EVENT_KEYUP) {
            self->_world.input.ReleaseKey(k);
        } else if (!e->repeat) {
            self->_world.input.PressKey(k);
            if (auto g = KeyGestures::ForKey(k)) self->_gestures.Queue(*g);
        }
        // The browser keeps its own F11 (full screen) and F12 (tools); the game's keys do not scroll.
        return k != Key::F11 && k != Key::F12;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* self = static_cast<Session*>(user);
        self->_world.MakeCurrent();
        self->_world.SendApplicationFocus(type == EMSCRIPTEN_EVENT_FOCUS);
        return false;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        static_cast<Session*>(user)->SetPaused(e->hidden);
        return false;
    }

    static EM_BOOL OnContextLost(int, const void*, void* user) {
        auto* self = static_cast<Session*>(user);
        self->_lost = true;
        self->_lostAt = emscripten_get_now();
        Log::Warning("The WebGL context was lost; waiting for the browser to give it back");
        return true;  // asks the browser to restore it
    }

    static EM_BOOL OnContextRestored(int, const void*, void* user) {
        static_cast<Session*>(user)->Restore();
        return true;
    }

    // Every GL object died with the old context: the renderer starts over and uploads again.
    void Restore() {
        emscripten_webgl_make_context_current(_context);
        _renderer.Release();
        std::string error;
        if (!_renderer.Init(&error)) {
            Log::Error("Renderer could not start again: " + error);
            laneway_page_message("The graphics could not be restored. Reload the page to go on playing.", 1);
            _reloadOffered = true;
            return;
        }
        _renderer.SetRenderScale(_options.renderScale);
        _lost = false;
        Log::Info("The WebGL context is back");
        laneway_page_message("", 0);
    }

    void FeedTouches() {
        const std::optional<Touch> gesture = _gestures.Next(_width, _height);
        _world.input.SetTouches(_touches.NextFrame(gesture ? &*gesture : nullptr));
        _world.input.SetMouse(_mouse, _mouseHeld);
    }

    void Draw(float dt) {
        _collector.Collect(_world, _width, _height, dt, _list);
        _renderer.UseFont(_collector.font());
        _renderer.Render(_list, _width, _height);
    }

    World& _world;
    const BrowserOptions _options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    gl::GlRenderer _renderer;
    gl::SceneCollector _collector;
    gl::RenderList _list;
    WebAudio _audio;
    TouchTracker _touches;
    KeyGestures _gestures;
    FrameStats _work, _intervals;
    Vector2 _mouse{0};
    bool _mouseHeld = false;
    bool _touchScreen = false;
    bool _paused = false;
    bool _lost = false;
    bool _reloadOffered = false;
    bool _firstFrameShown = false;
    double _lostAt = 0;
    double _last = 0;
    double _ratio = 1;
    int _width = 0, _height = 0;
};

void FrameCallback(void* user) { static_cast<Session*>(user)->Frame(); }

}  // namespace

int RunInBrowser(World& world, const BrowserOptions& options) {
    // The session lives as long as the page: the main loop below never hands control back.
    auto session = std::make_unique<Session>(world, options);
    if (!session->Open()) return 1;
    gSession = session.release();
    emscripten_set_main_loop_arg(FrameCallback, gSession, 0, true);
    return 0;
}

bool InBrowser() { return laneway_page_in_browser() != 0; }

}  // namespace engine::web

// Called by the page's script (web/library.js, the test driver).
extern "C" {

// pagehide: the page is going away or into the back/forward cache.
EMSCRIPTEN_KEEPALIVE void laneway_page_hidden(int hidden) {
    if (engine::web::gSession) engine::web::gSession->SetPaused(hidden != 0);
}

// Frame-time percentiles of this page's game so far, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* laneway_frame_stats() {
    static std::string text;
    text = engine::web::gSession ? engine::web::gSession->StatsJson() : "{}";
    return text.c_str();
}
}
