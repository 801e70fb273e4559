/*
 * Builds runner and helmet models, stands each on a stage with a camera of its own and sizes it to
 * a rectangle of the screen. The Show methods make sure the stages exist, build the model under
 * the stage's root and pass it to Adopt, which destroys the former model, measures the new one and
 * switches the camera on; a failed build empties the stage instead. The setters and LateUpdate
 * write into the Stage record, and Place alone turns it into scale, rotation and position.
 * Placement, turn and tilt may be set before the model, but a spin must follow it, because Adopt
 * drops it.
 */
#include "game/ui/UIModelController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIWidget.h"
#include "game/app/Layers.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"

ENGINE_REGISTER_COMPONENT(UIModelController);

using engine::Vector3;

namespace {

// The stages stand in a row far above the railway and well apart, so no camera sees another's model.
const Vector3 kFirstStage{-6000, 3000, 0};
const Vector3 kStageStep{1000, 0, 0};
// The camera looks at the stage's origin from this far, a little from above.
constexpr float kCameraDistance = 100.f;
constexpr float kCameraPitch = 10.f;
constexpr float kCameraFov = 30.f;
// The model fills this much of its widget (or of the view when it has none).
constexpr float kFill = 0.86f;
constexpr float kCentredFill = 0.6f;
// The runner on the game-over screen looks a little towards the run's numbers.
constexpr float kGameOverTurn = -20.f;

const char* const kAnchorNames[UIModelController::kAnchors] = {"CharacterAnchor", "GameOverAnchor",
                                                               "CelebrationPopupAnchor", "PauseScreenAnchor"};

// Works on the subtree as it stands now, so whatever is hung under the root later keeps its own
// layer; the builders therefore call this last.
void SetLayer(engine::GameObject& root, int layer) {
    root.VisitSubtree(true, [&](engine::GameObject& g) {
        g.layer = layer;
        return true;
    });
}

// A cubic ease, quick at first and slow at the end: t = 0.5 gives 1 - 0.125 = 0.875. The clamp
// holds the result within 0 to 1.
float EaseOut(float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float u = 1.f - t;
    return 1.f - u * u * u;
}

}  // namespace

UIModelController* UIModelController::Instance() { return engine::SceneInstance<UIModelController>(); }

void UIModelController::Awake() {
    // Takes the named child or makes one, so the controller also works in a scene without anchors
    // laid out. A reference that is already set wins over both.
    auto child = [&](const char* name) -> engine::GameObject* {
        engine::Transform* t = transform().Find(name);
        return t ? &t->gameObject() : &world().CreateObject(name, &transform());
    };
    if (!CharacterAnchor) CharacterAnchor = child(kAnchorNames[0]);
    if (!GameOverAnchor) GameOverAnchor = child(kAnchorNames[1]);
    if (!CelebrationPopupAnchor) CelebrationPopupAnchor = child(kAnchorNames[2]);
    if (!PauseScreenAnchor) PauseScreenAnchor = child(kAnchorNames[3]);
    if (!MenuElements3D) MenuElements3D = world().Find("MenuElements3D");
    EnsureStages();
}

void UIModelController::EnsureStages() {
    // The order has to match the values of Anchor, since StageOf indexes _stages by them.
    const engine::Ref<engine::GameObject>* anchors[kAnchors] = {&CharacterAnchor, &GameOverAnchor,
                                                                &CelebrationPopupAnchor, &PauseScreenAnchor};
    for (int i = 0; i < kAnchors; ++i) {
        Stage& s = _stages[std::size_t(i)];
        engine::GameObject* root = anchors[i]->get();
        // A stage already built on this anchor is left alone, which lets the Show methods call
        // this each time; an anchor reference changed since then is set up anew.
        if (!root || s.root.get() == root) continue;
        s.root = root;
        // Stage i stands at x = -6000 + 1000 * i, so the pause screen's stage (3) is at -3000.
        root->transform().SetPosition(kFirstStage + kStageStep * float(i));
        engine::GameObject& cam = world().CreateObject("ModelCamera", &root->transform());
        const float pitch = glm::radians(kCameraPitch);
        // Sine and cosine keep the distance at 100: about 17.4 up and 98.5 back. Place counts on
        // that distance when it turns pixels into world units.
        cam.transform().SetLocalPosition(
            {0, kCameraDistance * std::sin(pitch), -kCameraDistance * std::cos(pitch)});
        cam.transform().LookAt(root->transform().position());
        engine::Camera& camera = cam.AddComponent<engine::Camera>();
        camera.overlay = true;
        camera.fieldOfView = kCameraFov;
        camera.nearClipPlane = 1.f;
        camera.farClipPlane = 400.f;
        camera.cullingMask = 1u << Layers::k3DGUI;
        // An empty stage has nothing to draw; Adopt switches the camera on once there is a model.
        cam.SetActive(false);
        s.camera = &cam;
    }
}

