// Label texts: number formats into a reused buffer, and text that wraps inside the label's box.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/text/FontCache.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/UILabel.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

// Runs every case into one string that starts with old text, so a Format or FormatText that
// appended instead of replacing would fail at once.
TEST(NumberFormat, PatternsGroupAndPad) {
    struct Case {
        std::int64_t value;
        const char* pattern;
        const char* expected;
    };
    // Zeros set the least number of digits: 42 as "0000" is 0042, while 123456 is not cut. The
    // minus sign is not counted, so -7 as "000" is -007. A pattern that is not understood prints
    // the plain number. The smallest int64 is listed because its magnitude does not fit in an
    // int64, so simply negating it would overflow.
    const Case cases[] = {
        {0, "#,###0", "0"},
        {999, "#,###0", "999"},
        {1000, "#,###0", "1,000"},
        {1234567, "#,###0", "1,234,567"},
        {-1234567, "#,##0", "-1,234,567"},
        {1234567, "N0", "1,234,567"},
        {42, "0000", "0042"},
        {123456, "0000", "123456"},
        {-7, "000", "-007"},
        {42, "D6", "000042"},
        {42, "", "42"},
        {42, "what", "42"},
        {std::numeric_limits<std::int64_t>::min(), "#,###0", "-9,223,372,036,854,775,808"},
    };
    std::string out = "left over";
    for (const Case& c : cases) {
        NumberFormat::Format(c.value, c.pattern, out);
        EXPECT_EQ(out, c.expected) << c.value << " as " << c.pattern;
    }
    // Only a complete placeholder for argument 0 is replaced. Text without one, with another index
    // or with an unclosed brace comes out unchanged.
    const struct {
        const char* text;
        const char* expected;
    } texts[] = {
        {"{0:#,###0}", "12,345"},   {"x{0}", "x12345"}, {"{0:0000000} m", "0012345 m"},
        {"no number", "no number"}, {"{1}", "{1}"},     {"{0", "{0"},
    };
    for (const auto& t : texts) {
        NumberFormat::FormatText(t.text, 12345, out);
        EXPECT_EQ(out, t.expected) << t.text;
    }
}

class LabelTextTest : public WorldFixture {
protected:
    // The font comes from the world's FontCache service and is null if it cannot be loaded, so a
    // test that measures text has to check it first.
    UIWidget::Context Context() {
        UIWidget::Context c;
        c.font = world().Service<text::FontCache>().Get(world().resources);
        return c;
    }
};

TEST_F(LabelTextTest, NumbersGoIntoTheLabelWithoutNewStorage) {
    UILabel& label = world().CreateObject("Coins").AddComponent<UILabel>();
    label.numberFormat = "{0:#,###0}";
    label.SetNumber(300000);
    EXPECT_EQ(label.text, "300,000");
    // Taken after the longest text of the test has been written. The loop's values have at most
    // three digits, so they fit in the buffer that held "300,000".
    const char* storage = label.text.data();
    // Steps of 7 from 0 end at 994, the last multiple of 7 below 1000.
    for (int v = 0; v < 1000; v += 7) label.SetNumber(v);
    EXPECT_EQ(label.text, "994");
    EXPECT_EQ(label.text.data(), storage) << "the text keeps its buffer";
}

TEST_F(LabelTextTest, WrappedTextStaysInsideItsBox) {
    UILabel& label = world().CreateObject("Message").AddComponent<UILabel>();
    label.size = {300, 200};
    label.fontSize = 28;
    label.shadow = false;
    label.wrap = true;
    label.alignment = UILabel::Alignment::Left;
    label.text = "Collect coins on the rails and spend them on a new helmet in the shop";
    const UIWidget::Context context = Context();
    ASSERT_NE(context.font, nullptr);
    const std::string& shown = label.LaidOutText(context);
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 2) << shown;
    std::string joined = shown;
    // A break between words takes the place of the space, so turning breaks back into spaces must
    // restore the text exactly, with nothing trimmed or doubled.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, label.text) << "only spaces became line breaks";

    std::vector<UiQuad> quads;
    label.AppendQuads(context, quads);
    const UIWidget::Rect box = label.ScreenRect(context);
    for (const UiQuad& q : quads) {
        // Glyph quads may reach one pixel past the box on either side.
        EXPECT_GE(q.x0, box.x0 - 1);
        EXPECT_LE(q.x1, box.x1 + 1);
    }

    label.text = "Supercalifragilisticexpialidocious-and-then-some";
    const std::string& broken = label.LaidOutText(context);
    EXPECT_GE(std::count(broken.begin(), broken.end(), '\n'), 1) << "a word wider than the box breaks";
    std::string unbroken = broken;
    // Inside a word there is no space to replace, so the break is an added character. Removing it,
    // rather than turning it into a space, gives the original back.
    std::erase(unbroken, '\n');
    EXPECT_EQ(unbroken, label.text);
    // Measures line by line. For the last line `to` is the text's size, so `from` ends one past it
    // and the loop stops. The <= also lets an empty line after a final break be measured.
    for (std::size_t from = 0; from <= broken.size();) {
        std::size_t to = broken.find('\n', from);
        if (to == std::string::npos) to = broken.size();
        EXPECT_LE(context.font->Measure(std::string_view(broken).substr(from, to - from), 28).width, 300.f);
        from = to + 1;
    }

    label.wrap = false;
    EXPECT_EQ(label.LaidOutText(context), label.text);
}

// With a null font the label falls back to one solid quad in place of its glyphs. The shadow is
// switched off so that exactly one quad can be expected.
TEST_F(LabelTextTest, LabelWithoutAFontStillShowsWhereItsTextIs) {
    UILabel& label = world().CreateObject("Title").AddComponent<UILabel>();
    label.text = "Laneway";
    label.shadow = false;
    UIWidget::Context context;  // no font could be loaded
    std::vector<UiQuad> quads;
    label.AppendQuads(context, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].fill, UiQuad::Fill::Solid);
    EXPECT_GT(quads[0].x1 - quads[0].x0, 10.f);
}
