/*
 * Files pieces into per-world pools and picks from them by the laying position. Initialize fills
 * activeTrackPieces with the pieces open at a position; MoveForward extends that list, switches
 * between normal and themed sections, and has Recalculate turn the list into randomSpace, the
 * lottery tickets GetRandomActive draws from. Tickets are indexes into activeTrackPieces, so a
 * change to that list needs a Recalculate before the next draw. Pieces for jetpack flights and
 * headstarts skip the lottery and are fetched by their place counted from the end of a pool.
 */
#include "game/track/TrackPieceController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "game/track/TrackPiece.h"

TrackPieceController::SharedState& TrackPieceController::Shared() {
    return engine::World::Current().Service<SharedState>();
}

namespace {
engine::Random& Rng() { return engine::World::Current().random; }

// Sorted by zMinimum: before the first piece whose zMinimum is at least the new one's.
void SortedInsert(TrackPieceController::PieceList& pool, TrackPiece& piece) {
    // Expired handles go first, since the search below reads zMinimum through each handle.
    std::erase_if(pool, [](const engine::Ref<TrackPiece>& p) { return !p; });
    // A piece with an equal zMinimum goes in front of those already there: a new 100 in a pool of
    // 0, 100, 100 lands at index 1. The scans that stop at the first zMinimum beyond z depend on
    // this order.
    auto at = std::find_if(pool.begin(), pool.end(),
                           [&](const engine::Ref<TrackPiece>& p) { return p->zMinimum >= piece.zMinimum; });
    pool.insert(at, engine::Ref<TrackPiece>(piece));
}

// Headstart pools keep the order of registration, whatever the zMinimum.
void Append(TrackPieceController::PieceList& pool, TrackPiece& piece) {
    std::erase_if(pool, [](const engine::Ref<TrackPiece>& p) { return !p; });
    pool.emplace_back(piece);
}

TrackPiece* Front(const TrackPieceController::PieceList& pool) {
    return pool.empty() ? nullptr : pool.front().get();
}
TrackPiece* Back(const TrackPieceController::PieceList& pool) {
    return pool.empty() ? nullptr : pool.back().get();
}

std::string Number(float v) {
    char buffer[32];
    // %g keeps huge limits short: 1000000 prints as 1e+06.
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}
}  // namespace

void TrackPieceController::AddToChunks(TrackPiece& piece) { SortedInsert(Shared().trackPieces, piece); }
void TrackPieceController::AddToChunks_forest(TrackPiece& piece) {
    SortedInsert(Shared().trackPieces_forest, piece);
}
void TrackPieceController::AddToChunks_railway(TrackPiece& piece) {
    SortedInsert(Shared().trackPieces_railway, piece);
}
void TrackPieceController::AddToTurboHeadstart1Chunks(TrackPiece& piece) {
    Append(Shared().turboHeadstart1Pieces, piece);
}
void TrackPieceController::AddToTurboHeadstart2Chunks(TrackPiece& piece) {
    Append(Shared().turboHeadstart2Pieces, piece);
}

void TrackPieceController::Unregister(const TrackPiece& piece) {
    SharedState& s = Shared();
    for (PieceList* pool : {&s.trackPieces, &s.turboHeadstart1Pieces, &s.turboHeadstart2Pieces,
                            &s.trackPieces_forest, &s.trackPieces_railway})
        std::erase_if(*pool, [&](const engine::Ref<TrackPiece>& p) { return !p || p.get() == &piece; });
}

void TrackPieceController::ClearPools() {
    SharedState& s = Shared();
    s.trackPieces.clear();
    s.turboHeadstart1Pieces.clear();
    s.turboHeadstart2Pieces.clear();
    s.trackPieces_forest.clear();
    s.trackPieces_railway.clear();
    ResetSectionState();
}

void TrackPieceController::ResetSectionState() {
    SharedState& s = Shared();
    s.NextChageNormalDis = 12000;
    s.LastMoveZ = 12000;
    s.curTrackType = TrackType::Normal;
    s.LastOtherTracktype = TrackType::Normal;
    s.IsOtherPiece = false;
    s.MoveSubStartPoint = 0;
    s.RandomHold = 0;
}

// Returned by value, so a caller can go through the list while pieces register or leave.
TrackPieceController::PieceList TrackPieceController::TrackPieces() { return Shared().trackPieces; }
TrackPieceController::PieceList TrackPieceController::TurboHeadstart1TrackPieces() {
    return Shared().turboHeadstart1Pieces;
}
TrackPieceController::PieceList TrackPieceController::TurboHeadstart2TrackPieces() {
    return Shared().turboHeadstart2Pieces;
}
TrackPieceController::PieceList TrackPieceController::TrackPieces_forest() {
    return Shared().trackPieces_forest;
}
TrackPieceController::PieceList TrackPieceController::TrackPieces_railway() {
    return Shared().trackPieces_railway;
}

