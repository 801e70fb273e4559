#include "game/track/Track.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Flypack.h"
#include "game/track/Randomizer.h"
#include "game/track/RandomizerHold.h"
#include "game/track/SelectorOffset.h"
#include "game/track/TrackObject.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"

ENGINE_REGISTER_COMPONENT(Track);

namespace {
constexpr int kKeepOnHelmetLayer = 16;
constexpr int kMaxRedraws = 500;
constexpr int kActivationsPerFrame = 4;
// Frames the menu shows before the deferred pieces start being built, one a frame.
constexpr int kQuietFrames = 10;
engine::Ref<TrackPiece> PieceNamed(const Track& track, const std::string& name) {
    if (name.empty()) return {};
    engine::GameObject* object = TrackPiece::FindByName(track, name);
    TrackPiece* piece = object ? object->GetComponent<TrackPiece>() : nullptr;
    if (!piece) engine::Log::Warning("Track piece not found: " + name);
    return piece;
}
}  // namespace

Track::Track() : _controller(std::make_unique<TrackPieceController>()) {}
Track::~Track() = default;

Track* Track::Instance() { return engine::SceneInstance<Track>(); }

void Track::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "trackLeft", _trackLeftName);
    engine::JsonRead(data, "trackRight", _trackRightName);
    engine::JsonRead(data, "numberOfTracks", numberOfTracks);
    engine::JsonRead(data, "cleanUpDistance", cleanUpDistance);
    engine::JsonRead(data, "aheadDistance", aheadDistance);
    engine::JsonRead(data, "jetpackLandingPiece", _jetpackLandingName);
    engine::JsonRead(data, "TurboHeadstartLandingPiece", _turboLandingNames);
    engine::JsonRead(data, "tutorialTrackPiece", _tutorialName);
    engine::JsonRead(data, "forestTrans", _forestName);
}

void Track::ResolveReferences() {
    auto object = [this](const std::string& name) -> engine::GameObject* {
        if (name.empty()) return nullptr;
        engine::GameObject* found = TrackPiece::FindByName(*this, name);
        if (!found) engine::Log::Warning("Track object not found: " + name);
        return found;
    };
    trackLeft = object(_trackLeftName);
    trackRight = object(_trackRightName);
    forestTrans = object(_forestName);
    if (!_piecesPending) ResolvePieces();
}

void Track::ResolvePieces() {
    jetpackLandingPiece = PieceNamed(*this, _jetpackLandingName);
    tutorialTrackPiece = PieceNamed(*this, _tutorialName);
    TurboHeadstartLandingPiece.clear();
    for (const std::string& name : _turboLandingNames)
        TurboHeadstartLandingPiece.push_back(PieceNamed(*this, name));
}

void Track::Awake() {
    _piecesPending = world().DeferredCount(gameObject()) > 0;
    ResolveReferences();
    if (trackLeft && trackRight && numberOfTracks > 1) {
        const float width =
            glm::length(trackRight->transform().position() - trackLeft->transform().position());
        trackSpacing = width / float(numberOfTracks - 1);
    } else {
        engine::Log::Warning("Track needs trackLeft, trackRight and at least two lanes; lanes stay 20 apart");
    }
    tutorial = !PlayerInfo::Instance().tutorialCompleted();
    _controller->forestTrans = forestTrans;
}

void Track::Update() {
    if (!_piecesPending) return engine::Component::Update();  // nothing left to do each frame
    if (++_framesAwake > kQuietFrames) BuildPieces(1);
}

void Track::BuildAllPieces() {
    if (_piecesPending) BuildPieces(std::numeric_limits<std::size_t>::max());
}

void Track::BuildPieces(std::size_t count) {
    world().BuildDeferred(gameObject(), count, true);  // woken whole: their first lay in a run wakes nothing
    if (world().DeferredCount(gameObject()) > 0) return;
    _piecesPending = false;
    ResolvePieces();
    PrepareLists();
    if (std::exchange(_initializeWhenBuilt, false)) _controller->Initialize(0);
    OnPiecesBuilt.Invoke();
}

void Track::OnDestroy() {
    // The pools and the section state are the world's; they go with the scene that filled them.
    TrackPieceController::ClearPools();
    RandomizerHold::Shared().startIndex = 0;
}

