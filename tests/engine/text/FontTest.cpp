// Text from the shipped font: sizes scale linearly, lines stack, glyph quads sit inside the atlas,
// UTF-8 decodes (malformed bytes included) and characters outside the atlas draw as '?'.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"
#include "engine/text/Font.h"
#include "engine/text/FontCache.h"

using engine::text::Font;

namespace {

// Shares one font between the tests: the static is loaded on the first call and kept for the rest
// of the run. If loading failed, the next call tries again, and callers see the failure through
// IsLoaded().
const Font& Shipped() {
    static Font font;
    if (!font.IsLoaded()) font.LoadFile(engine::Resources::DefaultRoot() + "/Fonts/DejaVuSans.ttf");
    return font;
}

}  // namespace

// Compares measurements with each other rather than with fixed pixel sizes, so the checks rest on
// the rules (double the size gives double the width, one more letter gives more width) and not on
// the exact metrics of the font.
TEST(Font, ShippedFontMeasuresAndScales) {
    const Font& f = Shipped();
    ASSERT_TRUE(f.IsLoaded());
    const auto small = f.Measure("Laneway", 20), big = f.Measure("Laneway", 40);
    EXPECT_GT(small.width, 40.f);
    EXPECT_NEAR(big.width, 2 * small.width, 0.5f);
    EXPECT_NEAR(big.height, 2 * small.height, 0.5f);
    EXPECT_GT(f.Measure("Laneway!", 20).width, small.width);
    // Height counts lines, so "ab\nc" is two line heights. Width is that of the widest line, so
    // the short second line in the next check adds nothing.
    EXPECT_NEAR(f.Measure("ab\nc", 20).height, 2 * f.LineHeight(20), 0.01f);
    EXPECT_NEAR(f.Measure("wide line\nx", 20).width, f.Measure("wide line", 20).width, 0.01f);
    EXPECT_FLOAT_EQ(f.Measure("", 20).width, 0.f);
    EXPECT_FLOAT_EQ(f.Measure("x", 0).width, 0.f);
}

TEST(Font, GlyphQuadsSitInTheAtlasAndOnTheLine) {
    const Font& f = Shipped();
    std::vector<Font::Quad> quads;
    // The quads come in text order: 0 is H, 1 is i, 2 is the comma, 3 is y and 4 is the H of the
    // second line. The space and the line break take an index from none of them.
    f.Layout("Hi, y\nH", 32, quads);
    ASSERT_EQ(quads.size(), 5u) << "H i , y H: the space has no quad";
    for (const auto& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        for (float uv : {q.u0, q.v0, q.u1, q.v1}) {
            EXPECT_GE(uv, 0.f);
            EXPECT_LE(uv, 1.f);
        }
    }
    // One pixel of slack allows the edges of neighbouring quads to overlap slightly.
    EXPECT_LT(quads[0].x1, quads[1].x0 + 1) << "letters advance to the right";
    // In a font layout y grows downwards, so a larger y1 is lower. UI quads on the screen run the
    // other way.
    EXPECT_GT(quads[3].y1, quads[0].y1) << "the descender of y goes below the baseline of H";
    EXPECT_NEAR(quads[4].y0 - quads[0].y0, f.LineHeight(32), 0.01f) << "the second line is one line lower";
    EXPECT_NEAR(quads[4].x0, quads[0].x0, 0.01f) << "and starts at the left again";
}

