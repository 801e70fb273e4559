#pragma once
// Keeps the coin lines that stand on train roofs (above their line's top level). Their coins are
// hidden while the runner is below, shown by the pogo stick, and cleared when the jetpack starts so
// the flight's own trail is the only one in the air.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CoinLine;

class CoinLineManager : public engine::Component {
    ENGINE_COMPONENT(CoinLineManager, engine::Component)
public:
    static CoinLineManager* Instance();

    std::vector<engine::Ref<CoinLine>> topLevelPlaced;

    // Hides the line's coins and lists it.
    void AddLine(CoinLine& line);
    // Shows its coins and unlists it.
    void RemoveLine(CoinLine& line);
    // Shows and removes the coins of every listed line; empties the list.
    void ClearTopLevelLines();
    void ToggleLines(bool visible);
    void Reset() { topLevelPlaced.clear(); }
};
