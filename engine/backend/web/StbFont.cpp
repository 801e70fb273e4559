// The browser build's font rasteriser: the same Font as engine/text/Font.cpp, drawn with stb_truetype
// because the browser toolchain has no FreeType. The font it reads is the one packed with the page.
// A file stb_truetype cannot open as a font is refused (Load returns false).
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
#include <fstream>
#include <iterator>

namespace engine::text {

namespace {

struct Range {
    int first;
    int count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}};

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    std::vector<stbtt_packedchar> chars;  // kRanges laid end to end
    std::vector<unsigned char> atlas;
    int atlasSize = 0;
    float bakeHeight = 0;
    float ascent = 0;   // at bakeHeight
    float lineGap = 0;  // ascent - descent + gap, at bakeHeight
    float scale = 0;    // font units to bake pixels

    const stbtt_packedchar* Find(char32_t c, int* glyphIndex) const {
        int offset = 0;
        for (const Range& r : kRanges) {
            if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count)) {
                *glyphIndex = offset + static_cast<int>(c) - r.first;
                return &chars[static_cast<size_t>(*glyphIndex)];
            }
            offset += r.count;
        }
        return nullptr;
    }
};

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
    impl->ttf = std::move(ttf);
    const int offset = stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) return false;
    impl->atlasSize = atlasSize;
    impl->bakeHeight = bakePixelHeight;
    impl->atlas.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    int total = 0;
    for (const Range& r : kRanges) total += r.count;
    impl->chars.resize(static_cast<size_t>(total));

    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, impl->atlas.data(), atlasSize, atlasSize, 0, 1, nullptr)) return false;
    std::vector<stbtt_pack_range> ranges;
    int at = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = bakePixelHeight;
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        pr.chardata_for_range = impl->chars.data() + at;
        ranges.push_back(pr);
        at += r.count;
    }
    const int packed =
        stbtt_PackFontRanges(&pack, impl->ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!packed) return false;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->scale = stbtt_ScaleForPixelHeight(&impl->info, bakePixelHeight);
    impl->ascent = static_cast<float>(ascent) * impl->scale;
    impl->lineGap = static_cast<float>(ascent - descent + gap) * impl->scale;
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
        int index = 0;
        const stbtt_packedchar* g = _impl->Find(c, &index);
        if (!g) {
            c = '?';
            g = _impl->Find(c, &index);
        }
        const int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(c));
        if (previous >= 0) {
            penX +=
                static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, previous, glyph)) * _impl->scale;
        }
        previous = glyph;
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
        [&](const stbtt_packedchar& g, float penX) {
            if (g.x1 <= g.x0) return;
            out.push_back({(penX + g.xoff) * k, (baseline + g.yoff) * k, (penX + g.xoff2) * k,
                           (baseline + g.yoff2) * k, g.x0 * inv, g.y0 * inv, g.x1 * inv, g.y1 * inv});
        },
        [&](float) { baseline += _impl->lineGap; });
}

Font::Size Font::Measure(std::string_view utf8, float pixelHeight) const {
    if (!_impl || pixelHeight <= 0.0f) return {};
    const float k = pixelHeight / _impl->bakeHeight;
    float width = 0.0f;
    int lines = 0;
    Walk(
        utf8, [](const stbtt_packedchar&, float) {},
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
