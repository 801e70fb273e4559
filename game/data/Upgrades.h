#pragma once
// The upgrade table "Text/Upgrades": one Upgrade row per PropType. A service of the running world,
// loaded once at start-up (or on first look-up) and only read afterwards, so a test that builds a
// fresh world gets the shipped table again.
#include <map>
#include <string>

#include "game/common/PropType.h"
#include "game/data/Upgrade.h"

class Upgrades {
public:
    static Upgrades& Instance();

    // Reads "Text/Upgrades". Returns false (and logs the error) when the text is missing or
    // malformed; the rows read before the fault stay in the table.
    bool LoadFile();
    // Reads a table from JSON text (the same rules as LoadFile).
    bool LoadText(const std::string& text);
    bool loaded() const { return _loaded; }

    // The row of a type, or nullptr when the table has none (loads the table first if needed).
    const Upgrade* Find(PropType type);
    // Authoring writer: the canonical text of the table.
    std::string ToText() const;

    std::map<PropType, Upgrade> upgrades;

private:
    bool _loaded = false;
};
