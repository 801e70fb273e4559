/*
 * Lays out the running power-ups anew every frame. Update walks the active list from its end,
 * gives each entry to the next slot, and parks the slots left over. A slot's column is fixed by
 * its index when AddSlot makes it, so slots are filled in order and stay in their places in the
 * vector.
 */
#include "game/ui/UIPowerupHandler.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/scoring/GameStats.h"
#include "game/ui/UIPowerupHelper.h"

ENGINE_REGISTER_COMPONENT(UIPowerupHandler);

void UIPowerupHandler::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "_bottomOffset", _bottomOffset);
    engine::JsonRead(data, "_offScreenPosition", _offScreenPosition);
    engine::JsonRead(data, "_screenOffset", _screenOffset);
    engine::JsonRead(data, "slotTemplate", slotTemplate);
}

UIPowerupHelper* UIPowerupHandler::AddSlot() {
    // Remembered after the first failure, so a bad template is neither instantiated nor logged
    // again every frame.
    if (_templateMissing) return nullptr;
    engine::GameObject* object = world().Instantiate(slotTemplate, &transform());
    UIPowerupHelper* slot = object ? object->GetComponent<UIPowerupHelper>() : nullptr;
    if (!slot) {
        engine::Log::Error("UIPowerupHandler: \"" + slotTemplate + "\" is no power-up slot");
        if (object) world().Destroy(*object);
        _templateMissing = true;
        return nullptr;
    }
    // Taken before the slot joins the vector: slot 0 goes left, slot 1 right, slot 2 left again.
    const bool right = _powerupSlots.size() % 2 == 1;
    slot->SetAnchor(right, right ? kRightColumnShift : 0.f);
    slot->setContainerPosition(_offScreenPosition.x, _offScreenPosition.y, 0);
    _powerupSlots.emplace_back(slot);
    return slot;
}

void UIPowerupHandler::Update() {
    const auto& active = GameStats::Instance().GetActivePowerups();
    const int n = int(active.size());
    bool mystery = false;
    for (const auto& p : active) mystery = mystery || p->type == PropType::mysteryPowerup;
    if (int(_powerupSlots.size()) < kSlotsAhead) {  // parked by the loop below
        UIPowerupHelper* made = AddSlot();
        if (made && _powerupSlots.size() == 1) made->PrepareIcons();  // the icons are shared: once
    }
    const int quarter = _screenOffset / 4;
    int k = 0;
    for (; k < n; ++k) {
        const int j = n - 1 - k;
        // When no slot can be made, k equals the number of slots, so the parking loop below finds
        // nothing to do.
        if (int(_powerupSlots.size()) <= k && !AddSlot()) break;
        UIPowerupHelper* slot = _powerupSlots[std::size_t(k)].get();
        if (!slot) continue;
        const auto& entry = active[std::size_t(j)];
        if (!(entry->type == PropType::helmet && mystery)) slot->SetPowerupSlot(entry);
        if (!slot->gameObject().activeSelf()) slot->gameObject().SetActive(true);
        const float x =
            slot->rightAnchored() ? float(_screenOffset / 2) - slot->getSliderWidth() : float(_screenOffset);
        // The row follows the list index j, two entries to a row, with one more quarter gap and
        // slider height for each row up. With an offset of 26 the quarter is 6, so j = 3 gives 2 *
        // 6 + 1 slider height + 5.
        const int half = (j + 1) / 2;  // ceil(j / 2)
        const int s = j % 2 == 0 ? quarter * (half + 1) : quarter * half;
        const float y = float(s) + float(j / 2) * slot->getSliderHeight() + float(_bottomOffset);
        slot->setContainerPosition(x, y, 0);
    }
    for (; k < int(_powerupSlots.size()); ++k) {
        UIPowerupHelper* slot = _powerupSlots[std::size_t(k)].get();
        if (!slot || !slot->gameObject().activeSelf()) continue;
        if (slot->showsDoubleMultiplier()) slot->ReturnToNormal();
        slot->setContainerPosition(_offScreenPosition.x, _offScreenPosition.y, 0);
        slot->gameObject().SetActive(false);
    }
}
