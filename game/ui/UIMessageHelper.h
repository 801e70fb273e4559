#pragma once
// The message line: one line of text near the top of the screen that the tutorial's lessons appear
// on. A message stays 2 s, flattens away over 0.2 s, and 0.5 s later the line is free and the next
// queued message follows (2.7 s each, so two lessons passed close together are read one after the
// other). A popup or the in-run display can hide the line; a line hidden that way stays hidden
// through temporary hiding until the next message shows it again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UILabel;
}

class UIMessageHelper : public engine::Component {
    ENGINE_COMPONENT(UIMessageHelper, engine::Component)
public:
    static constexpr float kShowSeconds = 2.f;
    static constexpr float kFlattenSeconds = 0.2f;
    static constexpr float kGapSeconds = 0.5f;

    engine::Color shownColor{1, 1, 1, 1};

    // Shows a message and starts its fade-out (bigText changes nothing).
    void ShowMessage(const std::string& message, bool bigText = false);
    // Hides the label; remembered when it held a message.
    void DisableShowLabel();
    void SetTemporaryHidden(bool hidden);
    bool wasPermanentlyHidden() const { return _wasPermanentlyHidden; }
    engine::ui::UILabel* label();

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    engine::Sequence FadeOut();
    engine::Ref<engine::ui::UILabel> _label;
    engine::Vector2 _restScale{1, 1};
    bool _wasPermanentlyHidden = false;
    engine::SequenceHandle _fade{};
};
