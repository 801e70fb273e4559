#include "engine/text/Font.h"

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

struct Range {
    int first;
    int count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

// One baked glyph: its box in the atlas (pixels), its offsets from the pen on the baseline and its
// advance, all at the bake height.
struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    float xadvance = 0;
    unsigned index = 0;  // the font's glyph index, for kerning
};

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

}  // namespace

struct Font::Impl {
    // Declared first so the face is released before its library.
    FreeTypeLibrary library;
    FreeTypeFace face;
    std::vector<unsigned char> ttf;  // FreeType reads the face from these bytes while it lives
    std::vector<Glyph> chars;        // kRanges laid end to end
    std::vector<unsigned char> atlas;
    int atlasSize = 0;
    float bakeHeight = 0;
    float ascent = 0;   // at bakeHeight
    float lineGap = 0;  // ascent - descent + gap, at bakeHeight
    float scale = 0;    // font units to bake pixels
    bool kerning = false;

    const Glyph* Find(char32_t c) const {
        int offset = 0;
        for (const Range& r : kRanges) {
            if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count))
                return &chars[static_cast<size_t>(offset + static_cast<int>(c) - r.first)];
            offset += r.count;
        }
        return nullptr;
    }

    float Kern(unsigned left, unsigned right) const {
        if (!kerning || !left || !right) return 0.0f;
        FT_Vector v{};
        if (FT_Get_Kerning(face.face, left, right, FT_KERNING_UNSCALED, &v)) return 0.0f;
        return static_cast<float>(v.x) * scale;
    }

    // Renders every glyph of kRanges into the atlas, packed in rows; false when none could be drawn.
    bool Bake();
};

bool Font::Impl::Bake() {
    int total = 0;
    for (const Range& r : kRanges) total += r.count;
    chars.assign(static_cast<size_t>(total), Glyph{});
    atlas.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    int penX = 1, penY = 1, rowHeight = 0, drawn = 0;
    size_t at = 0;
    for (const Range& r : kRanges) {
        for (int c = r.first; c < r.first + r.count; ++c, ++at) {
            Glyph& g = chars[at];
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

Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

char32_t NextCodePoint(std::string_view s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(at);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++at;
        return c;
    }
    if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++at;
        return 0xfffd;
    }
    if (at + static_cast<size_t>(extra) >= s.size()) {
        ++at;
        return 0xfffd;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char n = byte(at + static_cast<size_t>(i));
        if ((n & 0xc0) != 0x80) {
            ++at;
            return 0xfffd;
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    at += static_cast<size_t>(extra) + 1;
    return cp;
}

bool Font::Load(std::vector<unsigned char> ttf, float bakePixelHeight, int atlasSize) {
    _impl.reset();
    if (ttf.empty() || bakePixelHeight <= 0.0f || atlasSize <= 0) return false;
    auto impl = std::make_unique<Impl>();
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

bool Font::LoadFile(const std::string& path, float bakePixelHeight, int atlasSize) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        _impl.reset();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return Load(std::move(bytes), bakePixelHeight, atlasSize);
}

bool Font::IsLoaded() const { return _impl != nullptr; }

float Font::LineHeight(float pixelHeight) const {
    return _impl ? _impl->lineGap * pixelHeight / _impl->bakeHeight : 0.0f;
}

float Font::Ascent(float pixelHeight) const {
    return _impl ? _impl->ascent * pixelHeight / _impl->bakeHeight : 0.0f;
}

template <typename OnGlyph, typename OnLine>
void Font::Walk(std::string_view utf8, OnGlyph&& onGlyph, OnLine&& onLine) const {
    float penX = 0.0f;
    int previous = -1;
    for (size_t at = 0; at < utf8.size();) {
        char32_t c = NextCodePoint(utf8, at);
        if (c == '\n') {
            onLine(penX);
            penX = 0.0f;
            previous = -1;
            continue;
        }
        const Glyph* g = _impl->Find(c);
        if (!g) g = _impl->Find('?');
        if (previous >= 0) penX += _impl->Kern(static_cast<unsigned>(previous), g->index);
        previous = static_cast<int>(g->index);
        onGlyph(*g, penX);
        penX += g->xadvance;
    }
    onLine(penX);
}

void Font::Layout(std::string_view utf8, float pixelHeight, std::vector<Quad>& out) const {
    out.clear();
    if (!_impl || pixelHeight <= 0.0f) return;
    const float k = pixelHeight / _impl->bakeHeight;
    const float inv = 1.0f / static_cast<float>(_impl->atlasSize);
    float baseline = _impl->ascent;
    Walk(
        utf8,
        [&](const Glyph& g, float penX) {
            if (g.x1 <= g.x0) return;
            out.push_back({(penX + g.xoff) * k, (baseline + g.yoff) * k, (penX + g.xoff2) * k,
                           (baseline + g.yoff2) * k, static_cast<float>(g.x0) * inv,
                           static_cast<float>(g.y0) * inv, static_cast<float>(g.x1) * inv,
                           static_cast<float>(g.y1) * inv});
        },
        [&](float) { baseline += _impl->lineGap; });
}

Font::Size Font::Measure(std::string_view utf8, float pixelHeight) const {
    if (!_impl || pixelHeight <= 0.0f) return {};
    const float k = pixelHeight / _impl->bakeHeight;
    float width = 0.0f;
    int lines = 0;
    Walk(
        utf8, [](const Glyph&, float) {},
        [&](float lineWidth) {
            width = std::max(width, lineWidth);
            ++lines;
        });
    return {width * k, _impl->lineGap * k * static_cast<float>(lines)};
}

const std::vector<unsigned char>& Font::Atlas() const {
    static const std::vector<unsigned char> kNone;
    return _impl ? _impl->atlas : kNone;
}

int Font::AtlasSize() const { return _impl ? _impl->atlasSize : 0; }

}  // namespace engine::text
