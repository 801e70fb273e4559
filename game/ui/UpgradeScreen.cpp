#include "game/ui/UpgradeScreen.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/UITierHelper.h"
#include "game/ui/UpgradeHelper.h"

ENGINE_REGISTER_COMPONENT(UpgradeScreen);

namespace {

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
    std::snprintf(name, sizeof name, "%03d", _created++);
    row->name = name;
    PlaceRow(*row, int(_rows.size()));
    UpgradeHelper* helper = row->GetComponent<UpgradeHelper>();
    if (!helper) helper = &row->AddComponent<UpgradeHelper>();
    if (permanent)
        helper->InitPermanent(type, &gameObject());
    else
        helper->InitSingle(type, &gameObject());
    _rows.emplace_back(helper);
    return helper;
}

void UpgradeScreen::PlaceRow(engine::GameObject& row, int index) {
    const float y = -rowHeight * float(index);
    row.VisitSubtree(true, [&](engine::GameObject& g) {
        for (const auto& c : g.components())
            if (c->IsTypeOf(engine::ui::UIWidget::StaticType()))
                static_cast<engine::ui::UIWidget&>(*c).position.y += y;
        if (UITierHelper* tiers = g.GetComponent<UITierHelper>()) tiers->origin.y += y;
        return true;
    });
}

void UpgradeScreen::Init() {
    UIBaseScreen::Init();
    for (PropType t : powerupPermanent) AddRow(t, true);
    for (PropType t : powerupSingle) AddRow(t, false);
}

void UpgradeScreen::Show() {
    UIBaseScreen::Show();
    for (UpgradeHelper* row : Rows()) row->RefreshUpgrade();
}

std::vector<UpgradeHelper*> UpgradeScreen::Rows() const {
    std::vector<UpgradeHelper*> out;
    for (const auto& r : _rows)
        if (r) out.push_back(r.get());
    return out;
}

UpgradeHelper* UpgradeScreen::Row(PropType type) const {
    for (UpgradeHelper* r : Rows())
        if (r->type() == type) return r;
    return nullptr;
}

bool UpgradeScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "BuyUpgrade") {
        if (UpgradeHelper* row = sender ? sender->GetComponentInParent<UpgradeHelper>() : nullptr)
            row->OnBuy();
        return true;
    }
    return false;
}