void UIModelController::SetAnchorsActive(bool active, bool helmScreenOnTop) {
    _active = active;
    for (const auto* anchor :
         {&CharacterAnchor, &GameOverAnchor, &CelebrationPopupAnchor, &PauseScreenAnchor})
        if (engine::GameObject* g = anchor->get()) g->SetActive(active);
    engine::GameObject* scenery = MenuElements3D.get();
    if (!scenery) return;
    const bool play = active && !helmScreenOnTop;
    // Children before their parent, so a model's parts stop before the model does.
    std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& g) {
        for (engine::Transform* c : g.transform().children()) visit(c->gameObject());
        for (engine::Animation* a : g.GetComponents<engine::Animation>()) a->SetEnabled(play);
    };
    visit(*scenery);
}

// ---------------------------------------------------------------------------------------------
// Building models

const CharacterLook* UIModelController::Look(const std::string& modelName) {
    // A failed load is kept as an empty optional, so a bad name is tried once and not at each
    // request. Nodes of a std::map don't move, so the returned pointer stays valid while other
    // looks are added.
    auto it = _looks.find(modelName);
    if (it == _looks.end()) it = _looks.emplace(modelName, CharacterLook::Load(modelName)).first;
    return it->second ? &*it->second : nullptr;
}

engine::GameObject* UIModelController::BuildCharacter(engine::Transform& parent,
                                                      Characters::CharacterType character, int outfit,
                                                      int layer) {
    const Characters::Model* row = Characters::Instance().Find(character);
    if (!row) {
        engine::Log::Error("No character row for " + std::string(Characters::ToString(character)) +
                           "; nothing to show");
        return nullptr;
    }
    // The look is fetched before the figure is made, so a failure here leaves no undressed figure
    // under the parent.
    const CharacterLook* look = Look(row->modelName);
    if (!look) return nullptr;  // the look's loader named the file
    engine::GameObject* model = world().Instantiate(kFigureTemplate, &parent);
    if (!model) return nullptr;
    look->Apply(*model, outfit);
    SetLayer(*model, layer);
    return model;
}

engine::GameObject* UIModelController::BuildHelmet(engine::Transform& parent, Helmets::HelmType helmet,
                                                   bool firstTheme, bool secondTheme, int layer) {
    const Helmets::Helm* row = Helmets::Instance().Find(helmet);
    if (!row || row->helmModelName.empty()) {
        engine::Log::Error("No helmet model for " + std::string(Helmets::ToString(helmet)) +
                           "; nothing to show");
        return nullptr;
    }
    engine::GameObject* model = world().Instantiate(row->helmModelName, &parent);
    if (!model) return nullptr;
    Helmet::PaintThemes(*model, helmet, firstTheme, secondTheme);
    // The themes' extra models, by the rule the run applies.
    const Helmet* run = Helmet::Instance();
    // With no Helmet instance there are no sets to read, and the model is shown painted but
    // without the extra parts.
    const auto* sets = run ? run->GetCustomSets(helmet) : nullptr;
    if (sets && !sets->empty()) {
        const auto apply = Helmet::SetsInUse(*sets, firstTheme, secondTheme);
        // At most the first three sets count, and apply tells for each whether the themes asked
        // for use it.
        for (std::size_t i = 0; i < sets->size() && i < 3; ++i) {
            if (!apply[i]) continue;
            const auto& set = (*sets)[i];
            // A set's menu effect wins; its run effect stands in when the menu one is empty.
            const std::string& fx =
                set.VanityMenuFxTemplate.empty() ? set.VanityFxTemplate : set.VanityMenuFxTemplate;
            for (const std::string* templ : {&set.modelTemplate, &fx})
                if (!templ->empty()) world().Instantiate(*templ, &model->transform());
        }
    }
    // Done last, because the extras just hung under the model need the layer too: the stage
    // camera's mask draws no other.
    SetLayer(*model, layer);
    return model;
}

// Takes the eight corners of each mesh's box to world space and back into the model's space, so
// turned or scaled children count as they stand, while the model's own present place and scale
// drop out.
engine::Bounds UIModelController::MeshBounds(engine::GameObject& model) {
    bool any = false;
    engine::Bounds b;
    const engine::Transform& root = model.transform();
    for (engine::MeshRenderer* m : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Transform& t = m->transform();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits pick the sides: corner 5 (binary 101) is +0.5 in x, -0.5 in y and
            // +0.5 in z.
            const Vector3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                               (corner & 4) ? 0.5f : -0.5f);
            const Vector3 p =
                root.InverseTransformPoint(t.TransformPoint(m->meshOffset + m->meshScale * unit));
            // The first corner seeds both ends; growing from a zero box would pull the origin into
            // the result.
            if (!any) b.min = b.max = p;
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
            any = true;
        }
    }
    return any ? b : engine::Bounds::FromCenterSize(Vector3(0), Vector3(1));
}

