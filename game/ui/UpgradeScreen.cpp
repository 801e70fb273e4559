/*
 * Builds the shop's list and keeps its skip rows matched to the missions. Init adds the tiered
 * rows, the single items and then the skips, and subscribes to the mission events. A completed
 * mission removes its skip row, while a completed set rebuilds them all at the end of the list.
 * _rows holds the list order, and each entry remembers the place its widgets stand at, so CloseUp
 * can shift rows by the difference. Buy taps arrive as messages and are passed to the row they
 * came from.
 */
#include "game/ui/UpgradeScreen.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIWidget.h"
#include "game/data/TasksManager.h"
#include "game/ui/UITierHelper.h"
#include "game/ui/UpgradeHelper.h"

ENGINE_REGISTER_COMPONENT(UpgradeScreen);

namespace {

// The fallback serves only when the key can't be read. Unknown names are dropped with a warning,
// so a list made up of them gives no rows rather than the defaults.
std::vector<PropType> ReadTypes(const nlohmann::json& data, const char* key, std::vector<PropType> fallback) {
    std::vector<std::string> names;
    if (!engine::JsonRead(data, key, names)) return fallback;
    std::vector<PropType> out;
    for (const std::string& n : names) {
        if (auto t = ParsePropType(n))
            out.push_back(*t);
        else
            engine::Log::Warning(std::string("UpgradeScreen: ") + key + ": \"" + n + "\" is no PropType");
    }
    return out;
}

}  // namespace

void UpgradeScreen::Load(const nlohmann::json& data) {
    UIBaseScreen::Load(data);
    powerupPermanent = ReadTypes(data, "powerupPermanent", powerupPermanent);
    powerupSingle = ReadTypes(data, "powerupSingle", powerupSingle);
    powerupSkipTask = ReadTypes(data, "powerupSkipTask", powerupSkipTask);
    engine::JsonRead(data, "rowHeight", rowHeight);
}

UpgradeHelper* UpgradeScreen::AddRow(PropType type, bool permanent) {
    engine::Transform* list = transform().Find("List");
    engine::GameObject* row = world().Instantiate(kRowTemplate, list ? list : &transform());
    if (!row) return nullptr;
    char name[8];
    // Names count the rows ever made, places count the rows now listed. If 12 rows were made and
    // three skips are replaced, the new ones are named from "012" but stand from place 9.
    std::snprintf(name, sizeof name, "%03d", _created++);
    row->name = name;
    UpgradeHelper* helper = row->GetComponent<UpgradeHelper>();
    if (!helper) helper = &row->AddComponent<UpgradeHelper>();
    Placed placed{helper, 0};
    // Placed before it is initialised, so that the pips are made from the already shifted origin.
    PlaceRow(placed, int(_rows.size()));
    if (permanent)
        helper->InitPermanent(type, &gameObject());
    else
        helper->InitSingle(type, &gameObject());
    _rows.push_back(placed);
    return helper;
}

// Shifts by the difference between places, so calling it again for the same place does nothing.
// From place 10 to 8 at height 112, y is -112 * -2 = 224, which moves the row up. rowHeight must
// not change once rows are placed, or later shifts won't match earlier ones.
void UpgradeScreen::PlaceRow(Placed& placed, int index) {
    UpgradeHelper* helper = placed.row.get();
    if (!helper || placed.index == index) return;
    const float y = -rowHeight * float(index - placed.index);
    placed.index = index;
    helper->gameObject().VisitSubtree(true, [&](engine::GameObject& g) {
        for (const auto& c : g.components())
            if (c->IsTypeOf(engine::ui::UIWidget::StaticType()))
                static_cast<engine::ui::UIWidget&>(*c).position.y += y;
        // The pips are widgets and have just moved, but ResetTiers makes new ones from origin,
        // which has to move as well.
        if (UITierHelper* tiers = g.GetComponent<UITierHelper>()) tiers->origin.y += y;
        return true;
    });
}

