#pragma once
// The presenter of 3D models on screens: a runner on the character screen and the game-over screen,
// a helmet on the helmet screen, a prize in the celebration. It holds four anchors; each is a small
// stage far above the railway with an overlay camera of its own that draws only the model layer
// ("3DGUI"), so a model sits on a screen between chosen widgets. A screen shows a model on an anchor,
// fits it into one of its widgets (the model is then drawn just over that widget and under anything
// deeper), lets it turn, and clears it when it leaves. The anchors switch off while a popup covers the
// screen.
//
// The looks are the run's own: a runner is the run's figure dressed by CharacterLook, a helmet is the
// template its table row names with the models of the themes shown, so a purchase looks the same in
// the shop and on the track. Looks read from files are kept per world, with the scene.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/Characters.h"
#include "game/data/Helmets.h"
#include "game/run/CharacterLook.h"

namespace engine::ui {
class UIWidget;
}

class UIModelController : public engine::Component {
    ENGINE_COMPONENT(UIModelController, engine::Component)
public:
    enum class Anchor { Character = 0, GameOver = 1, CelebrationPopup = 2, PauseScreen = 3 };
    static constexpr int kAnchors = 4;
    // The run's figure, the template every runner model is built from.
    static constexpr const char* kFigureTemplate = "Prefabs/Figure";

    static UIModelController* Instance();

    UIModelController() { _wantsUpdate = false; }

    engine::Ref<engine::GameObject> CharacterAnchor, GameOverAnchor, CelebrationPopupAnchor,
        PauseScreenAnchor;
    // The 3D menu scenery whose idle animations rest while the anchors are off.
    engine::Ref<engine::GameObject> MenuElements3D;

    // Shows or hides the anchors; idle animations pause with them and resume unless the helmet
    // screen (which plays its own) is on top.
    void SetAnchorsActive(bool active, bool helmScreenOnTop);
    bool anchorsActive() const { return _active; }

    // Shows the runner of a character in an outfit (0 = its own look) on the anchor, replacing its
    // model; it faces the viewer and plays its idle clip. nullptr (logged) when the character has no
    // row or look.
    engine::GameObject* ShowCharacter(Anchor anchor, Characters::CharacterType character, int outfit);
    // Shows a helmet on the anchor with the models of its first and second theme where asked, replacing
    // its model; nullptr (logged) when the helmet has no row or model.
    engine::GameObject* ShowHelmet(Anchor anchor, Helmets::HelmType helmet, bool firstTheme,
                                   bool secondTheme);
    // Removes the anchor's model, its placement and its turn; the anchor's camera stops drawing.
    void ClearModel(Anchor anchor);
    // The model the anchor shows, or nullptr.
    engine::GameObject* Model(Anchor anchor) const;
    // The player's runner (the profile's character in its outfit) on the game-over anchor, a little
    // turned, as the last run ended; nullptr (logged) as ShowCharacter.
    engine::GameObject* ActivateGameOverModel();
    // Removes the models of every anchor.
    void ClearModels();

    // Fits the anchor's model into the widget's rectangle from now on (every frame, so it follows the
    // window's size and the widget's moves), drawn just over the widget; nullptr centres it in the view.
    void PlaceOnWidget(Anchor anchor, engine::ui::UIWidget* frame);
    // Turns the model about its upright axis at this speed, degrees per real second (0 holds it).
    void SetIdleTurn(Anchor anchor, float degreesPerSecond);
    // Sets the model's turn: 0 faces the viewer, positive turns it to its left.
    void SetTurn(Anchor anchor, float degrees);
    float Turn(Anchor anchor) const;
    // Leans the model's top towards the viewer by this many degrees (a flat board shows its deck).
    void SetTilt(Anchor anchor, float degrees);
    // Adds a swing of `degrees` that eases out over `seconds` of real time (a new model sweeping in).
    void Spin(Anchor anchor, float degrees, float seconds);

    // Builders for a stage of one's own (the celebration's): the model under `parent`, every part on
    // `layer`, standing on the parent's origin and facing its +z; nullptr (logged) as above.
    engine::GameObject* BuildCharacter(engine::Transform& parent, Characters::CharacterType character,
                                       int outfit, int layer);
    engine::GameObject* BuildHelmet(engine::Transform& parent, Helmets::HelmType helmet, bool firstTheme,
                                    bool secondTheme, int layer);
    // The box the model's meshes fill, in the model's own space (a model without meshes: a unit box).
    static engine::Bounds MeshBounds(engine::GameObject& model);

    void Awake() override;
    void LateUpdate() override;

private:
    struct Stage {
        engine::Ref<engine::GameObject> root, camera, model;
        engine::Ref<engine::ui::UIWidget> frame;
        bool placed = false;  // on a widget (else centred)
        engine::Bounds bounds;
        float turn = 0, idleTurn = 0, tilt = 0;
        float spinLeft = 0, spinSeconds = 0, spinElapsed = 0;
    };

    Stage& StageOf(Anchor anchor) { return _stages[std::size_t(anchor)]; }
    const Stage& StageOf(Anchor anchor) const { return _stages[std::size_t(anchor)]; }
    void EnsureStages();
    engine::GameObject* Adopt(Anchor anchor, engine::GameObject* model);
    void Place(Stage& stage);
    const CharacterLook* Look(const std::string& modelName);

    bool _active = true;
    std::array<Stage, kAnchors> _stages;
    std::map<std::string, std::optional<CharacterLook>> _looks;
};
