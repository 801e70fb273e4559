#include "engine/text/Font.h"

#include "engine/text/BakedFont.h"

// Glyphs are rasterised by FreeType, which checks every table it reads against the file's size: a
// damaged or cut font fails to load (or loses glyphs) instead of reading past its bytes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::text {

namespace {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library)) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

struct FreeTypeFace {
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face) FT_Done_Face(face);
    }
};

// The desktop's rasteriser: glyphs drawn by FreeType.
struct FreeTypeFont : BakedFont {
    // Declared first so the face is released before its library.
    FreeTypeLibrary library;
    FreeTypeFace face;
    std::vector<unsigned char> ttf;  // FreeType reads the face from these bytes while it lives
    float scale = 0;                 // font units to bake pixels
    bool kerning = false;

    float Kern(unsigned left, unsigned right) const override {
        if (!kerning || !left || !right) return 0.0f;
        FT_Vector v{};
        if (FT_Get_Kerning(face.face, left, right, FT_KERNING_UNSCALED, &v)) return 0.0f;
        return static_cast<float>(v.x) * scale;
    }

    // Renders every glyph of kGlyphRanges into the atlas, packed in rows; false when none could be drawn.
    bool Bake();
};

}  // namespace

bool FreeTypeFont::Bake() {
    int total = 0;
    for (const GlyphRange& r : kGlyphRanges) total += r.count;
    glyphs.assign(static_cast<size_t>(total), BakedGlyph{});
    atlas.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    int penX = 1, penY = 1, rowHeight = 0, drawn = 0;
    size_t at = 0;
    for (const GlyphRange& r : kGlyphRanges) {
        for (int c = r.first; c < r.first + r.count; ++c, ++at) {
            BakedGlyph& g = glyphs[at];
            const FT_UInt index = FT_Get_Char_Index(face.face, static_cast<FT_ULong>(c));
            if (FT_Load_Glyph(face.face, index, FT_LOAD_DEFAULT) ||
                FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL))
                continue;  // a glyph the font cannot give stays empty
            const FT_GlyphSlot slot = face.face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            g.index = index;
            g.xadvance = static_cast<float>(slot->advance.x) / 64.0f;
            ++drawn;
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            if (w <= 0 || h <= 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
            if (penX + w + 1 > atlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (w + 2 > atlasSize || penY + h + 1 > atlasSize) continue;  // the atlas is full
            for (int y = 0; y < h; ++y) {
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                std::copy(src, src + w,
                          atlas.begin() + static_cast<std::ptrdiff_t>(penY + y) * atlasSize + penX);
            }
            g.x0 = penX;
            g.y0 = penY;
            g.x1 = penX + w;
            g.y1 = penY + h;
            g.xoff = static_cast<float>(slot->bitmap_left);
            g.yoff = -static_cast<float>(slot->bitmap_top);
            g.xoff2 = g.xoff + static_cast<float>(w);
            g.yoff2 = g.yoff + static_cast<float>(h);
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
    }
    return drawn > 0;
}

bool Font::Load(std::vector<unsigned char> ttf, float bakePixelHeight, int atlasSize) {
    _impl.reset();
    if (ttf.empty() || bakePixelHeight <= 0.0f || atlasSize <= 0) return false;
    auto impl = std::make_unique<FreeTypeFont>();
    if (!impl->library.library) return false;
    impl->ttf = std::move(ttf);
    if (FT_New_Memory_Face(impl->library.library, impl->ttf.data(), static_cast<FT_Long>(impl->ttf.size()), 0,
                           &impl->face.face)) {
        impl->face.face = nullptr;
        return false;
    }
    const FT_Face face = impl->face.face;
    const int spread = face->ascender - face->descender;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || spread <= 0) return false;
    // The bake height is the distance from the lowest descender to the highest ascender.
    impl->scale = bakePixelHeight / static_cast<float>(spread);
    const float emPixels = static_cast<float>(face->units_per_EM) * impl->scale;
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0f)), 72, 72))
        return false;
    impl->atlasSize = atlasSize;
    impl->bakeHeight = bakePixelHeight;
    impl->kerning = FT_HAS_KERNING(face);
    if (!impl->Bake()) return false;
    const int lineSpacing = std::max<int>(face->height, spread);
    impl->ascent = static_cast<float>(face->ascender) * impl->scale;
    impl->lineGap = static_cast<float>(lineSpacing) * impl->scale;
    _impl = std::move(impl);
    return true;
}

}  // namespace engine::text