void TrackPieceController::Initialize(float z) {
    SharedState& s = Shared();
    ResetSectionState();
    ChangeSub = false;
    IsChangeTrakc = false;
    activeTrackPieces.clear();
    lastAddedIndex = -1;
    for (int i = 0; i < int(s.trackPieces.size()); ++i) {
        TrackPiece* p = s.trackPieces[i].get();
        // The upper limit is exclusive: a piece from 0 to 500 is open at 499 but not at 500.
        if (p && p->zMinimum <= z && z < p->zMaximum) {
            activeTrackPieces.emplace_back(p);
            // Marks the place in the sorted pool after which MoveForward goes on scanning.
            lastAddedIndex = i;
        }
    }
    Recalculate(false, false);
}

void TrackPieceController::MoveForward(float z) {
    SharedState& s = Shared();
    // LastMoveZ is the z at which the current section ends. From 12000 a themed section runs to
    // 18000; if the normal one after it draws 9000, that lasts to 27000.
    if (z > s.LastMoveZ) {
        if (s.curTrackType == TrackType::Normal) {
            s.LastMoveZ += 6000;
            TrackType next;
            // The first theme is drawn, 51 of 100 values giving the railway; later ones take the
            // theme not used last.
            if (s.LastOtherTracktype == TrackType::Normal)
                next = Rng().Range(0, 100) < 51 ? TrackType::RailWay : TrackType::Forest;
            else
                next = s.LastOtherTracktype == TrackType::Forest ? TrackType::RailWay : TrackType::Forest;
            s.curTrackType = next;
            s.LastOtherTracktype = next;
            s.RandomHold = Rng().Range(0, 6);
            s.MoveSubStartPoint = z;
            ChangeSub = true;
            IsChangeTrakc = true;
        } else {
            s.NextChageNormalDis = float(Rng().Range(8000, 15000));
            s.LastMoveZ += s.NextChageNormalDis;
            // LastOtherTracktype keeps its value here, because the exit piece is looked up by it
            // below.
            s.curTrackType = TrackType::Normal;
            IsChangeTrakc = true;
        }
    }
    // Happens once per themed section, as ChangeSub is cleared at once: a section begun at z 12010
    // gets here past 15010.
    if (z > s.MoveSubStartPoint + 3000 && ChangeSub) {
        ChangeSub = false;
        const int previous = s.RandomHold;
        int next;
        // At least four of the six values stay allowed, so the loop comes to an end.
        do next = Rng().Range(0, 6);
        while (next == 1 || next == previous);
        s.RandomHold = next;
        if (s.curTrackType == TrackType::Forest) MoveForest(0, z);
    }
    if (s.curTrackType == TrackType::Forest || s.curTrackType == TrackType::RailWay) {
        const PieceList& pool =
            s.curTrackType == TrackType::Forest ? s.trackPieces_forest : s.trackPieces_railway;
        // On entering a theme the first piece of its pool is appended and, through otherStart,
        // becomes the only one with tickets. The backdrop waits at x 1000 until the 3000 step
        // above brings it to x 0 in a forest.
        if (IsChangeTrakc) {
            MoveForest(1000, z);
            if (TrackPiece* entry = Front(pool)) activeTrackPieces.emplace_back(entry);
            IsChangeTrakc = false;
            Recalculate(false, true);
        } else {
            AppendThemedPieces(pool, z);
            Recalculate(false, false);
        }
        // The normal scan is skipped during a theme. lastAddedIndex stays put, so pieces whose
        // zMinimum was passed meanwhile are picked up afterwards.
        return;
    }
    // On leaving a theme only its exit piece gets tickets. When the theme's pool is empty there
    // are none, and CanDeliver is false.
    if (IsChangeTrakc) {
        const PieceList& left =
            s.LastOtherTracktype == TrackType::Forest ? s.trackPieces_forest : s.trackPieces_railway;
        if (TrackPiece* exit = Back(left)) activeTrackPieces.emplace_back(exit);
        IsChangeTrakc = false;
        Recalculate(true, false);
        return;
    }
    int changed = 0;
    for (int i = lastAddedIndex + 1; i < int(s.trackPieces.size()); ++i) {
        TrackPiece* p = s.trackPieces[i].get();
        // The sorted order lets the scan stop here. lastAddedIndex has not moved on, so this piece
        // is looked at again next time.
        if (p && p->zMinimum > z) break;
        lastAddedIndex = i;
        if (!p) continue;
        activeTrackPieces.emplace_back(p);
        ++changed;
    }
    // Erasing shifts the indexes held in randomSpace, so removals count as changes just as
    // additions do.
    changed += int(std::erase_if(activeTrackPieces,
                                 [z](const engine::Ref<TrackPiece>& p) { return !p || p->zMaximum < z; }));
    if (changed > 0) Recalculate(false, false);
}

