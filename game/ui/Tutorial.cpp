/*
 * Runs one lesson when the character's collider leaves this trigger volume; the exit handler is
 * where the gameplay effects happen, and the fields read by Load choose which of them apply.
 * References to the run are taken in Awake or, when the run controller did not exist yet, on a
 * later exit, with hasInited telling the two cases apart. The arrow is a child of the main camera,
 * found by name on first use and moved by a sequence that goes on after the handler has returned.
 * Update only polls the profile and disables the component once the tutorial is completed.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/myTween.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Track.h"
#include "game/ui/UISliderInController.h"

ENGINE_REGISTER_COMPONENT(Tutorial);

void Tutorial::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "displayText", displayText);
    engine::JsonRead(data, "text", text);
    engine::JsonRead(data, "displayMesh", displayMesh);
    engine::JsonRead(data, "meshDir", meshDir);
    engine::JsonRead(data, "time", time);
    engine::JsonRead(data, "allowHelmet", allowHelmet);
    engine::JsonRead(data, "endTutorial", endTutorial);
}

void Tutorial::Awake() {
    // The run controller is tested here first so that a volume waking before it stays silent;
    // TakeReferences would already warn.
    if (Game* g = Game::Instance(); g && !hasInited) TakeReferences();
    if (!helmet) helmet = Helmet::Instance();
}

bool Tutorial::TakeReferences() {
    Game* g = Game::Instance();
    if (!g) {
        // TakeReferences is tried again on each exit until it succeeds, so the flag keeps the
        // warning to one per volume.
        if (!_warnedNoGame)
            engine::Log::Warning("Tutorial \"" + gameObject().name +
                                 "\": no run controller; the volume does nothing");
        _warnedNoGame = true;
        return false;
    }
    game = g;
    character = g->character.get();
    track = g->track.get();
    if (!helmet) helmet = Helmet::Instance();
    hasInited = true;
    return true;
}

void Tutorial::Update() {
    if (PlayerInfo::Instance().tutorialCompleted()) SetEnabled(false);
}

void Tutorial::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().name != "Character") return;
    // A volume that woke before the run controller takes its references now.
    if (!hasInited && !TakeReferences()) return;
    // The component on the leaving object is preferred; the run's own character stands in when the
    // collider's object carries none.
    const Character* leaving = other.gameObject().GetComponent<Character>();
    if (!leaving) leaving = character.get();
    if (leaving && leaving->stopColliding) return;

    if (displayText) {
        if (UISliderInController* slider = UISliderInController::Instance())
            slider->QueueMessage(text);
        else
            engine::Log::Warning("Tutorial \"" + gameObject().name + "\": no message line for \"" + text +
                                 "\"");
    }
    if (displayMesh) StartSequence(ArrowSequence());
    // The helmet may have been absent when the references were taken, so it is looked up again
    // before use.
    if (!helmet) helmet = Helmet::Instance();
    // Written on every exit that gets this far, so a volume that leaves allowHelmet at false
    // actively forbids the helmet.
    if (Helmet* h = helmet.get()) h->isAllowed = allowHelmet;
    if (endTutorial) {
        if (Track* t = track.get()) t->IsRunningOnTutorialTrack = false;
        // Once this is set, the next Update of this volume finds the tutorial completed and
        // switches it off.
        PlayerInfo::Instance().SetTutorialCompleted(true);
        if (Track* t = track.get()) t->tutorial = false;
    }
}

// Returns the cached arrow or searches the run's camera, falling back to the engine's main camera
// when there is no run. A failed search is not cached, so the next call searches and warns again.
engine::GameObject* Tutorial::Arrow() {
    if (_mesh) return _mesh.get();
    Game* g = game.get();
    engine::Camera* camera = g ? g->MainCamera() : engine::Camera::Main();
    if (camera) _mesh = camera->gameObject().FindChild(kArrowName);
    if (!_mesh)
        engine::Log::Warning("Tutorial \"" + gameObject().name + "\": the main camera has no \"" +
                             std::string(kArrowName) + "\"; no arrow is shown");
    return _mesh.get();
}

engine::Sequence Tutorial::ArrowSequence() {
    engine::GameObject* arrow = Arrow();
    if (!arrow) co_return;
    // The sequence spans many frames, so the arrow and its renderer are held as Refs and tested
    // again at each use instead of keeping raw pointers.
    engine::Ref<engine::GameObject> mesh = arrow;
    engine::Transform& t = arrow->transform();
    // The half turn about y is applied first, then the roll by meshDir about z.
    t.SetRotation(glm::angleAxis(glm::radians(meshDir), engine::Vector3(0, 0, 1)) *
                  engine::EulerDegrees(engine::Vector3(0, 180, 0)));
    arrow->SetActive(true);
    const engine::Vector3 p(0, 0, kArrowDistance);
    engine::MeshRenderer* renderer = arrow->GetComponentInChildren<engine::MeshRenderer>(true);
    engine::Ref<engine::MeshRenderer> material = renderer;
    // The tween is made before it is awaited: no temporary lives across the suspension.
    engine::Sequence motion = myTween::To(time, [this, mesh, material, p](float k) {
        engine::GameObject* a = mesh.get();
        if (!a) return;
        engine::Transform& at = a->transform();
        // The arrow's own up, in the camera's space where its position is set.
        const engine::Vector3 up = at.localRotation() * engine::Vector3(0, 1, 0);
        const Game* g = game.get();
        // With a local up of (0, 1, 0) the arrow goes from (0, -5, 20) at k = 0 to (0, 5, 20) at k
        // = 1. Outside the game it is parked far away instead of deactivated, so the tween keeps
        // its timing and the arrow reappears at the current k if play resumes.
        if (g && g->IsInGame)
            at.SetLocalPosition(engine::Lerp(p - kArrowTravel * up, p + kArrowTravel * up, k));
        else
            at.SetLocalPosition(engine::Vector3(1000, 1000, 0));
        if (engine::MeshRenderer* m = material.get()) m->textureOffset = engine::Vector2(0, -0.035f * k);
    });
    co_await motion;
    if (engine::GameObject* a = mesh.get()) a->SetActive(false);
}
