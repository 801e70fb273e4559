#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose entry points
// emscripten links directly, so the renderer's desktop GL include becomes the ES 3 header.
#include <GLES3/gl3.h>
