#pragma once
// The upgrade shop ("UpgradesUI_shop"): a scrolling list of rows, first the tiered power-ups, then
// the consumables and the mystery box. Rows are made from the row template when the screen is set up
// and named "000", "001", ... in the order they are made.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/common/PropType.h"
#include "game/ui/UIBaseScreen.h"

class UpgradeHelper;

class UpgradeScreen : public UIBaseScreen {
    ENGINE_COMPONENT(UpgradeScreen, UIBaseScreen)
public:
    static constexpr const char* kRowTemplate = "Prefabs/Screens/UpgradeRow";
    std::vector<PropType> powerupPermanent{PropType::flypack, PropType::supershoes, PropType::coinmagnet,
                                           PropType::doubleMultiplier};
    std::vector<PropType> powerupSingle{PropType::helmet, PropType::headstart500, PropType::headstart2000,
                                        PropType::scorebooster, PropType::chest};
    std::vector<PropType> powerupSkipTask{PropType::skiptask1, PropType::skiptask2, PropType::skiptask3};
    float rowHeight = 112.f;

    void Init() override;
    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
    void Load(const nlohmann::json& data) override;

    // The rows in list order.
    std::vector<UpgradeHelper*> Rows() const;
    UpgradeHelper* Row(PropType type) const;

private:
    UpgradeHelper* AddRow(PropType type, bool permanent);
    // Moves a new row's widgets down to its place in the list.
    void PlaceRow(engine::GameObject& row, int index);

    std::vector<engine::Ref<UpgradeHelper>> _rows;
    int _created = 0;
};
