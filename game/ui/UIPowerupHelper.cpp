/*
 * Shows one running power-up in a slot: its icon, a bar for the time left, and a blink once the
 * time is over. Awake records the authored positions and colours, and later moves and tints start
 * from these records, so repeated calls don't add up. SetPowerupSlot refreshes the slot and, for
 * the double multiplier, also fades the in-run screen's multiplier label. That label is shared
 * with the screen, so ReturnToNormal has to give its colour back when the slot goes off.
 */
#include "game/ui/UIPowerupHelper.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/TextureCache.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/data/Upgrades.h"
#include "game/profile/PlayerInfo.h"
#include "game/scoring/GameStats.h"
#include "game/ui/IngameScreen.h"

ENGINE_REGISTER_COMPONENT(UIPowerupHelper);

namespace {
constexpr float kPi = 3.14159265358979f;
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1);

engine::Color Tint(const engine::Color& c, const engine::Color& by) {
    return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a};
}

template <class T>
T* PartOf(engine::GameObject& root, const char* name) {
    // A missing child or component gives nullptr, which the methods below check for, so a template
    // may lack a part.
    engine::Transform* t = root.transform().Find(name);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

void UIPowerupHelper::Awake() {
    slider = PartOf<engine::ui::UIProgressBar>(gameObject(), "Slider");
    sliderBG = PartOf<engine::ui::UISprite>(gameObject(), "SliderBG");
    icon = PartOf<engine::ui::UISprite>(gameObject(), "Icon");
    iconBG = PartOf<engine::ui::UISprite>(gameObject(), "IconBG");
    if (icon) _iconColor = icon->color;
    if (iconBG) _iconBGColor = iconBG->color;
    gameObject().VisitSubtree(true, [&](engine::GameObject& g) {
        // Widgets are moved one by one in setContainerPosition, so each is kept with its authored
        // position as its offset within the slot.
        for (engine::ui::UIWidget* w : g.GetComponents<engine::ui::UIWidget>())
            _parts.emplace_back(w, w->position);
        return true;
    });
}

IngameScreen* UIPowerupHelper::Screen() {
    // Looked up again for as long as there is no screen, then kept.
    if (!_ingameScreen) _ingameScreen = IngameScreen::Instance();
    return _ingameScreen.get();
}

void UIPowerupHelper::OnEnable() {
    if (IngameScreen* screen = Screen()) originalColor = screen->MULTIPLIER_LABEL_ORIGINAL_COLOR;
    if (engine::ui::UIProgressBar* bar = slider.get()) sliderSteps = bar->size.x;
}

void UIPowerupHelper::OnDisable() {
    // The label belongs to the screen and not to the slot, so a fade broken off here would leave
    // its colour on it.
    if (showsDoubleMultiplier()) ReturnToNormal();
}

void UIPowerupHelper::SetAnchor(bool right, float xShift) {
    _right = right;
    _xShift = xShift;
    for (auto& [ref, offset] : _parts)
        if (engine::ui::UIWidget* w = ref.get())
            w->anchor = right ? engine::Vector2(1, 0) : engine::Vector2(0, 0);
}

void UIPowerupHelper::setContainerPosition(float x, float y, float) {
    _containerPosition = {x, y};
    // Counted from the authored offset: a part at (10, 4) in a left slot placed at (26, 11) goes
    // to (36, 15). The third coordinate is ignored.
    for (auto& [ref, offset] : _parts)
        if (engine::ui::UIWidget* w = ref.get()) w->position = offset + engine::Vector2(x + _xShift, y);
}

float UIPowerupHelper::getSliderHeight() const {
    const engine::ui::UISprite* bg = iconBG.get();
    // Twice the icon background's height; the handler uses it as the step from one row to the
    // next.
    return bg ? 2 * bg->size.y : 0.f;
}

float UIPowerupHelper::getSliderWidth() const {
    const engine::ui::UISprite* bar = sliderBG.get();
    const engine::ui::UISprite* bg = iconBG.get();
    // A bar 120 wide and an icon background 30 wide give 145; a missing part counts as 0.
    return (bar ? bar->size.x : 0.f) + (bg ? bg->size.x : 0.f) - 5;
}

bool UIPowerupHelper::showsDoubleMultiplier() const {
    // The power-up is kept after its slot is parked, which is how OnDisable can still tell whose
    // label colour to restore.
    return _powerup && _powerup->type == PropType::doubleMultiplier;
}

void UIPowerupHelper::PrepareIcons() {
    // The kinds that run a timer in a slot (GameStats::RegisterPowerup's callers).
    static constexpr PropType kTimed[] = {
        PropType::helmet,     PropType::flypack,          PropType::supershoes,
        PropType::coinmagnet, PropType::doubleMultiplier, PropType::springJump,
        PropType::headstart,  PropType::turboHeadstart1,  PropType::turboHeadstart2};
    const engine::ui::UISprite* i = icon.get();
    if (!i) return;
    engine::ui::TextureCache& cache = world().Service<engine::ui::TextureCache>();
    const auto& table = Upgrades::Instance().upgrades;
    // Asks the cache for each icon ahead of time, so that the first start of a power-up needn't
    // load it during the run. Kinds without an upgrade row are passed over.
    for (const PropType kind : kTimed)
        if (const auto it = table.find(kind); it != table.end())
            cache.GetSprite(world().resources, i->atlas, it->second.iconName);
}

void UIPowerupHelper::SetPowerupSlot(const std::shared_ptr<ActiveProp>& powerup) {
    _powerup = powerup;
    if (!powerup) return;
    if (engine::ui::UISprite* i = icon.get()) {
        const auto& table = Upgrades::Instance().upgrades;
        if (auto it = table.find(powerup->type); it != table.end() && i->spriteName != it->second.iconName)
            i->spriteName = it->second.iconName;
    }
    engine::ui::UIProgressBar* bar = slider.get();
    if (bar) {
        // Without a recorded width this call only takes it, and the bar's value is first set on
        // the next one.
        if (sliderSteps == 0) {
            sliderSteps = bar->size.x;
        } else {
            const float duration = PlayerInfo::Instance().GetPowerupDuration(powerup->type);
            // The share of time left: 3 of 12 fills a quarter. A duration of 0 leaves the bar as
            // it is.
            if (duration > 0) bar->SetValue(powerup->timeLeft / duration);
        }
    }
    if (showsDoubleMultiplier()) FadingToWhiteToGreenToDarkGreen();
    const bool running = powerup->timeLeft >= 0;
    if (bar && bar->enabled() != running) bar->SetEnabled(running);
    if (engine::ui::UISprite* s = sliderBG.get(); s && s->enabled() != running) s->SetEnabled(running);
    const engine::Color shade =
        running ? engine::Color(1, 1, 1, 1)
                : engine::Color::Lerp(kGrey, engine::Color(1, 1, 1, 1),
                                      std::cos(powerup->timeLeft * kPi * 4) * 0.5f + 0.5f);
    if (engine::ui::UISprite* i = icon.get()) i->color = Tint(_iconColor, shade);
    if (engine::ui::UISprite* b = iconBG.get()) b->color = Tint(_iconBGColor, shade);
}

void UIPowerupHelper::FadingToWhiteToGreenToDarkGreen() {
    IngameScreen* screen = Screen();
    engine::ui::UILabel* label = screen ? screen->multiplierLabel.get() : nullptr;
    if (!label) return;
    // One cycle runs lerpTime from 0 to 2: green up to 1, then dark green or, in every other
    // cycle, white. At 1.25 the second fade is a quarter done.
    const float t = lerpTime;
    FadeTarget target;
    if (t <= 1)
        target = FadeTarget::green;
    else if (t <= 2)
        target = inverse ? FadeTarget::white : FadeTarget::darkgreen;
    else
        target = FadeTarget::none;
    // Each fade starts from the colour the label has at that moment, so the phases join without a
    // jump.
    if (target != oldFadeTarget) storedColor = label->color;
    if (target == FadeTarget::none) {
        // Past 2 the label keeps its colour for this call, and the next cycle ends in the other
        // colour.
        inverse = !inverse;
        lerpTime = 0;
    } else {
        label->color =
            engine::Color::Lerp(storedColor, colorTargets[std::size_t(target)], t <= 1 ? t : t - 1);
    }
    lerpTime += engine::Time::deltaTime() * kFadeSpeed;
    currentFadeTarget = target;
    oldFadeTarget = target;
}

void UIPowerupHelper::ReturnToNormal() {
    // 1 is the very end of the green phase, so a later fade starts at full green and goes on to
    // dark green. This is reset even when there is no label.
    lerpTime = 1;
    inverse = false;
    IngameScreen* screen = Screen();
    engine::ui::UILabel* label = screen ? screen->multiplierLabel.get() : nullptr;
    if (!label) return;
    const GameStats& stats = GameStats::Instance();
    // A running score booster or character day event has its own label colour, which takes
    // precedence over the one read in OnEnable.
    if (stats.scoreBoosterActivated() || stats.characterDayEventActivated())
        label->color = screen->SCOREBOOSTER_ACTIVE_COLOR;
    else if (!(label->color == originalColor))
        label->color = originalColor;
}

void UIPowerupHelper::HidePowerupSlot() {
    if (showsDoubleMultiplier()) ReturnToNormal();
    // Only switches the slot off; unlike the handler's parking loop, it leaves the position as it
    // was.
    gameObject().SetActive(false);
}
