#pragma once
// The follow camera. The active movement state writes where the camera should be (`position`) and
// what it should look at (`target`); after every other per-frame job this component places the camera
// there, plus a shake offset, so the picture always shows this frame's result. It also measures the
// camera's forward speed and offers the shake and the field-of-view "gip" effects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class CharacterCamera : public engine::Component {
    ENGINE_COMPONENT(CharacterCamera, engine::Component)
public:
    static CharacterCamera* Instance();

    engine::Vector3 position{0, 33, -33};
    engine::Vector3 target{0, 20, 0};
    float speed = 0;
    engine::Ref<engine::GameObject> environmentBackground;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 diff{0};
    bool fovGipping = false;
    float lastZ = 0;
    engine::Vector3 shake{0};

    // A short decaying shake (0.3 s).
    void Shake();
    // One frame's random offset of the given strength.
    void Shake(float intensity);
    void ResetShake() { shake = engine::Vector3(0); }
    // Swells the field of view to f × multiplier and back over `time` seconds (ignored while one runs).
    void FOVGip(float time, float multiplier);

    engine::Camera* camera() const;

    void Awake() override;
    void LateUpdate() override;
};
