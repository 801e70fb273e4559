/*
 * Creates a resizable, high-density window with its GL context and tears both down again. Open
 * builds in stages, video subsystem, window, then context, and a failed stage goes through Close,
 * which releases only what exists. The other methods work on the stored window pointer and do
 * nothing or return a neutral value while it is null.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/render/gl/SoftwareRaster.h"

namespace engine::sdl {

namespace {
SDL_Window* W(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const std::string& title, int width, int height, bool fullscreen, bool vsync,
                     std::string* error) {
    // The SDL error text is copied before Close runs, since the SDL calls in there may replace it.
    const auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        Close();
        return false;
    };
    gl::PrepareSoftwareRaster();
    // Fingers are read as fingers: no synthetic mouse events from touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Video that was already running is left to whoever started it: _ownsVideo stays false and
    // Close does not shut it down.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
        _ownsVideo = true;
    }
    // SDL reads these attributes while creating the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) return fail("no window");
    _fullscreen = fullscreen;
    _context = SDL_GL_CreateContext(W(_window));
    if (!_context) return fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(W(_window), static_cast<SDL_GLContext>(_context));
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

void SdlWindow::Close() {
    // The context goes before its window and the video subsystem last; resetting the fields makes
    // a second Close, such as the destructor's, do nothing.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(W(_window));
    _context = nullptr;
    _window = nullptr;
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _ownsVideo = false;
}

void SdlWindow::Swap() {
    if (_window) SDL_GL_SwapWindow(W(_window));
}

void SdlWindow::ToggleFullscreen() {
    if (!_window) return;
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(W(_window), _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (_window) SDL_GL_GetDrawableSize(W(_window), &width, &height);
}

float SdlWindow::PixelScale() const {
    if (!_window) return 1.f;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(W(_window), &w, &h);
    SDL_GL_GetDrawableSize(W(_window), &dw, &dh);
    // A 1280-unit window with a 2560-pixel drawable gives 2; a zero width gives 1 instead of
    // dividing by zero.
    return w > 0 ? float(dw) / float(w) : 1.f;
}

unsigned SdlWindow::id() const { return _window ? SDL_GetWindowID(W(_window)) : 0; }

float SdlWindow::Dpi() const {
    if (!_window) return 0.f;
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(_window));
    float dpi = 0.f;
    // Only the horizontal DPI is asked for.
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0) return 0.f;
    return dpi > 0.f ? dpi : 0.f;
}

}  // namespace engine::sdl
