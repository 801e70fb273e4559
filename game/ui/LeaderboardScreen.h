#pragma once
// "LeaderboardUI": the best scores of this device, best first, from the local leaderboard file. The
// rows are made once, when the screen is initialised, and filled each time it is shown, so a score
// posted since the last visit is there; the player's own best row is picked out in the accent colour.
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UILabel;
}

class LeaderboardScreen : public UIBaseScreen {
    ENGINE_COMPONENT(LeaderboardScreen, UIBaseScreen)
public:
    void Init() override;
    void Show() override;

    // The texts of row `i` (rank, name, score, date), empty past the last score.
    std::vector<std::string> RowText(std::size_t i) const;
    bool showsEmptyNote() const;

private:
    struct Row {
        engine::Ref<engine::ui::UILabel> rank, name, score, date;
    };
    engine::ui::UILabel& Cell(const std::string& name, float x, float y, float width, int alignment);
    void Fill();

    std::vector<Row> _rows;
    engine::Ref<engine::ui::UILabel> _empty;
};
