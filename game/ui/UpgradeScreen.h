#pragma once
// The upgrade shop ("UpgradesUI_shop"): a scrolling list of rows, first the tiered power-ups, then
// the consumables and the mystery box, then a skip for each open mission of the current set. Rows are
// made from the row template and named "000", "001", ... in the order they are made. The skip rows
// follow the missions: a completed mission's row goes, and a new set brings a row for each of its open
// missions; the rows below close up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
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
    void OnDestroy() override;
    void Load(const nlohmann::json& data) override;

    // The rows in list order.
    std::vector<UpgradeHelper*> Rows() const;
    UpgradeHelper* Row(PropType type) const;

private:
    struct Placed {
        engine::Ref<UpgradeHelper> row;
        int index = 0;  // the list place its widgets stand at
    };
    UpgradeHelper* AddRow(PropType type, bool permanent);
    // Moves a row's widgets from where they stand to list place `index`.
    void PlaceRow(Placed& placed, int index);
    // The skip slot (0..2) a type stands for, or -1.
    int SkipSlot(PropType type) const;
    // Removes the skip rows of completed missions, then closes the gaps.
    void RemoveCompletedSkipRows();
    // A new set: every skip row goes, and each open mission of the set gets one.
    void RebuildSkipRows();
    void CloseUp();

    std::vector<Placed> _rows;
    int _created = 0;
    engine::EventHandle _onTaskComplete = 0, _onTaskSetComplete = 0;
};
