#pragma once
// The quick coin box in a screen's corner: the player's coins and keys, each in its own pill with
// an icon, kept current as the profile changes. The sizer shows the pills that are enabled and
// packs them from the right edge inwards, so a screen that shows only coins has no gap.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UILabel;
class UIWidget;
}  // namespace engine::ui

class CoinboxSizer : public engine::Component {
    ENGINE_COMPONENT(CoinboxSizer, engine::Component)
public:
    CoinboxSizer() { _wantsLateUpdate = false; }

    // Which parts show: the whole box, the coins pill, the keys pill.
    void Init(bool fundsEnabled, bool coinsEnabled, bool keysEnabled);
    // Moves the whole box by `delta` reference pixels from where it was authored.
    void Offset(engine::Vector2 delta);
    // Reads the profile's coins and keys into the labels.
    void Refresh();

    const std::string& coinsText() const { return _coinsText; }
    const std::string& keysText() const { return _keysText; }

    float spacing = 12.f;  // between pills, reference pixels

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::GameObject* Part(const char* name) const;
    void Layout();
    void Unsubscribe();

    engine::Vector2 _offset{0};
    bool _fundsEnabled = true, _coinsEnabled = true, _keysEnabled = true;
    engine::Ref<engine::ui::UILabel> _coinsLabel, _keysLabel;
    std::string _coinsText, _keysText;
    engine::EventHandle _coinsHandle = 0, _keysHandle = 0;
    bool _dirty = true;
};
