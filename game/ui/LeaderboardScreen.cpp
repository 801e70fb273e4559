/*
 * Shows the local leaderboard in a fixed grid of labels. Init creates one row of cells for each
 * possible entry, and every Show refills them through Fill, so no labels are created after that.
 * RowText and showsEmptyNote read back what the labels hold, not the entries behind them.
 */
#include "game/ui/LeaderboardScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "game/platform/LocalLeaderboard.h"
#include "game/profile/PlayerInfo.h"

ENGINE_REGISTER_COMPONENT(LeaderboardScreen);

namespace {
constexpr float kTopRow = 78.f;  // reference pixels from the screen's centre
constexpr float kRowHeight = 31.f;
constexpr float kFontSize = 26.f;
const engine::Color kText{0.784f, 0.827f, 0.961f, 1.f};
const engine::Color kAccent{1.f, 0.78f, 0.12f, 1.f};
}  // namespace

// The pivot follows the alignment, so x is the left edge of a left-aligned cell, the right edge of
// a right-aligned one and otherwise the centre. The number is also cast to the label's Alignment,
// so it must be one of that enum's values.
engine::ui::UILabel& LeaderboardScreen::Cell(const std::string& name, float x, float y, float width,
                                             int alignment) {
    engine::GameObject& g = world().CreateObject(name, &transform());
    engine::ui::UILabel& label = g.AddComponent<engine::ui::UILabel>();
    label.anchor = {0.5f, 0.5f};
    label.pivot = {alignment < 0 ? 0.f : alignment > 0 ? 1.f : 0.5f, 0.5f};
    label.position = {x, y};
    label.size = {width, kRowHeight};
    label.fontSize = kFontSize;
    label.alignment = static_cast<engine::ui::UILabel::Alignment>(alignment);
    label.color = kText;
    label.depth = 4;
    return label;
}

void LeaderboardScreen::Init() {
    UIBaseScreen::Init();
    if (engine::GameObject* empty = gameObject().FindChild("Empty"))
        _empty = empty->GetComponent<engine::ui::UILabel>();
    _rows.clear();
    for (std::size_t i = 0; i < LocalLeaderboard::kSize; ++i) {
        // Rows go down from the top: 78, 47, 16 and so on.
        const float y = kTopRow - kRowHeight * float(i);
        const std::string n = std::to_string(i);
        Row row;
        row.rank = &Cell("Rank" + n, -350, y, 60, 1);
        row.name = &Cell("Name" + n, -250, y, 280, -1);
        row.score = &Cell("Score" + n, 190, y, 200, 1);
        row.date = &Cell("Date" + n, 360, y, 160, 1);
        _rows.push_back(row);
    }
}

void LeaderboardScreen::Show() {
    UIBaseScreen::Show();
    Fill();
}

void LeaderboardScreen::Fill() {
    const auto& entries = world().Service<LocalLeaderboard>().Entries(world());
    const int best = PlayerInfo::Instance().highestScore();
    bool marked = false;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const bool used = i < entries.size();
        // Only the first entry equal to the player's best is accented: with two entries of 900 and
        // a best of 900, the second keeps the plain colour. If no entry matches, none is marked.
        const bool mine = used && !marked && entries[i].score == best;
        marked |= mine;
        const engine::Color color = mine ? kAccent : kText;
        const auto set = [&](const engine::Ref<engine::ui::UILabel>& cell, std::string text) {
            if (engine::ui::UILabel* l = cell.get()) {
                l->text = used ? std::move(text) : std::string();
                l->color = color;
            }
        };
        // Rows past the last entry are emptied too, because the labels stay between shows and
        // could still hold older text.
        if (!used) {
            for (auto* cell : {&_rows[i].rank, &_rows[i].name, &_rows[i].score, &_rows[i].date})
                set(*cell, "");
            continue;
        }
        set(_rows[i].rank, std::to_string(i + 1) + ".");
        set(_rows[i].name, entries[i].name);
        set(_rows[i].score, std::to_string(entries[i].score));
        set(_rows[i].date, entries[i].date);
    }
    if (engine::ui::UILabel* empty = _empty.get()) empty->gameObject().SetActive(entries.empty());
}

// An index past the grid gives an empty list, while a row without an entry gives four empty
// strings.
std::vector<std::string> LeaderboardScreen::RowText(std::size_t i) const {
    if (i >= _rows.size()) return {};
    std::vector<std::string> out;
    for (const auto* cell : {&_rows[i].rank, &_rows[i].name, &_rows[i].score, &_rows[i].date})
        out.push_back(cell->get() ? cell->get()->text : std::string());
    return out;
}

// If Init found no "Empty" label, the answer is false.
bool LeaderboardScreen::showsEmptyNote() const { return _empty && _empty->gameObject().activeSelf(); }