float Track::GetTrackX(int trackIndex) const { return float(trackIndex) * trackSpacing; }

engine::Vector3 Track::GetPosition(float x, float z) const {
    const engine::Vector3 left = trackLeft ? trackLeft->transform().position() : transform().position();
    return left + engine::Vector3(x, 0, z);
}

bool Track::IsWhollyLaidAt(float z) const {
    const TrackPiece* piece = PieceAt(z);
    return piece && !(piece->layingSequence && world().sequences.IsRunning(piece->layingSequence));
}

void Track::LayTrackPieces(float characterZ) { LayTracksUpTo(characterZ, aheadDistance, false, 0); }

bool Track::IsLaid(const TrackPiece& piece) const {
    return std::any_of(activeTrackPieces.begin(), activeTrackPieces.end(),
                       [&](const engine::Ref<TrackPiece>& p) { return p.get() == &piece; });
}

const TrackPiece* Track::PieceAt(float z) const {
    for (const auto& ref : activeTrackPieces) {
        const TrackPiece* p = ref.get();
        const float start = p ? p->transform().position().z : 0;
        if (p && start <= z && z < start + p->zSize) return p;
    }
    return nullptr;
}

void Track::LayTracksUpTo(float characterZ, float trackAheadDistance, bool isJetpack, int turboHeadstart) {
    BuildAllPieces();
    if (!_controller->CanDeliver()) return;
    const float target = characterZ + trackAheadDistance;
    if (turboHeadstart == 0 && trackPieceZ < target) CleanupTrackPieces(characterZ);
    int jetpackCount = 0, headstart1Count = 0, headstart2Count = 0;
    while (trackPieceZ < target) {
        _controller->MoveForward(trackPieceZ);
        TrackPiece* piece = nullptr;
        bool special = true;
        if (firstTrackPiece && tutorial && tutorialTrackPiece) {
            piece = tutorialTrackPiece.get();
            firstTrackPiece = false;
            if (!piece->CheckPoints.empty()) IsRunningOnTutorialTrack = true;
        } else if (isJetpack) {
            piece = _controller->GetJetPakPiece(jetpackCount++);
        } else if (turboHeadstart == 1) {
            piece = _controller->GetTurboHeadstart1Piece(headstart1Count++);
        } else if (turboHeadstart == 2) {
            piece = _controller->GetTurboHeadstart2Piece(headstart2Count++);
        } else {
            special = false;
            piece = _controller->GetRandomActive();
            for (int redraw = 0; piece && IsLaid(*piece) && redraw < kMaxRedraws; ++redraw)
                piece = _controller->GetRandomActive();
            if (piece && IsLaid(*piece))
                engine::Log::Warning("No free track piece after 500 draws; " + piece->gameObject().name +
                                     " is taken back and laid again");
        }
        if (!piece) {
            // A special stretch that ran out of pieces ends here (its caller lays the landing piece);
            // an empty lottery lays nothing more.
            if (!special)
                engine::Log::Error("No track piece can be drawn at z " + std::to_string(trackPieceZ));
            break;
        }
        if (!(piece->zSize > 0) || piece->Refused()) {
            engine::Log::Error("Track piece " + piece->gameObject().name +
                               " has no length; laying stops at z " + std::to_string(trackPieceZ));
            break;
        }
        if (special) TakeBackIfBehind(*piece, characterZ);
        LayPiece(*piece);
    }
}

void Track::TakeBackIfBehind(TrackPiece& piece, float characterZ) {
    // A flight soon after another one asks again for the pieces of the first, which may still be
    // listed behind the runner: those are taken back early, quietly, as the clean-up would.
    if (!IsLaid(piece) || piece.transform().position().z + piece.zSize > characterZ) return;
    if (piece.layingSequence) StopSequence(std::exchange(piece.layingSequence, 0));
    if (!piece.isTutorial) piece.Deactivate();
    Unlist(piece);
}

float Track::LayJetpackPieces(float characterZ, float flyLength) {
    LayTracksUpTo(characterZ, flyLength, true, 0);
    const float landingStart = trackPieceZ;
    if (TrackPiece* landing = jetpackLandingPiece.get()) {
        TakeBackIfBehind(*landing, characterZ);
        LayPiece(*landing);
    } else
        engine::Log::Error("Track has no jetpack landing piece");
    return landingStart - characterZ;
}

