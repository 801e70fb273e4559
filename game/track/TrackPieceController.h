#pragma once
// Decides which piece comes next. The pools are shared by the whole world (pieces register themselves
// when they are made, in any order, before or after the track); the selection state belongs to the one
// controller the track makes. The laying position drives a small state machine: a normal section, then
// a themed one (forest or railway, alternating) opened by its entry piece and closed by its exit piece,
// then normal again. Within a section a weighted lottery over the pieces allowed at that distance
// draws the next one.
//
// The pools hold weak handles: a piece that goes away with its scene drops out by itself, and the
// track clears them all when it is destroyed.
#include <vector>

#include "engine/core/Ref.h"
#include "game/common/TrackType.h"

namespace engine {
class GameObject;
}

class TrackPiece;

class TrackPieceController {
public:
    using PieceList = std::vector<engine::Ref<TrackPiece>>;

    // ---- the pools and the section state, one set per world
    struct SharedState {
        PieceList trackPieces;
        PieceList turboHeadstart1Pieces;
        PieceList turboHeadstart2Pieces;
        PieceList trackPieces_forest;
        PieceList trackPieces_railway;
        float NextChageNormalDis = 12000;
        float LastMoveZ = 12000;
        TrackType curTrackType = TrackType::Normal;
        bool IsOtherPiece = false;
        float MoveSubStartPoint = 0;
        int RandomHold = 0;
        TrackType LastOtherTracktype = TrackType::Normal;
    };
    // The current world's pools and section state (a new world starts with empty pools).
    static SharedState& Shared();

    // ---- this controller's selection state
    PieceList activeTrackPieces;
    int lastAddedIndex = -1;
    std::vector<int> randomSpace;
    bool ChangeSub = false;
    bool IsChangeTrakc = false;

    static void AddToChunks(TrackPiece& piece);
    static void AddToChunks_forest(TrackPiece& piece);
    static void AddToChunks_railway(TrackPiece& piece);
    static void AddToTurboHeadstart1Chunks(TrackPiece& piece);
    static void AddToTurboHeadstart2Chunks(TrackPiece& piece);
    // Takes a piece out of every pool (it is going away).
    static void Unregister(const TrackPiece& piece);
    // Empties the pools and resets the section state (the scene is going).
    static void ClearPools();
    static void ResetSectionState();

    static PieceList TrackPieces();
    static PieceList TurboHeadstart1TrackPieces();
    static PieceList TurboHeadstart2TrackPieces();
    static PieceList TrackPieces_forest();
    static PieceList TrackPieces_railway();

    void Initialize(float z);
    void MoveForward(float z);
    bool CanDeliver() const { return !randomSpace.empty(); }
    TrackPiece* GetRandomActive();
    // The special pieces for flights; nullptr (and a log line) past the end of their pool.
    TrackPiece* GetJetPakPiece(int index);
    TrackPiece* GetTurboHeadstart1Piece(int index);
    TrackPiece* GetTurboHeadstart2Piece(int index);

    // Where the forest backdrop is moved on section changes (the track's forestTrans).
    engine::Ref<engine::GameObject> forestTrans;

private:
    void Recalculate(bool otherEnd, bool otherStart);
    void AppendThemedPieces(const PieceList& pool, float z);
    void MoveForest(float x, float z);
    static bool IsTransitionPiece(const TrackPiece* piece);
};
