// The browser build's font rasteriser: it bakes the same glyphs as engine/text/Font.cpp, drawn with
// stb_truetype because the browser toolchain has no FreeType; the layout is the shared one
// (engine/text/FontLayout.cpp). The font it reads is the one packed with the page. A file
// stb_truetype cannot open as a font is refused (Load returns false).
#include "engine/text/BakedFont.h"
#include "engine/text/Font.h"

// The implementation is compiled here, private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

namespace engine::text {

namespace {

struct StbFont : BakedFont {
    std::vector<unsigned char> ttf;  // stb_truetype reads the font from these bytes while it lives
    stbtt_fontinfo info{};
    float scale = 0;  // font units to bake pixels

    float Kern(unsigned left, unsigned right) const override {
        return static_cast<float>(
                   stbtt_GetGlyphKernAdvance(&info, static_cast<int>(left), static_cast<int>(right))) *
               scale;
    }
};

}  // namespace

bool Font::Load(std::vector<unsigned char> ttf, float bakePixelHeight, int atlasSize) {
    _impl.reset();
    if (ttf.empty() || bakePixelHeight <= 0.0f || atlasSize <= 0) return false;
    auto impl = std::make_unique<StbFont>();
    impl->ttf = std::move(ttf);
    const int offset = stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) return false;
    impl->atlasSize = atlasSize;
    impl->bakeHeight = bakePixelHeight;
    impl->atlas.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    int total = 0;
    for (const GlyphRange& r : kGlyphRanges) total += r.count;
    std::vector<stbtt_packedchar> packedChars(static_cast<size_t>(total));

    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, impl->atlas.data(), atlasSize, atlasSize, 0, 1, nullptr)) return false;
    std::vector<stbtt_pack_range> ranges;
    int at = 0;
    for (const GlyphRange& r : kGlyphRanges) {
        stbtt_pack_range pr{};
        pr.font_size = bakePixelHeight;
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        pr.chardata_for_range = packedChars.data() + at;
        ranges.push_back(pr);
        at += r.count;
    }
    const int packed =
        stbtt_PackFontRanges(&pack, impl->ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!packed) return false;

    impl->glyphs.resize(packedChars.size());
    at = 0;
    for (const GlyphRange& r : kGlyphRanges) {
        for (int c = r.first; c < r.first + r.count; ++c, ++at) {
            const stbtt_packedchar& p = packedChars[static_cast<size_t>(at)];
            BakedGlyph& g = impl->glyphs[static_cast<size_t>(at)];
            g.x0 = p.x0;
            g.y0 = p.y0;
            g.x1 = p.x1;
            g.y1 = p.y1;
            g.xoff = p.xoff;
            g.yoff = p.yoff;
            g.xoff2 = p.xoff2;
            g.yoff2 = p.yoff2;
            g.xadvance = p.xadvance;
            g.index = static_cast<unsigned>(stbtt_FindGlyphIndex(&impl->info, c));
        }
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->scale = stbtt_ScaleForPixelHeight(&impl->info, bakePixelHeight);
    impl->ascent = static_cast<float>(ascent) * impl->scale;
    impl->lineGap = static_cast<float>(ascent - descent + gap) * impl->scale;
    _impl = std::move(impl);
    return true;
}

}  // namespace engine::text
