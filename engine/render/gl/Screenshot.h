#pragma once

#include <string>
#include <vector>

namespace engine::gl {

// PNG files of rendered frames (RGBA rows, top row first), for --screenshot
// and for the window tests that look at what was drawn.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // Channel values of the pixel at (x, y), top-left origin; zeros outside the image.
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Pixel At(int x, int y) const;
};

bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image& out);

}  // namespace engine::gl