// ---------------------------------------------------------------------------------------------
// Anchors

engine::GameObject* UIModelController::Adopt(Anchor anchor, engine::GameObject* model) {
    Stage& s = StageOf(anchor);
    // A failed build also loses the stage's widget, turn and tilt. With a new model these stay, so
    // swapping runners keeps the pose, and only a swing in progress ends.
    if (!model) {
        ClearModel(anchor);
        return nullptr;
    }
    if (engine::GameObject* old = s.model.get()) world().Destroy(*old);
    s.model = model;
    // Measured once here, so meshes added to the model later don't change the size Place gives it.
    s.bounds = MeshBounds(*model);
    s.spinLeft = s.spinElapsed = s.spinSeconds = 0;
    if (engine::GameObject* cam = s.camera.get()) cam->SetActive(true);
    Place(s);
    return model;
}

engine::GameObject* UIModelController::ShowCharacter(Anchor anchor, Characters::CharacterType character,
                                                     int outfit) {
    // The anchors are public references and may have been set after Awake.
    EnsureStages();
    engine::GameObject* root = StageOf(anchor).root.get();
    if (!root) return nullptr;
    return Adopt(anchor, BuildCharacter(root->transform(), character, outfit, Layers::k3DGUI));
}

engine::GameObject* UIModelController::ShowHelmet(Anchor anchor, Helmets::HelmType helmet, bool firstTheme,
                                                  bool secondTheme) {
    EnsureStages();
    engine::GameObject* root = StageOf(anchor).root.get();
    if (!root) return nullptr;
    return Adopt(anchor, BuildHelmet(root->transform(), helmet, firstTheme, secondTheme, Layers::k3DGUI));
}

void UIModelController::ClearModel(Anchor anchor) {
    Stage& s = StageOf(anchor);
    if (engine::GameObject* old = s.model.get()) world().Destroy(*old);
    s.model = nullptr;
    s.frame = nullptr;
    s.placed = false;
    // The next model starts unturned and centred, so a screen that clears an anchor has to place
    // and turn again.
    s.turn = s.idleTurn = s.tilt = s.spinLeft = s.spinSeconds = s.spinElapsed = 0;
    if (engine::GameObject* cam = s.camera.get()) cam->SetActive(false);
}

engine::GameObject* UIModelController::Model(Anchor anchor) const { return StageOf(anchor).model.get(); }

engine::GameObject* UIModelController::ActivateGameOverModel() {
    const PlayerInfo& profile = PlayerInfo::Instance();
    engine::GameObject* model = ShowCharacter(
        Anchor::GameOver, Characters::CharacterType(profile.currentCharacter()), profile.currentThemeIndex());
    if (model) SetTurn(Anchor::GameOver, kGameOverTurn);
    return model;
}

void UIModelController::ClearModels() {
    for (int i = 0; i < kAnchors; ++i) ClearModel(Anchor(i));
}

// May come before the model: Place then returns at once, and Adopt applies the stored widget
// later.
void UIModelController::PlaceOnWidget(Anchor anchor, engine::ui::UIWidget* frame) {
    Stage& s = StageOf(anchor);
    s.frame = frame;
    s.placed = frame != nullptr;
    Place(s);
}

void UIModelController::SetIdleTurn(Anchor anchor, float degreesPerSecond) {
    // Takes effect in the next LateUpdate; going back to 0 leaves the model at the angle it has
    // reached.
    StageOf(anchor).idleTurn = degreesPerSecond;
}

void UIModelController::SetTurn(Anchor anchor, float degrees) {
    Stage& s = StageOf(anchor);
    s.turn = degrees;
    Place(s);
}

void UIModelController::SetTilt(Anchor anchor, float degrees) {
    Stage& s = StageOf(anchor);
    s.tilt = degrees;
    Place(s);
}

// Includes the idle turning so far, but not the part of a swing still to run.
float UIModelController::Turn(Anchor anchor) const { return StageOf(anchor).turn; }

// The model starts the full swing away from its turn and comes back to it: with 180 degrees over 1
// second, 180 * (1 - 0.875) = 22.5 are left at half time. Zero or negative seconds give no swing,
// and Place then skips the division by them.
void UIModelController::Spin(Anchor anchor, float degrees, float seconds) {
    Stage& s = StageOf(anchor);
    s.spinLeft = degrees;
    s.spinSeconds = std::max(seconds, 0.f);
    s.spinElapsed = 0;
    Place(s);
}