TEST(Font, Utf8DecodesAndUnknownCharactersDrawAsQuestionMarks) {
    struct Case {
        std::string text;
        std::vector<char32_t> codes;
    };
    // A malformed sequence gives U+FFFD and decoding goes on at the next byte that was not used
    // up. In e2 28 a1 the lead byte finds no continuation and gives one U+FFFD, 28 is still read
    // as '(', and the stray a1 gives a second U+FFFD.
    const Case cases[] = {
        {"A", {U'A'}},
        {"\xc3\xa9", {0xe9}},                      // é
        {"\xe2\x82\xac", {0x20ac}},                // €
        {"\xf0\x9f\x98\x80", {0x1f600}},           // 😀
        {"\xc3", {0xfffd}},                        // cut short
        {"\xe2\x28\xa1", {0xfffd, U'(', 0xfffd}},  // bad continuation
        {"\xff"
         "a",
         {0xfffd, U'a'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // NextCodePoint moves `at` forward itself, which is why the loop has no step of its own.
        // It has to use up at least one byte on bad input too, or this would not end.
        for (size_t at = 0; at < c.text.size();) got.push_back(engine::text::NextCodePoint(c.text, at));
        EXPECT_EQ(got, c.codes) << c.text;
    }
    const Font& f = Shipped();
    EXPECT_FLOAT_EQ(f.Measure("\xe2\x82\xac", 20).width, f.Measure("?", 20).width)
        << "the euro sign is not baked";
    EXPECT_FLOAT_EQ(f.Measure("\xc3\xa9", 20).width, f.Measure("\xc3\xa9", 20).width);
    EXPECT_GT(f.Measure("\xc3\xa9", 20).width, 0.f) << "Latin-1 letters are baked";
}

TEST(Font, BytesThatAreNotAFontLoadNothing) {
    Font f;
    EXPECT_FALSE(f.Load({}));
    EXPECT_FALSE(f.Load(std::vector<unsigned char>(1000, 7)));
    EXPECT_FALSE(f.LoadFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(f.IsLoaded());
    // Starts with three quads so that the check below shows Layout empties the vector even when
    // there is no font to draw with.
    std::vector<Font::Quad> quads(3);
    f.Layout("abc", 20, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_FLOAT_EQ(f.Measure("abc", 20).width, 0.f);
}

// A font cut short or scribbled over either fails to load or loads what it can: laying text out
// never reads outside the file (the sanitizer run checks the reads).
TEST(Font, ADamagedFontFailsOrDrawsWithoutReadingPastItsBytes) {
    std::ifstream in(engine::Resources::DefaultRoot() + "/Fonts/DejaVuSans.ttf", std::ios::binary);
    const std::vector<unsigned char> whole((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // Stops here if the font could not be read: the cuts below take up to 4096 bytes from the
    // start and need a file longer than that.
    ASSERT_GT(whole.size(), 100000u);
    std::vector<std::vector<unsigned char>> damaged;
    for (size_t cut : {size_t(12), size_t(4096), whole.size() / 2, whole.size() - 1})
        damaged.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
    std::vector<unsigned char> scribbled = whole;
    // Leaves the first 12 bytes whole and then overwrites every 97th byte. Byte 12, for example,
    // becomes 12 * 31 = 372, cut to 116 by the cast.
    for (size_t i = 12; i < scribbled.size(); i += 97) scribbled[i] = static_cast<unsigned char>(i * 31);
    damaged.push_back(scribbled);
    for (const auto& bytes : damaged) {
        Font f;
        const bool loaded = f.Load(bytes, 24, 512);
        std::vector<Font::Quad> quads;
        f.Layout("Laneway \xc3\xa9!\nAV", 20, quads);
        const auto size = f.Measure("Laneway", 20);
        // Damaged bytes may still load, so success is not judged here. What must hold is that a
        // failed load lays out no quads and that the width is not negative in either case.
        if (!loaded) {
            EXPECT_TRUE(quads.empty()) << bytes.size();
        }
        EXPECT_GE(size.width, 0.f);
    }
    Font cut;
    // Index 1 is the copy cut at 4096 bytes, the second entry in the list of cuts.
    EXPECT_FALSE(cut.Load(damaged[1])) << "a font cut to its first 4 KB has no glyphs to draw";
}

// The first Get uses the default font path. Asking again must give the same pointer, so callers
// share one Font, and a missing file gives nullptr on the second request as on the first.
TEST(FontCache, BakesOnceAndRemembersAMissingFont) {
    engine::Resources resources;
    resources.SetRoot(engine::Resources::DefaultRoot());
    engine::text::FontCache cache;
    const Font* a = cache.Get(resources);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.Get(resources), a);
    EXPECT_EQ(cache.Get(resources, "Fonts/Missing.ttf"), nullptr);
    EXPECT_EQ(cache.Get(resources, "Fonts/Missing.ttf"), nullptr);
}
