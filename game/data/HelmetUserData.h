#pragma once
// The player's flags for every helmet theme: owned, switched on, seen. Owned by the profile and saved
// with it as the helmet customisation text ("normal=normalSparkle#True:False:True,...;bouncer=...").
// It keeps its own dirty flag so the profile's save-if-dirty sees a theme change.
#include <map>
#include <string>

#include "game/data/HelmetThemes.h"
#include "game/data/Helmets.h"

class HelmetUserData {
public:
    struct UserData {
        bool ownsTheme = false;
        bool isThemeActive = false;
        bool themeHasBeenSeen = false;
    };

    HelmetUserData() = default;
    // Reads the saved text. False (and no data) when a helmet name is unknown: the profile load fails.
    // A helmet with other than one or two themes, or a theme without three flags, is logged and skipped.
    bool FromString(const std::string& text);
    std::string UserDataToString() const;
    // Adds the saved text to the end of `out`.
    void AppendUserDataTo(std::string& out) const;

    bool IsThemeOwned(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const;
    bool IsThemeActive(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const;
    bool HasThemeBeenSeen(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const;
    // A theme seen for the first time is created owned and seen, not switched on.
    void SetThemeOwned(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id);
    // Refused (logged, nothing changes but the dirty flag) for a theme that is not owned.
    void SetThemeActive(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id, bool active);
    void SetThemeSeen(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id, bool seen);
    void Clear();

    bool IsDirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }

private:
    const UserData* Find(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const;

    std::map<Helmets::HelmType, std::map<HelmetThemes::ThemeIdentifier, UserData>> _userData;
    bool _dirty = false;
};
