#pragma once
// Which helmets the player may see and ride, the one equipped, and what the helmet screen shows: the
// displayed helmet and, per theme slot, whether its cosmetic set is previewed on the model. The
// equipped helmet and the theme flags are the profile's (saved with it); the display state lives
// here, for as long as the world, so the run and the helmet screen read one answer.
#include <array>

#include "engine/core/Event.h"
#include "game/data/Helmets.h"

class HelmetManager {
public:
    static HelmetManager& Instance();
    HelmetManager();

    // False for helmets hidden until they are won; they stay out of the helmet list.
    bool isHelmActive(Helmets::HelmType type) const;
    // Always-unlocked helmets, and those the profile has unlocked.
    bool isHelmetUnlocked(Helmets::HelmType type) const;
    // The helmet the player rides: the profile's current helmet.
    Helmets::HelmType CurrentlyEquippedHelmet() const;
    void SetCurrentHelmet(Helmets::HelmType type);
    Helmets::HelmType CurrentlyDisplayedHelmet() const { return _displayed; }
    // Shows another helmet: its preview flags follow its switched-on themes.
    void ChangedDisplayedHelmet(Helmets::HelmType newHelm);
    // Theme slot 0 (first theme) or 1 (second theme) of the helmet is switched on.
    bool IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const;
    // Switches an owned theme on or off (refused with a log line for a theme not owned).
    void SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped);
    void DisplayCustomSet(int themeIndex, bool display);
    bool ShouldCustomSetBeDisplayed(int themeIndex) const;

    engine::Event<Helmets::HelmType> OnDisplayedHelmetChange;

private:
    void ResetDisplayFlags();

    Helmets::HelmType _displayed = Helmets::HelmType::normal;
    std::array<bool, 2> _displayUserSets{};
};
