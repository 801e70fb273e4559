#pragma once
// The endless track, one per scene. It lays pieces end to end along z, a fixed distance ahead of the
// runner, and takes back the ones far enough behind; which piece comes next is its controller's call.
// Laying a piece is a short sequence over frames: the piece is placed at once, then its selectors pick
// the variants, then its objects come to life a few per frame in z order, so a frame never pays for a
// whole piece. Jetpack, headstart and tutorial stretches ask for special pieces instead of drawn ones.
//
// Pieces are found by name under the track's object (the track template nests them all), so authored
// references are plain names: "trackLeft": "TrackLeft", "jetpackLandingPiece": "JetpackLanding".
//
// Building every piece is most of the cost of loading the game scene, and the menu lays none, so the
// scene marks the pieces deferred: the track builds them one a frame once the menu has shown its
// first frames, and whatever is left at once before it lays anything.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class Randomizer;
class TrackPiece;
class TrackPieceController;

class Track : public engine::Component {
    ENGINE_COMPONENT(Track, engine::Component)
public:
    Track();
    ~Track() override;

    static Track* Instance();

    engine::Ref<engine::GameObject> trackLeft;
    engine::Ref<engine::GameObject> trackRight;
    int numberOfTracks = 3;
    float cleanUpDistance = 2000;
    float aheadDistance = 700;
    engine::Ref<TrackPiece> jetpackLandingPiece;
    std::vector<engine::Ref<TrackPiece>> TurboHeadstartLandingPiece;
    bool tutorial = false;
    engine::Ref<TrackPiece> tutorialTrackPiece;
    bool IsRunningOnTutorialTrack = false;
    std::vector<engine::Ref<TrackPiece>> activeTrackPieces;
    bool firstTrackPiece = true;
    std::vector<engine::Ref<TrackPiece>> trackPiecesForDeactivation;
    float trackPieceZ = 0;
    float trackSpacing = 20;
    engine::Ref<engine::GameObject> forestTrans;

    // Raised when a piece is laid, with its z (the trace lists every piece).
    engine::Event<TrackPiece&, float> OnPieceLaid;
    // Raised once the pieces the scene deferred are all built (the content check looks at them then).
    engine::Event<> OnPiecesBuilt;

    // Whether some pieces are not built yet.
    bool PiecesPending() const { return _piecesPending; }
    // Builds every piece not built yet.
    void BuildAllPieces();

    float GetTrackX(int trackIndex) const;
    engine::Vector3 GetPosition(float x, float z) const;
    void LayTrackPieces(float characterZ);
    void LayTracksUpTo(float characterZ, float trackAheadDistance, bool isJetpack, int turboHeadstart);
    // Lays jetpack pieces up to characterZ + flyLength, then the landing piece; returns the distance
    // from characterZ to the start of the landing piece.
    float LayJetpackPieces(float characterZ, float flyLength);
    float LayTurboHeadstartPieces(float characterZ, float flyLength, int version);
    void CleanupTrackPieces(float characterZ);
    // Stops every laying sequence and deactivates every laid piece (the list itself stays).
    void DeactivateTrackPieces();
    void Restart();
    float GetLastCheckPoint(float characterZ);
    // Hides every obstacle on the laid pieces whose near edge lies before characterZ + removeDistance.
    void LayEmptyPieces(float characterZ, float removeDistance);
    void RemovePieceObstacles(float maxZ);

    TrackPieceController& controller() { return *_controller; }
    bool IsLaid(const TrackPiece& piece) const;
    // The laid piece that covers z, if any.
    const TrackPiece* PieceAt(float z) const;
    // Whether a laid piece covers z with all its objects switched on (laying spreads them over frames).
    bool IsWhollyLaidAt(float z) const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildPieces(std::size_t count);
    void LayPiece(TrackPiece& piece);
    // Switches a laid piece's objects on, a few a frame, or all at once when `whole`.
    engine::Sequence LayingSequence(engine::Ref<TrackPiece> piece, bool whole);
    engine::Sequence PerformRecursiveRandomizer(engine::GameObject& root, bool sortSpawnUpgrades, bool whole);
    // The working lists of one randomizer pass. Passes of pieces laid at the same time each take
    // their own, and give them back with their room kept, so laying a piece allocates nothing.
    struct RandomizerLists {
        struct Recorded {
            engine::Ref<engine::GameObject> object;
            float z;
            bool keepOnHelmet;  // objects that stay on with a helmet come first
            std::size_t order;  // the order found, which breaks ties
        };
        struct SpawnPoint {
            engine::Ref<engine::GameObject> object;
            float z;
            std::size_t order;
            engine::Ref<Randomizer> selector;
        };
        std::vector<engine::GameObject*> objectsToVisit;
        std::vector<Recorded> recorded;
        std::vector<SpawnPoint> spawnPoints;
    };
    std::unique_ptr<RandomizerLists> TakeRandomizerLists();
    // Room ahead, once the pieces are built, for every list that laying pieces fills.
    void PrepareLists();
    void Unlist(const TrackPiece& piece);
    void TakeBackIfBehind(TrackPiece& piece, float characterZ);
    void ResolveReferences();
    void ResolvePieces();

    std::unique_ptr<TrackPieceController> _controller;
    std::string _trackLeftName, _trackRightName, _jetpackLandingName, _tutorialName, _forestName;
    std::vector<std::string> _turboLandingNames;
    std::vector<std::unique_ptr<RandomizerLists>> _freeRandomizerLists;
    bool _piecesPending = false;
    bool _initializeWhenBuilt = false;
    int _framesAwake = 0;
};
