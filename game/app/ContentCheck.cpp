/*
 * Looks for content faults that would let the game start but not be played, and sorts them into
 * errors, which stop the program, and warnings, which are just logged. Run checks the track and
 * the runner at once. Track pieces can be finished later than that, so CheckTrackWhenBuilt repeats
 * the track part on the track's own event. By then Boot may have returned, so a late failure is
 * kept in the world for FailedLater and the world is asked to quit.
 */
#include "game/app/ContentCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/run/Character.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"

namespace {

// The range includes its start and excludes its end: a piece from 0 to 500 can open a run, while
// one from -100 to 0 or from 500 on cannot.
bool LaidAtTheStart(const TrackPiece& p) {
    return !p.Refused() && p.probability > 0 && p.trackpieceType == TrackType::Normal && p.zMinimum <= 0 &&
           0 < p.zMaximum;
}

// One solid collider with the tag is enough; triggers do not count because they hold nothing up.
bool HasGround(const TrackPiece& p) {
    for (const engine::Collider* c : p.gameObject().GetComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger && c->gameObject().tag == "Ground") return true;
    return false;
}

void CheckTrack(ContentCheck::Result& result) {
    const Track* track = Track::Instance();
    if (!track) {
        result.errors.push_back("the scene has no Track");
        return;
    }
    // While pieces are pending the pools are incomplete, and a start piece not yet built would be
    // reported as missing.
    if (track->PiecesPending()) return;
    const TrackPieceController::SharedState& pools = TrackPieceController::Shared();
    bool start = false;
    for (const auto& ref : pools.trackPieces)
        if (const TrackPiece* p = ref.get()) start |= LaidAtTheStart(*p);
    if (!start)
        result.errors.push_back(
            "no normal track piece can be laid where a run starts (Tracks/Normal is missing, has no piece "
            "from "
            "zMinimum 0, or every probability is 0)");
    // The start piece is sought in the normal pool alone, but ground is checked in all five pools
    // listed here.
    for (const auto* pool : {&pools.trackPieces, &pools.trackPieces_forest, &pools.trackPieces_railway,
                             &pools.turboHeadstart1Pieces, &pools.turboHeadstart2Pieces})
        for (const auto& ref : *pool)
            if (const TrackPiece* p = ref.get(); p && !HasGround(*p))
                result.warnings.push_back("track piece " + p->gameObject().name +
                                          " has no collider tagged Ground: the runner falls through it");
}

void CheckRunner(ContentCheck::Result& result) {
    const Character* character = Character::Instance();
    if (!character)
        result.errors.push_back("the scene has no Character (is its template damaged?)");
    else if (!character->characterController)
        result.errors.push_back("the Character " + character->gameObject().name +
                                " has no CharacterController (is its template damaged?)");
}

void Report(const ContentCheck::Result& result) {
    for (const std::string& e : result.errors) engine::Log::Error("Start-up: " + e);
    for (const std::string& w : result.warnings) engine::Log::Warning("Content: " + w);
}

// Held as a service of the world, so a failure belongs to that world and not to the whole process.
struct LaterCheck {
    bool failed = false;
};

}  // namespace

ContentCheck::Result ContentCheck::Run() {
    Result result;
    CheckTrack(result);
    CheckRunner(result);
    Report(result);
    return result;
}

void ContentCheck::CheckTrackWhenBuilt() {
    Track* track = Track::Instance();
    // With nothing pending, an earlier Run has already covered the track, and a second check would
    // log the same lines twice.
    if (!track || !track->PiecesPending()) return;
    // The callback captures nothing and looks up the track and the world when it fires, so it
    // holds no pointer that could go stale.
    track->OnPiecesBuilt.Add([] {
        Result result;
        CheckTrack(result);
        Report(result);
        if (result.errors.empty()) return;
        engine::World& world = engine::World::Current();
        world.Service<LaterCheck>().failed = true;
        world.quitRequested = true;
    });
}

bool ContentCheck::FailedLater() { return engine::World::Current().Service<LaterCheck>().failed; }