float Track::LayTurboHeadstartPieces(float characterZ, float flyLength, int version) {
    if (version < 0 || version > 1) {
        engine::Log::Error("missing TrackChunks used in headstart mode");
        return trackPieceZ - characterZ;
    }
    LayTracksUpTo(characterZ, flyLength, false, version + 1);
    const float landingStart = trackPieceZ;
    TrackPiece* landing = version < int(TurboHeadstartLandingPiece.size())
                              ? TurboHeadstartLandingPiece[version].get()
                              : nullptr;
    if (landing) {
        TakeBackIfBehind(*landing, characterZ);
        LayPiece(*landing);
    } else
        engine::Log::Error("Track has no headstart landing piece for version " + std::to_string(version));
    return landingStart - characterZ;
}

void Track::CleanupTrackPieces(float characterZ) {
    trackPiecesForDeactivation.clear();
    for (const auto& ref : activeTrackPieces) {
        TrackPiece* p = ref.get();
        if (p && p->transform().position().z + p->zSize < characterZ - cleanUpDistance)
            trackPiecesForDeactivation.push_back(ref);
    }
    for (const auto& ref : trackPiecesForDeactivation) {
        TrackPiece* p = ref.get();
        if (!p) continue;
        if (p->layingSequence) StopSequence(std::exchange(p->layingSequence, 0));
        if (!p->isTutorial) p->Deactivate();
        Unlist(*p);
    }
    std::erase_if(activeTrackPieces, [](const engine::Ref<TrackPiece>& p) { return !p; });
}

void Track::DeactivateTrackPieces() {
    for (const auto& ref : activeTrackPieces)
        if (TrackPiece* p = ref.get()) p->layingSequence = 0;
    StopAllSequences();
    for (const auto& ref : activeTrackPieces)
        if (TrackPiece* p = ref.get()) p->Deactivate();
}

void Track::Restart() {
    RandomizerHold::Initialize();
    if (_piecesPending) {
        // Nothing can be laid yet; the pieces park themselves as they are built, and the controller
        // starts on the full pools once the last one is there.
        _initializeWhenBuilt = true;
    } else {
        const TrackPieceController::SharedState& s = TrackPieceController::Shared();
        for (const auto* pool : {&s.trackPieces, &s.turboHeadstart1Pieces, &s.turboHeadstart2Pieces,
                                 &s.trackPieces_forest, &s.trackPieces_railway}) {
            for (const auto& ref : *pool) {
                if (TrackPiece* p = ref.get()) {
                    const engine::Vector3 at = p->transform().position();
                    p->transform().SetPosition({at.x, -1000, at.z});
                }
            }
        }
    }
    trackPieceZ = 0;
    if (!_piecesPending) _controller->Initialize(0);
    // A piece still coming to life would go on activating objects where it was parked.
    StopAllSequences();
    for (const auto& ref : activeTrackPieces) {
        if (TrackPiece* p = ref.get()) {
            p->layingSequence = 0;
            p->transform().SetPosition({-1000, -1000, 0});
            p->Deactivate();
        }
    }
    activeTrackPieces.clear();
    firstTrackPiece = true;
}

float Track::GetLastCheckPoint(float characterZ) {
    if (IsRunningOnTutorialTrack && tutorialTrackPiece && IsLaid(*tutorialTrackPiece))
        return tutorialTrackPiece->GetLastCheckPoint(characterZ);
    engine::Log::Warning("No checkpoints in track");
    return 0;
}

void Track::LayEmptyPieces(float characterZ, float removeDistance) {
    RemovePieceObstacles(characterZ + removeDistance);
}

void Track::RemovePieceObstacles(float maxZ) {
    for (const auto& ref : activeTrackPieces)
        if (TrackPiece* p = ref.get()) p->DeactivateObstacles(maxZ);
}

void Track::Unlist(const TrackPiece& piece) {
    std::erase_if(activeTrackPieces,
                  [&](const engine::Ref<TrackPiece>& p) { return !p || p.get() == &piece; });
}

