#pragma once
// Which helmet the player rides and which of its themes are switched on, as the run and the helmet
// screen see it. The equipped helmet and the theme flags are the profile's (saved with it); this
// answers for them until the helmet screen's display state arrives.
#include "game/data/Helmets.h"

class HelmetManager {
public:
    static HelmetManager& Instance();

    // The helmet the player rides: the profile's current helmet.
    Helmets::HelmType CurrentlyEquippedHelmet() const;
    void SetCurrentHelmet(Helmets::HelmType type);
    // Theme slot 0 (first theme) or 1 (second theme) of the helmet is switched on.
    bool IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const;
    void SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped);
};
