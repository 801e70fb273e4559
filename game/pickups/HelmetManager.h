#pragma once
// Which helmet the player rides and which of its themes are switched on. This is the small stand-in
// the run needs: the equipped helmet, and the two theme slots of each helmet
// are kept here until the helmet shop and its saved theme flags exist. A service of the world, so a
// test that builds a fresh world starts with no themes equipped.
#include <array>
#include <map>

#include "game/pickups/Helmets.h"

class HelmetManager {
public:
    static HelmetManager& Instance();

    // The helmet the player rides (the profile's current helmet once the profile keeps it).
    Helmets::HelmType CurrentlyEquippedHelmet() const;
    Helmets::HelmType currentHelmet = Helmets::HelmType::normal;
    // Theme slot 0 (first theme) or 1 (second theme) of the helmet is switched on.
    bool IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const;
    void SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped);

private:
    std::map<Helmets::HelmType, std::array<bool, 2>> _equipped;
};