void UpgradeScreen::Init() {
    UIBaseScreen::Init();
    for (PropType t : powerupPermanent) AddRow(t, true);
    for (PropType t : powerupSingle) AddRow(t, false);
    // Comes last because new rows go to the back of the list, which keeps the skips below the
    // other items.
    RebuildSkipRows();
    TasksManager& tasks = TasksManager::Instance();
    _onTaskComplete = tasks.onTaskComplete.Add([this](const std::string&) { RemoveCompletedSkipRows(); });
    _onTaskSetComplete = tasks.onTaskSetComplete.Add([this] { RebuildSkipRows(); });
}

void UpgradeScreen::OnDestroy() {
    // Looked up without assuming it exists, since the service may already be gone when the screen
    // is destroyed. Both listeners capture this screen and must be removed while the service
    // lives.
    if (auto* tasks = engine::World::Current().ServiceIfExists<TasksManager>()) {
        if (_onTaskComplete) tasks->onTaskComplete.Remove(_onTaskComplete);
        if (_onTaskSetComplete) tasks->onTaskSetComplete.Remove(_onTaskSetComplete);
    }
    _onTaskComplete = _onTaskSetComplete = 0;
    UIBaseScreen::OnDestroy();
}

int UpgradeScreen::SkipSlot(PropType type) const {
    for (std::size_t i = 0; i < powerupSkipTask.size() && i < 3; ++i)
        if (powerupSkipTask[i] == type) return int(i);
    return -1;
}

void UpgradeScreen::RemoveCompletedSkipRows() {
    TasksManager& tasks = TasksManager::Instance();
    // Entries whose row no longer exists are dropped too. If the first of the skips at places 9,
    // 10 and 11 is complete, the others close up to 9 and 10.
    std::erase_if(_rows, [&](const Placed& p) {
        UpgradeHelper* row = p.row.get();
        if (!row) return true;
        const int slot = SkipSlot(row->type());
        if (slot < 0 || !tasks.GetTaskInfo(slot).complete) return false;
        world().Destroy(row->gameObject());
        return true;
    });
    CloseUp();
}

void UpgradeScreen::RebuildSkipRows() {
    std::erase_if(_rows, [&](const Placed& p) {
        UpgradeHelper* row = p.row.get();
        if (!row) return true;
        if (SkipSlot(row->type()) < 0) return false;
        world().Destroy(row->gameObject());
        return true;
    });
    // Settles the remaining rows first; AddRow then uses the list's size as the next free place.
    CloseUp();
    TasksManager& tasks = TasksManager::Instance();
    for (std::size_t i = 0; i < powerupSkipTask.size() && i < 3; ++i)
        if (!tasks.GetTaskInfo(int(i)).complete) AddRow(powerupSkipTask[i], false);
}

void UpgradeScreen::CloseUp() {
    for (std::size_t i = 0; i < _rows.size(); ++i) PlaceRow(_rows[i], int(i));
}

void UpgradeScreen::Show() {
    UIBaseScreen::Show();
    for (UpgradeHelper* row : Rows()) row->RefreshUpgrade();
}

std::vector<UpgradeHelper*> UpgradeScreen::Rows() const {
    std::vector<UpgradeHelper*> out;
    for (const Placed& p : _rows)
        if (UpgradeHelper* r = p.row.get(); r && !r->gameObject().pendingDestroy()) out.push_back(r);
    return out;
}

UpgradeHelper* UpgradeScreen::Row(PropType type) const {
    for (UpgradeHelper* r : Rows())
        if (r->type() == type) return r;
    return nullptr;
}

bool UpgradeScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "BuyUpgrade") {
        // The sender may be any object inside the row, so the helper is searched for upwards. The
        // message counts as handled even when no row is found.
        if (UpgradeHelper* row = sender ? sender->GetComponentInParent<UpgradeHelper>() : nullptr)
            row->OnBuy();
        return true;
    }
    return false;
}
