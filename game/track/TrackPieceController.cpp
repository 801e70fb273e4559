#include "game/track/TrackPieceController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "game/track/TrackPiece.h"

TrackPieceController::PieceList TrackPieceController::trackPieces;
TrackPieceController::PieceList TrackPieceController::turboHeadstart1Pieces;
TrackPieceController::PieceList TrackPieceController::turboHeadstart2Pieces;
TrackPieceController::PieceList TrackPieceController::trackPieces_forest;
TrackPieceController::PieceList TrackPieceController::trackPieces_railway;
float TrackPieceController::NextChageNormalDis = 12000;
float TrackPieceController::LastMoveZ = 12000;
TrackType TrackPieceController::curTrackType = TrackType::Normal;
bool TrackPieceController::IsOtherPiece = false;
float TrackPieceController::MoveSubStartPoint = 0;
int TrackPieceController::RandomHold = 0;
TrackType TrackPieceController::LastOtherTracktype = TrackType::Normal;

namespace {
engine::Random& Rng() { return engine::World::Current().random; }

// Sorted by zMinimum: before the first piece whose zMinimum is at least the new one's.
void SortedInsert(TrackPieceController::PieceList& pool, TrackPiece& piece) {
    std::erase_if(pool, [](const engine::Ref<TrackPiece>& p) { return !p; });
    auto at = std::find_if(pool.begin(), pool.end(),
                           [&](const engine::Ref<TrackPiece>& p) { return p->zMinimum >= piece.zMinimum; });
    pool.insert(at, engine::Ref<TrackPiece>(piece));
}

void Append(TrackPieceController::PieceList& pool, TrackPiece& piece) {
    std::erase_if(pool, [](const engine::Ref<TrackPiece>& p) { return !p; });
    pool.emplace_back(piece);
}

TrackPiece* Front(const TrackPieceController::PieceList& pool) { return pool.empty() ? nullptr : pool.front().get(); }
TrackPiece* Back(const TrackPieceController::PieceList& pool) { return pool.empty() ? nullptr : pool.back().get(); }

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}
}  // namespace

void TrackPieceController::AddToChunks(TrackPiece& piece) { SortedInsert(trackPieces, piece); }
void TrackPieceController::AddToChunks_forest(TrackPiece& piece) { SortedInsert(trackPieces_forest, piece); }
void TrackPieceController::AddToChunks_railway(TrackPiece& piece) { SortedInsert(trackPieces_railway, piece); }
void TrackPieceController::AddToTurboHeadstart1Chunks(TrackPiece& piece) { Append(turboHeadstart1Pieces, piece); }
void TrackPieceController::AddToTurboHeadstart2Chunks(TrackPiece& piece) { Append(turboHeadstart2Pieces, piece); }

void TrackPieceController::Unregister(const TrackPiece& piece) {
    for (PieceList* pool : {&trackPieces, &turboHeadstart1Pieces, &turboHeadstart2Pieces, &trackPieces_forest,
                            &trackPieces_railway})
        std::erase_if(*pool, [&](const engine::Ref<TrackPiece>& p) { return !p || p.get() == &piece; });
}

void TrackPieceController::ClearPools() {
    trackPieces.clear();
    turboHeadstart1Pieces.clear();
    turboHeadstart2Pieces.clear();
    trackPieces_forest.clear();
    trackPieces_railway.clear();
    ResetSectionState();
}

void TrackPieceController::ResetSectionState() {
    NextChageNormalDis = 12000;
    LastMoveZ = 12000;
    curTrackType = TrackType::Normal;
    LastOtherTracktype = TrackType::Normal;
    IsOtherPiece = false;
    MoveSubStartPoint = 0;
    RandomHold = 0;
}

TrackPieceController::PieceList TrackPieceController::TrackPieces() { return trackPieces; }
TrackPieceController::PieceList TrackPieceController::TurboHeadstart1TrackPieces() { return turboHeadstart1Pieces; }
TrackPieceController::PieceList TrackPieceController::TurboHeadstart2TrackPieces() { return turboHeadstart2Pieces; }
TrackPieceController::PieceList TrackPieceController::TrackPieces_forest() { return trackPieces_forest; }
TrackPieceController::PieceList TrackPieceController::TrackPieces_railway() { return trackPieces_railway; }

void TrackPieceController::Initialize(float z) {
    ResetSectionState();
    ChangeSub = false;
    IsChangeTrakc = false;
    activeTrackPieces.clear();
    lastAddedIndex = -1;
    for (int i = 0; i < int(trackPieces.size()); ++i) {
        TrackPiece* p = trackPieces[i].get();
        if (p && p->zMinimum <= z && z < p->zMaximum) {
            activeTrackPieces.emplace_back(p);
            lastAddedIndex = i;
        }
    }
    Recalculate(false, false);
}

