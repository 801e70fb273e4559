#pragma once

#include <string>

namespace engine {
class World;
}

namespace engine::web {

// How the browser back end runs.
struct BrowserOptions {
    std::string canvas = "#canvas";  // CSS selector of the page's canvas
    float maxFrameTime = 0.1f;       // a stall never advances the game by more than this
    float maxPixelRatio = 3.f;       // finer screens draw at this many pixels per CSS pixel
    float renderScale = 1.f;         // the 3D scene's share of the canvas's resolution
};

// Plays the world in the page: one game frame per animation frame (the browser's main loop), drawn
// with WebGL 2 on a canvas that fills the page at the device's pixel ratio. Touches (every finger),
// the mouse (as the first touch) and keys (as in the window: arrows swipe, Space double-taps) become
// the same input the window back end gives. A hidden page pauses the game, which saves; the page's
// script then copies the data folder into the browser's storage. A lost WebGL context is rebuilt
// when the browser gives it back; when it does not, the page says so and offers a reload.
// In the browser this returns only when the page could not start the game (1, with a message on
// the page); the world and `options` must outlive the page. The game's quit stops the loop, saves
// and leaves a note on the page.
int RunInBrowser(World& world, const BrowserOptions& options);

// Whether this program runs in a page (false under node, where only the headless modes play).
bool InBrowser();

}  // namespace engine::web