void UIModelController::LateUpdate() {
    // Real time, so the models go on turning while the game's clock is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    for (Stage& s : _stages) {
        if (!s.model) continue;
        // Kept below a full turn, so the float doesn't lose precision on a screen left open: 350 +
        // 30 * 0.5 = 365 becomes 5.
        if (s.idleTurn != 0) s.turn = std::fmod(s.turn + s.idleTurn * dt, 360.f);
        if (s.spinSeconds > 0) s.spinElapsed = std::min(s.spinElapsed + dt, s.spinSeconds);
        Place(s);
    }
}

// The model stands on a turntable point: it turns about the middle of its meshes, and its size and
// place on screen come from the widget it fits into.
void UIModelController::Place(Stage& s) {
    engine::GameObject* model = s.model.get();
    engine::GameObject* root = s.root.get();
    engine::GameObject* camObject = s.camera.get();
    if (!model || !root || !camObject) return;
    engine::Camera* camera = camObject->GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Input& in = world().input;
    const float screenH = float(std::max(in.screenHeight, 1));
    // World units per pixel at the stage's distance: the view is 2 * 100 * tan(15 degrees) = 53.6
    // units high, so 1080 rows give about 0.05 each. The floor of 1 above avoids a division by
    // zero when the window has no height.
    const float perPixel = 2.f * kCameraDistance * std::tan(glm::radians(kCameraFov) * 0.5f) / screenH;

    Vector3 centre = root->transform().position();
    float boxW = screenH * in.aspect() * kCentredFill, boxH = screenH * kCentredFill;
    camera->uiDepth = INT_MAX / 2;  // over every widget
    // If the widget has gone since it was set, the model falls back to the centred case.
    if (const engine::ui::UIWidget* frame = s.placed ? s.frame.get() : nullptr) {
        engine::ui::UIWidget::Context context;
        context.screenWidth = in.screenWidth;
        context.screenHeight = in.screenHeight;
        const engine::ui::UIWidget::Rect r = frame->ScreenRect(context);
        // Projected at the same distance perPixel is worked out for; at another depth the model's
        // size would not match the rectangle.
        centre =
            camera->ScreenToWorldPoint(Vector3((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, kCameraDistance));
        boxW = r.width() * kFill;
        boxH = r.height() * kFill;
        camera->uiDepth = frame->EffectiveDepth() + 1;
    }
    // Turning, the model sweeps a circle: its widest reach about the upright axis must fit the width.
    const engine::Bounds& b = s.bounds;
    const Vector3 mid = b.center();
    // A box 2 wide and 1 deep reaches hypot(1, 0.5) = 1.12 and so needs 2.24 of width. The floor
    // keeps a box without extent from causing a division by zero below.
    const float reach = std::max(std::hypot(std::max(std::abs(b.min.x - mid.x), std::abs(b.max.x - mid.x)),
                                            std::max(std::abs(b.min.z - mid.z), std::abs(b.max.z - mid.z))),
                                 1e-3f);
    // Leaning, its height shrinks and its reach in depth shows above and below.
    const float lean = glm::radians(std::clamp(s.tilt, -90.f, 90.f));
    const float height =
        std::max((b.max.y - b.min.y) * std::cos(lean) + 2.f * reach * std::abs(std::sin(lean)), 1e-3f);
    // The tighter side decides, so the model fits both ways. Centred, the box is 0.6 * 53.6 = 32.2
    // units high, and a model 2 high gets a scale of 16.1 unless its width asks for less.
    const float scale = std::max(std::min(boxH * perPixel / height, boxW * perPixel / (2.f * reach)), 1e-3f);

    float spin = 0;
    if (s.spinSeconds > 0) spin = s.spinLeft * (1.f - EaseOut(s.spinElapsed / s.spinSeconds));
    // Built facing +z, away from the camera: half a turn faces the viewer.
    const engine::Quaternion turn = engine::EulerDegrees(Vector3(-s.tilt, 0, 0)) *
                                    engine::EulerDegrees(Vector3(0, 180.f + s.turn + spin, 0));
    model->transform().SetLocalScale(Vector3(scale));
    model->transform().SetLocalRotation(turn);
    const Vector3 local = root->transform().InverseTransformPoint(centre);
    // Puts the middle of the meshes, not the model's origin, on the centre. With the middle 1
    // above the origin and a scale of 16, an upright model's origin goes 16 below it.
    model->transform().SetLocalPosition(local - turn * (mid * scale));
}
