#pragma once
// One teaching volume on the tutorial piece. When the runner leaves the volume it puts its line on
// the message line, swings the arrow in front of the camera, allows or forbids the helmet, and the
// last volume ends the tutorial. A runner glided back to a checkpoint (stopColliding) passes through
// without triggering anything, so a lesson is never repeated by the return itself. Once the profile
// says the tutorial is done, every volume switches itself off.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Game;
class Character;
class Helmet;
class Track;

class Tutorial : public engine::Component {
    ENGINE_COMPONENT(Tutorial, engine::Component)
public:
    static constexpr const char* kArrowName = "Arrow";
    static constexpr float kArrowDistance = 20.f;
    static constexpr float kArrowTravel = 5.f;

    bool displayText = false;
    std::string text;  // shown as written
    bool displayMesh = false;
    float meshDir = 0;  // degrees about the camera's forward axis
    float time = 1.0f;  // seconds of the arrow's motion
    bool allowHelmet = false;
    bool endTutorial = false;

    engine::Ref<engine::GameObject> _mesh;  // the camera's "Arrow", found on first use
    engine::Ref<Game> game;
    engine::Ref<Character> character;
    engine::Ref<Track> track;
    engine::Ref<Helmet> helmet;
    bool hasInited = false;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Takes the run's references; false (with a warning) when there is no run controller.
    bool TakeReferences();
    engine::GameObject* Arrow();
    engine::Sequence ArrowSequence();
    bool _warnedNoGame = false;
};
