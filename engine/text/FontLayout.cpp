// What every build's Font shares, whichever rasteriser baked its glyphs: UTF-8 decoding, the layout
// of text from the baked glyphs and kerning, its measures, and loading from a file.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/text/BakedFont.h"
#include "engine/text/Font.h"

namespace engine::text {

// These four are defined where BakedFont is complete, since unique_ptr must be able to delete it.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

// Needs at < s.size(), as the first byte is read without a check. The lead byte's high bits tell
// how many continuation bytes follow, and each adds six bits: C3 A9 starts with 0x03, then (0x03
// << 6) | 0x29 gives 0xE9.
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
    // The text ends inside the sequence: with two bytes left and extra = 2, at + 2 equals the
    // size. Only the lead byte is skipped, so decoding resumes at the byte after it.
    if (at + static_cast<size_t>(extra) >= s.size()) {
        ++at;
        return 0xfffd;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char n = byte(at + static_cast<size_t>(i));
        // This byte may begin a character of its own, so it is left for the next call.
        if ((n & 0xc0) != 0x80) {
            ++at;
            return 0xfffd;
        }
        cp = (cp << 6) | (n & 0x3f);
    }
    at += static_cast<size_t>(extra) + 1;
    return cp;
}

// A file that cannot be opened also drops the font held before.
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

// Metrics are stored at the bake height and scale linearly: a lineGap of 56 baked at 48 gives 28
// at a pixelHeight of 24.
float Font::LineHeight(float pixelHeight) const {
    return _impl ? _impl->lineGap * pixelHeight / _impl->bakeHeight : 0.0f;
}

float Font::Ascent(float pixelHeight) const {
    return _impl ? _impl->ascent * pixelHeight / _impl->bakeHeight : 0.0f;
}

// Moves the pen in bake pixels, calling onGlyph before each advance and onLine with the line's
// width at each '\n' and once at the end. It uses _impl unchecked, so callers test it first.
template <typename OnGlyph, typename OnLine>
void Font::Walk(std::string_view utf8, OnGlyph&& onGlyph, OnLine&& onLine) const {
    float penX = 0.0f;
    // -1 means there is no glyph to the left, which keeps kerning from reaching across a line
    // break.
    int previous = -1;
    for (size_t at = 0; at < utf8.size();) {
        char32_t c = NextCodePoint(utf8, at);
        if (c == '\n') {
            onLine(penX);
            penX = 0.0f;
            previous = -1;
            continue;
        }
        const BakedGlyph* g = _impl->Find(c);
        // '?' is 63, inside the first baked range (32 to 126), so it has a slot of its own.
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
    // Stays in bake pixels like the pen; k is applied once, to their sum with the glyph's offsets.
    float baseline = _impl->ascent;
    Walk(
        utf8,
        [&](const BakedGlyph& g, float penX) {
            // A glyph with no box in the atlas, such as a space, still advances the pen in Walk
            // but gives no quad.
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
        utf8, [](const BakedGlyph&, float) {},
        [&](float lineWidth) {
            width = std::max(width, lineWidth);
            ++lines;
        });
    // Walk reports the last line even when it is empty, so "" measures one line high and "a\n"
    // two.
    return {width * k, _impl->lineGap * k * static_cast<float>(lines)};
}

const std::vector<unsigned char>& Font::Atlas() const {
    // Static, so the returned reference stays valid when no font is loaded.
    static const std::vector<unsigned char> kNone;
    return _impl ? _impl->atlas : kNone;
}

int Font::AtlasSize() const { return _impl ? _impl->atlasSize : 0; }

}  // namespace engine::text
