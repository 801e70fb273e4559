/*
 * Formats, wraps and draws a label's text. AppendQuads asks LaidOutText for the string to show,
 * which is the text itself or a wrapped copy, and draws that twice when there is a shadow. The
 * wrapped copy is kept with the text, pixel size and width it was made for, and Wrap runs again
 * only when one of them changes, so an unchanged label is not measured word by word at each draw.
 */
#include "engine/ui/UILabel.h"

#include "engine/core/Json.h"
#include "engine/ui/NumberFormat.h"

namespace engine::ui {

void UILabel::SetNumber(std::int64_t value) {
    // A brace means a text with a placeholder; without one the whole string is taken as the number
    // pattern.
    if (numberFormat.find('{') != std::string::npos)
        NumberFormat::FormatText(numberFormat, value, _number);
    else
        NumberFormat::Format(value, numberFormat, _number);
    if (_number != text) text.assign(_number);  // within the kept capacity once grown
}

text::Font::Size UILabel::MeasureText(const text::Font* font) const {
    return font ? font->Measure(text, fontSize) : text::Font::Size{};
}

// Fills each line greedily: a word is appended, the line measured, and the word taken back if it
// is too wide. If 8 equal characters fit, "red green blue" becomes "red", "green", "blue", since
// "red green" needs 9.
void UILabel::Wrap(const text::Font& font, float px, float width) const {
    _wrapped.clear();
    const std::string_view all(text);
    // The <= gives a text ending in a line break one more, empty pass, so that break is kept.
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find('\n', from);
        if (to == std::string_view::npos) to = all.size();
        if (from > 0) _wrapped.push_back('\n');
        std::size_t lineStart = _wrapped.size();
        const std::string_view paragraph = all.substr(from, to - from);
        for (std::size_t w = 0; w < paragraph.size();) {
            std::size_t end = paragraph.find(' ', w);
            if (end == std::string_view::npos) end = paragraph.size();
            const std::string_view word = paragraph.substr(w, end - w);
            w = end + 1;
            // Spaces at the start or end of a paragraph vanish and a run of them shrinks to one,
            // since the space is only added between words.
            if (word.empty()) continue;
            const std::size_t before = _wrapped.size();
            if (before > lineStart) _wrapped.push_back(' ');
            _wrapped.append(word);
            if (font.Measure(std::string_view(_wrapped).substr(lineStart), px).width <= width) continue;
            _wrapped.resize(before);
            if (before > lineStart) {
                _wrapped.push_back('\n');
                lineStart = _wrapped.size();
                _wrapped.append(word);
                if (font.Measure(word, px).width <= width) continue;
                // Takes the word back but keeps the line break before it, so the loop below starts
                // on a fresh line.
                _wrapped.resize(lineStart);
            }
            // A word longer than a whole line breaks between its characters.
            for (std::size_t at = 0; at < word.size();) {
                const std::size_t charStart = at;
                text::NextCodePoint(word, at);
                const std::size_t mark = _wrapped.size();
                _wrapped.append(word.substr(charStart, at - charStart));
                // The first character of a line stays even if it is wider than the rectangle;
                // otherwise a very narrow label would get empty lines.
                if (mark > lineStart &&
                    font.Measure(std::string_view(_wrapped).substr(lineStart), px).width > width) {
                    _wrapped.insert(mark, 1, '\n');
                    lineStart = mark + 1;
                }
            }
        }
        from = to + 1;
    }
}

// The reference points into the label's own strings, so it shows later changes; copy it to keep
// it.
const std::string& UILabel::LaidOutText(const Context& context) const {
    if (!wrap || !context.font) return text;
    const float px = fontSize * scale.y * context.Scale();
    const float width = ScreenRect(context).width();
    if (px != _wrappedPx || width != _wrappedWidth || text != _wrappedFrom) {
        Wrap(*context.font, px, width);
        _wrappedFrom = text;
        _wrappedPx = px;
        _wrappedWidth = width;
    }
    return _wrapped;
}

void UILabel::AppendQuads(const Context& context, std::vector<UiQuad>& out) const {
    if (!IsShown()) return;
    const Rect box = ScreenRect(context);
    // The enum's values -1, 0 and 1 are passed on as numbers, so they must not be renumbered.
    const int align = static_cast<int>(alignment);
    const std::string& shown = LaidOutText(context);
    // The shadow goes in before the text so that it lies beneath it; y grows upwards, so it falls
    // to the right and down.
    if (shadow) {
        const float offset = 2.f * context.Scale();
        const Rect shifted{box.x0 + offset, box.y0 - offset, box.x1 + offset, box.y1 - offset};
        AppendText(context, shifted, shown, fontSize, shadowColor, align, out);
    }
    AppendText(context, box, shown, fontSize, color, align, out);
}

void UILabel::Load(const nlohmann::json& data) {
    UIWidget::Load(data);
    JsonRead(data, "text", text);
    JsonRead(data, "fontSize", fontSize);
    JsonRead(data, "shadow", shadow);
    JsonRead(data, "shadowColor", shadowColor);
    JsonRead(data, "wrap", wrap);
    JsonRead(data, "numberFormat", numberFormat);
    std::string align;
    if (JsonRead(data, "alignment", align)) {
        if (align == "Left")
            alignment = Alignment::Left;
        else if (align == "Right")
            alignment = Alignment::Right;
        else if (align == "Center")
            alignment = Alignment::Center;
        else
            Log::Warning("Unknown label alignment: " + align);
    }
}

}  // namespace engine::ui