namespace {
const char* PoolName(const Track& track, const TrackPiece& piece) {
    if (&piece == track.tutorialTrackPiece.get()) return "tutorial";
    if (piece.AnnouncesLanding() || &piece == track.jetpackLandingPiece.get()) return "landing";
    for (const auto& landing : track.TurboHeadstartLandingPiece)
        if (landing.get() == &piece) return "landing";
    if (piece.trackpieceType == TrackType::Forest) return "forest";
    if (piece.trackpieceType == TrackType::RailWay) return "railway";
    if (piece.TurboHeadstart == 1) return "headstart1";
    if (piece.TurboHeadstart == 2) return "headstart2";
    if (piece.IsJetpackPiece()) return "jetpack";
    return "normal";
}
}  // namespace

void Track::LayPiece(TrackPiece& piece) {
    if (IsLaid(piece)) {
        // Laid again while still in play: take it back first, so it is never listed or activated twice.
        engine::Log::Warning("Track piece " + piece.gameObject().name + " laid again while still in play");
        if (piece.layingSequence) StopSequence(std::exchange(piece.layingSequence, 0));
        piece.Deactivate();
        Unlist(piece);
    }
    const float z = trackPieceZ;
    piece.transform().SetPosition({0, 0, z});
    trackPieceZ += piece.zSize;
    activeTrackPieces.emplace_back(piece);
    if (piece.AnnouncesLanding()) {
        if (Flypack* flypack = Flypack::Instance()) flypack->PlacePickups(z);
    }
    piece.RestoreHiddenObstacles();
    if (Trace::On())
        Trace::Write("piece",
                     {{"name", piece.gameObject().name}, {"pool", PoolName(*this, piece)}, {"z", z}});
    if (!OnPieceLaid.Empty()) OnPieceLaid.Invoke(piece, z);
    // Laying spreads switching a piece on over frames, which is unseen far ahead; the piece the runner
    // stands in (a run's first) is switched on at once, so that it never shows half built.
    const Character* runner = Character::Instance();
    const bool underRunner = runner && z <= runner->z && runner->z < z + piece.zSize;
    piece.layingSequence = StartSequence(LayingSequence(engine::Ref<TrackPiece>(piece), underRunner));
}

engine::Sequence Track::LayingSequence(engine::Ref<TrackPiece> ref, bool whole) {
    if (!ref) co_return;
    // Named, not a temporary inside the co_await (GCC 12 destroys such temporaries twice).
    engine::Sequence pass = PerformRecursiveRandomizer(ref->gameObject(), true, whole);
    co_await pass;
    TrackPiece* piece = ref.get();
    if (!piece) co_return;
    std::erase_if(piece->objects, [](const engine::Ref<TrackObject>& o) { return !o; });
    // Nearest first, ties in their order: an insertion sort, stable as std::stable_sort but without
    // the buffer it allocates, and quick here, where the list is mostly in order from the last time
    // the piece was laid.
    std::vector<engine::Ref<TrackObject>>& objects = piece->objects;
    for (std::size_t i = 1; i < objects.size(); ++i)
        for (std::size_t j = i;
             j > 0 && objects[j]->transform().position().z < objects[j - 1]->transform().position().z; --j)
            std::swap(objects[j], objects[j - 1]);
    for (std::size_t i = 0; ref && i < ref->objects.size(); ++i) {
        engine::Ref<TrackObject> object = ref->objects[i];
        if (!object || !object->gameObject().activeInHierarchy()) continue;
        object->Activate();
        if (!whole) co_await engine::NextFrame();
    }
    if (ref) ref->layingSequence = 0;
}

std::unique_ptr<Track::RandomizerLists> Track::TakeRandomizerLists() {
    if (_freeRandomizerLists.empty()) return std::make_unique<RandomizerLists>();
    std::unique_ptr<RandomizerLists> lists = std::move(_freeRandomizerLists.back());
    _freeRandomizerLists.pop_back();
    lists->objectsToVisit.clear();
    lists->recorded.clear();
    lists->spawnPoints.clear();
    return lists;
}