void TrackPieceController::MoveForward(float z) {
    if (z > LastMoveZ) {
        if (curTrackType == TrackType::Normal) {
            LastMoveZ += 6000;
            TrackType next;
            if (LastOtherTracktype == TrackType::Normal)
                next = Rng().Range(0, 100) < 51 ? TrackType::RailWay : TrackType::Forest;
            else
                next = LastOtherTracktype == TrackType::Forest ? TrackType::RailWay : TrackType::Forest;
            curTrackType = next;
            LastOtherTracktype = next;
            RandomHold = Rng().Range(0, 6);
            MoveSubStartPoint = z;
            ChangeSub = true;
            IsChangeTrakc = true;
        } else {
            NextChageNormalDis = float(Rng().Range(8000, 15000));
            LastMoveZ += NextChageNormalDis;
            curTrackType = TrackType::Normal;
            IsChangeTrakc = true;
        }
    }
    if (z > MoveSubStartPoint + 3000 && ChangeSub) {
        ChangeSub = false;
        const int previous = RandomHold;
        int next;
        do next = Rng().Range(0, 6);
        while (next == 1 || next == previous);
        RandomHold = next;
        if (curTrackType == TrackType::Forest) MoveForest(0, z);
    }
    if (curTrackType == TrackType::Forest || curTrackType == TrackType::RailWay) {
        const PieceList& pool = curTrackType == TrackType::Forest ? trackPieces_forest : trackPieces_railway;
        if (IsChangeTrakc) {
            MoveForest(1000, z);
            if (TrackPiece* entry = Front(pool)) activeTrackPieces.emplace_back(entry);
            IsChangeTrakc = false;
            Recalculate(false, true);
        } else {
            AppendThemedPieces(pool, z);
            Recalculate(false, false);
        }
        return;
    }
    if (IsChangeTrakc) {
        const PieceList& left = LastOtherTracktype == TrackType::Forest ? trackPieces_forest : trackPieces_railway;
        if (TrackPiece* exit = Back(left)) activeTrackPieces.emplace_back(exit);
        IsChangeTrakc = false;
        Recalculate(true, false);
        return;
    }
    int changed = 0;
    for (int i = lastAddedIndex + 1; i < int(trackPieces.size()); ++i) {
        TrackPiece* p = trackPieces[i].get();
        if (p && p->zMinimum > z) break;
        lastAddedIndex = i;
        if (!p) continue;
        activeTrackPieces.emplace_back(p);
        ++changed;
    }
    changed += int(std::erase_if(activeTrackPieces, [z](const engine::Ref<TrackPiece>& p) {
        return !p || p->zMaximum < z;
    }));
    if (changed > 0) Recalculate(false, false);
}

void TrackPieceController::AppendThemedPieces(const PieceList& pool, float z) {
    for (const auto& ref : pool) {
        TrackPiece* p = ref.get();
        if (!p) continue;
        if (p->zMinimum > z) break;
        activeTrackPieces.emplace_back(p);
    }
}

void TrackPieceController::MoveForest(float x, float z) {
    if (engine::GameObject* forest = forestTrans.get()) forest->transform().SetPosition({x, 0, z});
}

bool TrackPieceController::IsTransitionPiece(const TrackPiece* piece) {
    return piece == Front(trackPieces_forest) || piece == Back(trackPieces_forest) ||
           piece == Front(trackPieces_railway) || piece == Back(trackPieces_railway);
}

void TrackPieceController::Recalculate(bool otherEnd, bool otherStart) {
    const TrackType t = otherEnd ? LastOtherTracktype : curTrackType;
    IsOtherPiece = t != TrackType::Normal;
    randomSpace.clear();
    for (int i = 0; i < int(activeTrackPieces.size()); ++i) {
        const TrackPiece* p = activeTrackPieces[i].get();
        if (!p) continue;
        bool eligible;
        if (t == TrackType::Forest && otherEnd)
            eligible = p == Back(trackPieces_forest);
        else if (t == TrackType::RailWay && otherStart)
            eligible = p == Front(trackPieces_railway);
        else if (t == TrackType::Forest && otherStart)
            eligible = p == Front(trackPieces_forest);
        else if (t == TrackType::RailWay && otherEnd)
            eligible = p == Back(trackPieces_railway);
        else
            eligible = !IsTransitionPiece(p) && p->trackpieceType == t;
        if (!eligible) continue;
        for (int k = 0; k < p->probability; ++k) randomSpace.push_back(i);
    }
}

TrackPiece* TrackPieceController::GetRandomActive() {
    if (randomSpace.empty()) return nullptr;
    const int drawn = randomSpace[Rng().Range(0, int(randomSpace.size()))];
    return activeTrackPieces[drawn].get();
}

TrackPiece* TrackPieceController::GetJetPakPiece(int index) {
    const int position = int(trackPieces.size()) - 1 - index;
    if (index < 0 || position < 0) {
        engine::Log::Warning("Jetpack pieces ran out at index " + std::to_string(index) + ": the flight lands here");
        return nullptr;
    }
    TrackPiece* piece = trackPieces[position].get();
    if (!piece || !piece->IsJetpackPiece()) {
        engine::Log::Error("Illegal TrackChunk used in jetpack mode. Index=" + std::to_string(index) + " Name : " +
                           (piece ? piece->gameObject().name : std::string("(gone)")) + " zmax : " +
                           (piece ? Number(piece->zMaximum) : "") + " zmin : " + (piece ? Number(piece->zMinimum) : ""));
        return nullptr;
    }
    return piece;
}

namespace {
TrackPiece* HeadstartPiece(const TrackPieceController::PieceList& pool, int index) {
    const int position = int(pool.size()) - 1 - index;
    TrackPiece* piece = (index >= 0 && position >= 0) ? pool[position].get() : nullptr;
    if (!piece) engine::Log::Error("missing TrackChunks used in headstart mode");
    return piece;
}
}  // namespace

TrackPiece* TrackPieceController::GetTurboHeadstart1Piece(int index) { return HeadstartPiece(turboHeadstart1Pieces, index); }
TrackPiece* TrackPieceController::GetTurboHeadstart2Piece(int index) { return HeadstartPiece(turboHeadstart2Pieces, index); }
