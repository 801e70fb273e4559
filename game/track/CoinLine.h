#pragma once
// A straight line of coins on a piece, from the object along its forward direction. Lines above
// their top level (train roofs) register with the line manager and show their coins only while the
// runner is up there too and not flying the jetpack.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Coin;
class CoinLineManager;
class CoinPool;
class TrackObject;

class CoinLine : public engine::Component {
    ENGINE_COMPONENT(CoinLine, engine::Component)
public:
    float length = 100;
    float coinSpacing = 15;
    std::vector<engine::Ref<Coin>> activeCoins;
    engine::Ref<CoinLineManager> coinLineManager;
    engine::Ref<CoinPool> coinPool;
    float topLevelHight = 70;

    bool IsTopLevel() const;
    // How many coins the line borrows when its piece is laid.
    int CoinCount() const;
    // Shows or hides the coins of the line (a collected coin stays hidden).
    void ToggleCoinVisibility(bool visible);
    void OnActivate();
    void OnDeactivate();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0, _onDeactivate = 0;
};