void Track::PrepareLists() {
    // As many sets as passes run at once (five as a run starts, when several pieces are laid in one
    // frame), one more to spare, each with room for the largest piece: laying then needs no heap.
    constexpr std::size_t kSets = 6;
    std::size_t most = 0;
    for (engine::Transform* child : transform().children()) {
        std::size_t n = 0;
        child->gameObject().VisitSubtree(true, [&n](engine::GameObject&) { return ++n, true; });
        most = std::max(most, n);
    }
    // The lists of pieces in play never hold more than every piece there is. The lottery's lists do:
    // a themed stretch lists its pieces again at each lay, so they get room for a long run's worth.
    const std::size_t pieces = transform().children().size();
    activeTrackPieces.reserve(pieces);
    trackPiecesForDeactivation.reserve(pieces);
    _controller->activeTrackPieces.reserve(std::max<std::size_t>(pieces, 512));
    _controller->randomSpace.reserve(2048);
    _freeRandomizerLists.reserve(kSets);
    while (_freeRandomizerLists.size() < kSets) {
        auto lists = std::make_unique<RandomizerLists>();
        lists->objectsToVisit.reserve(most);
        lists->recorded.reserve(most);
        lists->spawnPoints.reserve(most);
        _freeRandomizerLists.push_back(std::move(lists));
    }
}

engine::Sequence Track::PerformRecursiveRandomizer(engine::GameObject& root, bool sortSpawnUpgrades,
                                                   bool whole) {
    // The lists go back to the track when the pass ends or is dropped, unless the track is gone.
    struct Borrowed {
        engine::Ref<Track> track;
        std::unique_ptr<RandomizerLists> lists;
        ~Borrowed() {
            if (Track* t = track.get()) t->_freeRandomizerLists.push_back(std::move(lists));
        }
    };
    const Borrowed borrowed{engine::Ref<Track>(this), TakeRandomizerLists()};
    std::vector<engine::GameObject*>& objectsToVisit = borrowed.lists->objectsToVisit;
    std::vector<RandomizerLists::Recorded>& recorded = borrowed.lists->recorded;
    std::vector<RandomizerLists::SpawnPoint>& spawnPoints = borrowed.lists->spawnPoints;
    objectsToVisit.push_back(&root);
    for (std::size_t head = 0; head < objectsToVisit.size(); ++head) {
        engine::GameObject& object = *objectsToVisit[head];
        const float z = object.transform().position().z;
        Randomizer* selector = nullptr;
        Randomizer* spawn = nullptr;
        for (const auto& c : object.components()) {
            if (!c->IsTypeOf(Randomizer::StaticType())) continue;
            auto* r = static_cast<Randomizer*>(c.get());
            if (r->IsSpawnPoint() && !spawn) spawn = r;
            if (!selector) selector = r;
        }
        if (sortSpawnUpgrades && spawn) {
            spawnPoints.push_back({&object, z, spawnPoints.size(), spawn});
            continue;
        }
        if (auto* offset = object.GetComponent<SelectorOffset>()) offset->ChooseRandomOffset();
        recorded.push_back({&object, object.transform().position().z, false, recorded.size()});
        if (selector) {
            selector->PerformRandomizer(objectsToVisit);
        } else {
            for (engine::Transform* child : object.transform().children())
                objectsToVisit.push_back(&child->gameObject());
        }
    }
    // Objects that stay on with a helmet first, then the rest; each group nearest first, ties in the
    // order found (a plain sort on that key: a stable sort would want a buffer of its own).
    for (RandomizerLists::Recorded& r : recorded)
        r.keepOnHelmet = r.object && r.object->layer == kKeepOnHelmetLayer;
    std::sort(recorded.begin(), recorded.end(),
              [](const RandomizerLists::Recorded& a, const RandomizerLists::Recorded& b) {
                  if (a.keepOnHelmet != b.keepOnHelmet) return a.keepOnHelmet;
                  if (a.z != b.z) return a.z < b.z;
                  return a.order < b.order;
              });
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (engine::GameObject* object = recorded[i].object.get()) object->SetActive(true);
        if (!whole && (i + 1) % kActivationsPerFrame == 0) co_await engine::NextFrame();
    }
    if (spawnPoints.empty()) co_return;
    std::sort(spawnPoints.begin(), spawnPoints.end(),
              [](const RandomizerLists::SpawnPoint& a, const RandomizerLists::SpawnPoint& b) {
                  if (a.z != b.z) return a.z < b.z;
                  return a.order < b.order;
              });
    objectsToVisit.clear();
    for (const RandomizerLists::SpawnPoint& spawn : spawnPoints)
        if (Randomizer* selector = spawn.selector.get()) selector->PerformRandomizer(objectsToVisit);
    for (engine::GameObject* object : objectsToVisit) object->SetActive(true);
}
