/*
 * Resolves a sprite name to a texture and a rectangle in it: GetSprite goes through GetAtlas, or
 * straight to GetTexture when no atlas is named, and GetTexture reads and decodes the PNG. Each
 * level keeps its results in a map, failures included as null, so a bad file is read and warned
 * about once. Atlases and frames hold plain pointers to textures kept in _textures, so those must
 * outlive them.
 */
#include "engine/ui/TextureCache.h"

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

// The PNG reader for the widgets' images, private to this file (the window back end has its own).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::ui {

namespace {

// Asks the decoder for four channels, so rgba holds w * h * 4 bytes whatever the PNG stores. The
// pixels are copied because the decoder's buffer has to go back through stbi_image_free.
std::unique_ptr<Texture> Decode(const std::string& path, const std::string& bytes) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto t = std::make_unique<Texture>();
    t->path = path;
    t->width = w;
    t->height = h;
    t->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return t;
}

// `ext` must be four characters long, dot included: "a" becomes "a.png" and "a.png" stays as it
// is. The comparison is exact, so "a.PNG" becomes "a.PNG.png".
std::string WithExtension(const std::string& path, const char* ext) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0 ? path : path + ext;
}

}  // namespace

const Texture* TextureCache::GetTexture(const Resources& resources, const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second.get();
    std::unique_ptr<Texture> texture;
    const std::string file = WithExtension(path, ".png");
    if (const auto bytes = resources.ReadFile(file)) {
        texture = Decode(path, *bytes);
        if (!texture) Log::Warning("Image cannot be read: " + file);
    } else {
        Log::Warning("Image not found: " + file);
    }
    // The key is the path as given, not the file name, so "a" and "a.png" make two textures from
    // one file.
    return _textures.emplace(path, std::move(texture)).first->second.get();
}

const TextureCache::Atlas* TextureCache::GetAtlas(const Resources& resources, const std::string& name) {
    auto it = _atlases.find(name);
    if (it != _atlases.end()) return it->second.get();
    // Stays null when the JSON or its image cannot be used. For a bad image GetTexture has already
    // warned, so nothing more is logged here.
    std::unique_ptr<Atlas> atlas;
    const std::string file = "Atlases/" + name + ".json";
    const auto text = resources.ReadFile(file);
    // The last argument turns exceptions off: malformed text gives a discarded value, which then
    // fails the is_object test.
    nlohmann::json data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text) {
        Log::Warning("Atlas not found: " + file);
    } else if (!data.is_object() || !data.contains("image") || !data["image"].is_string()) {
        Log::Warning("Atlas cannot be read: " + file);
    } else if (const Texture* texture = GetTexture(resources, data["image"].get<std::string>())) {
        atlas = std::make_unique<Atlas>();
        atlas->texture = texture;
        // The conditional gives a temporary, and binding it to this reference keeps it alive for
        // the whole loop. An atlas without "sprites" is valid and simply has none.
        const nlohmann::json& sprites = data.contains("sprites") ? data["sprites"] : nlohmann::json::object();
        for (auto s = sprites.begin(); s != sprites.end(); ++s) {
            std::vector<float> rect;
            // A bad entry is skipped alone, and the atlas keeps its other sprites. Width and
            // height must be above zero.
            if (!JsonRead(*s, "rect", rect) || rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) {
                Log::Warning(file + ": sprite \"" + s.key() +
                             "\": key \"rect\" is not [x, y, width, height]");
                continue;
            }
            SpriteFrame f;
            f.texture = texture;
            const float tw = float(texture->width), th = float(texture->height);
            // From pixels to fractions of the texture: with a width of 256, x = 64 and a rect 32
            // wide give u0 = 0.25 and u1 = 0.375.
            f.u0 = rect[0] / tw;
            f.v0 = rect[1] / th;
            f.u1 = (rect[0] + rect[2]) / tw;
            f.v1 = (rect[1] + rect[3]) / th;
            f.pixelSize = {rect[2], rect[3]};
            // The result is ignored, so a sprite without a border is still added.
            JsonRead(*s, "border", f.border);
            atlas->sprites.emplace(s.key(), f);
        }
    }
    return _atlases.emplace(name, std::move(atlas)).first->second.get();
}

const SpriteFrame* TextureCache::GetSprite(const Resources& resources, const std::string& atlasName,
                                           const std::string& sprite) {
    // No name means no image was asked for, so nothing is looked up, stored or logged.
    if (sprite.empty()) return nullptr;
    if (const auto atlasFrames = _frames.find(atlasName); atlasFrames != _frames.end())
        if (const auto it = atlasFrames->second.find(sprite); it != atlasFrames->second.end())
            return it->second.get();
    std::unique_ptr<SpriteFrame> frame;
    // Without an atlas the sprite is a whole image under Sprites/, so its size is the texture's
    // and the corners keep SpriteFrame's defaults.
    if (atlasName.empty()) {
        if (const Texture* t = GetTexture(resources, "Sprites/" + sprite)) {
            frame = std::make_unique<SpriteFrame>();
            frame->texture = t;
            frame->pixelSize = {float(t->width), float(t->height)};
        }
    } else if (const Atlas* atlas = GetAtlas(resources, atlasName)) {
        auto found = atlas->sprites.find(sprite);
        if (found != atlas->sprites.end())
            frame = std::make_unique<SpriteFrame>(found->second);
        else
            Log::Warning("Sprite not found: \"" + sprite + "\" in atlas " + atlasName);
    }
    // Frames are kept per atlas, so one sprite name can stand in several atlases. The subscript
    // creates the inner map for an atlas's first sprite, and a null frame keeps the "not found"
    // warning from repeating.
    return _frames[atlasName].emplace(sprite, std::move(frame)).first->second.get();
}

}  // namespace engine::ui
