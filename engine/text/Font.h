#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct BakedFont;

// A TrueType font baked once into a single-channel glyph atlas (ASCII and
// Latin-1), laid out at any pixel size by scaling the baked quads. One atlas
// per font keeps text to one texture and one draw call per label in the GL
// back end, and the layout half is plain maths that tests can check without
// a window.
class Font {
public:
    // One glyph of laid-out text: a quad in pixels (origin top-left of the
    // text box, y down) and its corners in the atlas (0..1).
    struct Quad {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Size {
        float width = 0;
        float height = 0;
    };

    Font();
    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;

    // Bakes the font from TrueType bytes; false (and no atlas) when the bytes are not a font.
    bool Load(std::vector<unsigned char> ttf, float bakePixelHeight = 48.0f, int atlasSize = 1024);
    bool LoadFile(const std::string& path, float bakePixelHeight = 48.0f, int atlasSize = 1024);
    bool IsLoaded() const;

    // Lays out UTF-8 text at `pixelHeight`; '\n' starts a new line. Unknown
    // characters are drawn as '?'.
    void Layout(std::string_view utf8, float pixelHeight, std::vector<Quad>& out) const;
    Size Measure(std::string_view utf8, float pixelHeight) const;
    float LineHeight(float pixelHeight) const;
    float Ascent(float pixelHeight) const;

    const std::vector<unsigned char>& Atlas() const;
    int AtlasSize() const;

private:
    template <typename OnGlyph, typename OnLine>
    void Walk(std::string_view utf8, OnGlyph&& onGlyph, OnLine&& onLine) const;
    // Baked by this build's rasteriser (FreeType, or stb_truetype in the browser); the layout is shared.
    std::unique_ptr<BakedFont> _impl;
};

// Decodes the next code point of UTF-8 text at `at` (advanced past it);
// malformed bytes decode as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view utf8, size_t& at);

}  // namespace engine::text
