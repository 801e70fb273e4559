#pragma once
// The one shared store of coins in a scene. Emitters borrow coins when their piece is laid and
// return them when it is taken back; new coins are made only when none is idle, and the idle surplus
// is destroyed a few at a time every few seconds. Returned coins are parked 1000 units below the
// track rather than deactivated. The pool also turns the rotating pickups that are in view.
//
// Coins the trimming takes out of play are kept, switched off, up to a reserve: as many coins as the
// track's laid pieces can borrow at once, worked out from the pieces the first time the pool runs
// dry. A new coin is one of those brought back when there is one; only coins beyond the reserve are
// freed. So once the pool has grown to what the run needs, laying pieces builds no more coins from
// the template.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Coin;
class PickupRotate;
class Track;
class TrackPiece;

class CoinPool : public engine::Component {
    ENGINE_COMPONENT(CoinPool, engine::Component)
public:
    // The scene's pool, or null when the scene has none.
    static CoinPool* Instance();

    std::string coinTemplate = "Prefabs/Coin";
    int numDeletedPerCleanup = 4;
    float cleanupIntervalInSeconds = 5;
    std::vector<engine::Ref<PickupRotate>> activeRotatePickups;
    std::vector<engine::Ref<Coin>> coins;  // idle coins
    int numberOfActiveCoins = 0;
    int numberOfActiveCoins_high = 0;
    engine::Vector3 spawnPoint{0, -1000, 0};
    engine::Vector3 spawnSpacing{-20, 0, 0};

    int NumberOfActiveCoins() const { return numberOfActiveCoins; }
    const std::vector<engine::Ref<PickupRotate>>& ActiveRotatingPickups() const {
        return activeRotatePickups;
    }

    // The most coins `piece` can borrow at once: every coin emitter in its tree counted, whichever
    // alternatives its selectors keep, the jump arcs at run speed `speed`.
    static int CoinsHeldBy(engine::GameObject& piece, float speed);
    // The most coins the laid pieces can borrow at once, at run speed `speed`: as many pieces as fit
    // between cleanUpDistance behind the runner and aheadDistance ahead (the shortest repeated), each
    // holding as many as the fullest. CoinsForTrack asks it about the track's own pieces.
    static int CoinsForPieces(const std::vector<TrackPiece*>& pieces, float aheadDistance,
                              float cleanUpDistance, float speed);
    static int CoinsForTrack(Track& track, float speed);
    // Keeps up to `count` coins (lent, idle and switched off together) rather than freeing them.
    void SetReserve(int count);
    int reserve() const { return _reserve; }
    // Coins trimmed and kept switched off, to be brought back.
    int SpareCount() const { return int(_spares.size()); }

    // Lends a coin (made from coinTemplate when none is idle); null only when the template is broken.
    Coin* GetCoin();
    // Takes a coin back: parented to the pool, parked at y = -1000. A coin already idle is ignored.
    void Put(Coin& coin);
    void Put(std::vector<engine::Ref<Coin>>& coinList);

    void JoinRotating(PickupRotate& pickup);
    void LeaveRotating(PickupRotate& pickup);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // A new idle coin at the end of the idle list: a spare brought back, else one built from
    // coinTemplate; null when the template is broken.
    Coin* MakeCoin();
    // The inactive holder of the spare coins (made on first use).
    engine::GameObject& SpareHolder();
    // Builds a few of the reserve's missing coins a frame, switched off under the spare holder, so a
    // run that needs more coins than ever before takes them from there instead of building them.
    void BuildSpares();
    static constexpr int kSparesPerFrame = 4;
    int KeptCoins() const { return int(coins.size()) + numberOfActiveCoins + int(_spares.size()); }
    engine::Sequence Trim();
    int _reserve = 0;
    bool _reserveWorkedOut = false;
    engine::Ref<engine::GameObject> _spareHolder;
    std::vector<engine::Ref<Coin>> _spares;
    engine::SequenceHandle _trimming = 0;
};
