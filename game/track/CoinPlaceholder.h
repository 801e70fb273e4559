#pragma once
// A single coin on a piece: borrows a coin from the pool when the piece is laid and returns it when
// the piece is taken back.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Coin;
class CoinPool;
class TrackObject;

class CoinPlaceholder : public engine::Component {
    ENGINE_COMPONENT(CoinPlaceholder, engine::Component)
public:
    engine::Ref<Coin> coin;
    engine::Ref<CoinPool> coinPool;

    void OnActivate();
    void OnDeactivate();
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0, _onDeactivate = 0;
};
