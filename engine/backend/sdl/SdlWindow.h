#pragma once

#include <string>

namespace engine::sdl {

// The SDL window with its OpenGL 3.3 core context. SDL types stay inside the
// .cpp so this header can be included anywhere.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Initialises SDL's video and opens the window; false with the reason.
    bool Open(const std::string& title, int width, int height, bool fullscreen, bool vsync,
              std::string* error);
    void Close();
    void Swap();
    void ToggleFullscreen();
    bool fullscreen() const { return _fullscreen; }
    // Size of the drawable area in pixels (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Pixels of drawable per unit of window coordinates (mouse positions come in window units).
    float PixelScale() const;
    unsigned id() const;
    // Dots per inch of the display the window is on; 0 when SDL cannot tell.
    float Dpi() const;

private:
    void* _window = nullptr;
    void* _context = nullptr;
    bool _fullscreen = false;
    bool _ownsVideo = false;
};

}  // namespace engine::sdl
