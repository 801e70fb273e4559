#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Resources;
}

namespace engine::ui {

// An image from the assets as RGBA rows, top row first.
struct Texture {
    std::string path;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// A named part of an image: its corners in the image (0..1, v down from the top row), its size in
// pixels and the widths of its border (left, bottom, right, top, pixels) for sliced drawing.
struct SpriteFrame {
    const Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vector2 pixelSize{0};
    Vector4 border{0};
};

// The images and sprite atlases of a world, loaded on first use (PNG through stb) and kept for the
// world's life, headless too, so what a widget shows can be checked without a window. An image is
// a path under the assets ("Sprites/coin" is assets/Sprites/coin.png); an atlas "UI" is
// assets/Atlases/UI.json, naming its image and the rectangle (and border) of each sprite. What
// cannot be found is logged once by name and answered with nothing: the widget then draws its flat
// colour.
class TextureCache {
public:
    const Texture* GetTexture(const Resources& resources, const std::string& path);
    // A sprite of an atlas; an empty atlas name means the standalone image "Sprites/<sprite>".
    const SpriteFrame* GetSprite(const Resources& resources, const std::string& atlas,
                                 const std::string& sprite);

private:
    struct Atlas {
        const Texture* texture = nullptr;
        std::map<std::string, SpriteFrame, std::less<>> sprites;
    };
    const Atlas* GetAtlas(const Resources& resources, const std::string& name);

    std::map<std::string, std::unique_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> _atlases;
    // By atlas, then sprite: a lookup of a sprite already seen builds no key.
    using Frames = std::map<std::string, std::unique_ptr<SpriteFrame>, std::less<>>;
    std::map<std::string, Frames, std::less<>> _frames;
};

}  // namespace engine::ui