void TrackPieceController::AppendThemedPieces(const PieceList& pool, float z) {
    for (const auto& ref : pool) {
        TrackPiece* p = ref.get();
        if (!p) continue;
        if (p->zMinimum > z) break;
        // Entry and exit pieces can be appended here too; Recalculate gives them no tickets in
        // mid-section.
        activeTrackPieces.emplace_back(p);
    }
}

void TrackPieceController::MoveForest(float x, float z) {
    if (engine::GameObject* forest = forestTrans.get()) forest->transform().SetPosition({x, 0, z});
}

bool TrackPieceController::IsTransitionPiece(const TrackPiece* piece) {
    SharedState& s = Shared();
    // A themed pool holding a single piece has it as both entry and exit, so it does not count as
    // an ordinary piece.
    return piece == Front(s.trackPieces_forest) || piece == Back(s.trackPieces_forest) ||
           piece == Front(s.trackPieces_railway) || piece == Back(s.trackPieces_railway);
}

void TrackPieceController::Recalculate(bool otherEnd, bool otherStart) {
    SharedState& s = Shared();
    // On an exit curTrackType is already Normal, so the theme being closed comes from
    // LastOtherTracktype.
    const TrackType t = otherEnd ? s.LastOtherTracktype : s.curTrackType;
    s.IsOtherPiece = t != TrackType::Normal;
    randomSpace.clear();
    for (int i = 0; i < int(activeTrackPieces.size()); ++i) {
        const TrackPiece* p = activeTrackPieces[i].get();
        if (!p) continue;
        bool eligible;
        if (t == TrackType::Forest && otherEnd)
            eligible = p == Back(s.trackPieces_forest);
        else if (t == TrackType::RailWay && otherStart)
            eligible = p == Front(s.trackPieces_railway);
        else if (t == TrackType::Forest && otherStart)
            eligible = p == Front(s.trackPieces_forest);
        else if (t == TrackType::RailWay && otherEnd)
            eligible = p == Back(s.trackPieces_railway);
        else
            eligible = !IsTransitionPiece(p) && p->trackpieceType == t;
        if (!eligible) continue;
        // One ticket per point of probability: entries 0 and 1 with probabilities 1 and 3 give 0,
        // 1, 1, 1, so the second comes up three times in four. A probability of 0 or less gets no
        // ticket.
        for (int k = 0; k < p->probability; ++k) randomSpace.push_back(i);
    }
}

TrackPiece* TrackPieceController::GetRandomActive() {
    if (randomSpace.empty()) return nullptr;
    const int drawn = randomSpace[Rng().Range(0, int(randomSpace.size()))];
    // Null as well when the drawn piece has gone since the tickets were made.
    return activeTrackPieces[drawn].get();
}

TrackPiece* TrackPieceController::GetJetPakPiece(int index) {
    SharedState& s = Shared();
    // Counted from the end, where the largest zMinimum values are sorted: with 10 pieces, index 0
    // is position 9.
    const int position = int(s.trackPieces.size()) - 1 - index;
    if (index < 0 || position < 0) {
        engine::Log::Warning("Jetpack pieces ran out at index " + std::to_string(index) +
                             ": the flight lands here");
        return nullptr;
    }
    TrackPiece* piece = s.trackPieces[position].get();
    // An index that reaches past the jetpack pieces lands on an ordinary one, which is turned down
    // instead of being laid in a flight.
    if (!piece || !piece->IsJetpackPiece()) {
        engine::Log::Error("Illegal TrackChunk used in jetpack mode. Index=" + std::to_string(index) +
                           " Name : " + (piece ? piece->gameObject().name : std::string("(gone)")) +
                           " zmax : " + (piece ? Number(piece->zMaximum) : "") +
                           " zmin : " + (piece ? Number(piece->zMinimum) : ""));
        return nullptr;
    }
    return piece;
}

namespace {
TrackPiece* HeadstartPiece(const TrackPieceController::PieceList& pool, int index) {
    // Index 0 is the piece registered last, since these pools grow at the end.
    const int position = int(pool.size()) - 1 - index;
    TrackPiece* piece = (index >= 0 && position >= 0) ? pool[position].get() : nullptr;
    if (!piece) engine::Log::Error("missing TrackChunks used in headstart mode");
    return piece;
}
}  // namespace

TrackPiece* TrackPieceController::GetTurboHeadstart1Piece(int index) {
    return HeadstartPiece(Shared().turboHeadstart1Pieces, index);
}
TrackPiece* TrackPieceController::GetTurboHeadstart2Piece(int index) {
    return HeadstartPiece(Shared().turboHeadstart2Pieces, index);
}
