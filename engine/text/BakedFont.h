#pragma once

#include <string_view>
#include <vector>

namespace engine::text {

// The characters every font bakes: ASCII and Latin-1.
struct GlyphRange {
    int first;
    int count;
};
inline constexpr GlyphRange kGlyphRanges[] = {{32, 95}, {160, 96}};

// One baked glyph: its box in the atlas (pixels), its offsets from the pen on the baseline and its
// advance, all at the bake height.
struct BakedGlyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    float xadvance = 0;
    unsigned index = 0;  // the font's glyph index, for kerning
};

// What a rasteriser bakes from a font and what Font lays text out with: the glyphs of kGlyphRanges
// laid end to end, the atlas they sit in and the line metrics. Each rasteriser (FreeType on the
// desktop, stb_truetype in the browser) fills one and gives its kerning.
struct BakedFont {
    std::vector<BakedGlyph> glyphs;
    std::vector<unsigned char> atlas;
    int atlasSize = 0;
    float bakeHeight = 0;
    float ascent = 0;   // at bakeHeight
    float lineGap = 0;  // ascent - descent + gap, at bakeHeight

    virtual ~BakedFont() = default;
    // The pen's shift between two glyphs (by glyph index), in bake pixels.
    virtual float Kern(unsigned left, unsigned right) const = 0;

    // The glyph of a character, or null when the font bakes none for it.
    const BakedGlyph* Find(char32_t c) const {
        std::size_t offset = 0;
        for (const GlyphRange& r : kGlyphRanges) {
            if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count)) {
                const std::size_t at = offset + static_cast<std::size_t>(c - static_cast<char32_t>(r.first));
                return at < glyphs.size() ? &glyphs[at] : nullptr;
            }
            offset += static_cast<std::size_t>(r.count);
        }
        return nullptr;
    }
};

}  // namespace engine::text
