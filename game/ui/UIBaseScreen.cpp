/*
 * Provides the default life cycle that derived screens override or extend. Init adds the listed
 * child templates, Show activates the object and adds the footer the first time, and Hide
 * deactivates it without destroying anything. _isActive records the last of these show and hide
 * calls rather than asking the object.
 */
#include "game/ui/UIBaseScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/ui/CoinboxSizer.h"

ENGINE_REGISTER_COMPONENT(UIBaseScreen);

namespace {
constexpr const char* kCoinboxTemplate = "Prefabs/DynamicLoad/CoinboxQuick";
constexpr float kCoinboxMovedOffset = -120.f;
}  // namespace

void UIBaseScreen::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "dynamicallyLoadedElements", dynamicallyLoadedElements);
    engine::JsonRead(data, "footer", footer);
    engine::JsonRead(data, "selectedFooterButton", selectedFooterButton);
}

void UIBaseScreen::Hide() {
    gameObject().SetActive(false);
    _isActive = false;
}

void UIBaseScreen::Init() {
    for (const std::string& element : dynamicallyLoadedElements) world().Instantiate(element, &transform());
}

void UIBaseScreen::InitFooter() {
    if (footer.empty()) return;
    _footerHandler = world().Instantiate(footer, &transform());
}

void UIBaseScreen::Show() {
    gameObject().SetActive(true);
    _isActive = true;
    if (_footerInited) return;
    InitFooter();
    // Set even when there is no footer template, so Show runs InitFooter at most once, including
    // an override of it.
    _footerInited = true;
}

// Leaves _footerInited alone, so a later Show still creates the footer.
void UIBaseScreen::nofootshow() {
    gameObject().SetActive(true);
    _isActive = true;
}

bool UIBaseScreen::IsOutOfProportion() {
    const engine::Input& input = engine::World::Current().input;
    // The width test prevents a division by zero. The limit itself does not count as tall: 960 by
    // 640 gives 1.5 and false, 1136 by 640 gives 1.775 and true.
    return input.screenWidth > 0 && float(input.screenHeight) / float(input.screenWidth) > 1.5f;
}

engine::GameObject* UIBaseScreen::InitializeCoinbox(bool fundsEnabled, bool coinsEnabled, bool keysEnabled,
                                                    float xOffset, float yOffset, float zOffset, bool move) {
    engine::GameObject* box = world().Instantiate(kCoinboxTemplate, &transform());
    if (!box) return nullptr;
    box->transform().SetLocalPosition(engine::Vector3(xOffset, yOffset, zOffset));
    if (CoinboxSizer* sizer = box->GetComponentInChildren<CoinboxSizer>(true)) {
        sizer->Init(fundsEnabled, coinsEnabled, keysEnabled);
        // The offset goes to both the box and its sizer, and only the sizer gets the move. With
        // yOffset 10 and move set, the box sits at y = 10 and the sizer receives -110.
        sizer->Offset(engine::Vector2(xOffset, yOffset + (move ? kCoinboxMovedOffset : 0.f)));
    }
    return box;
}
