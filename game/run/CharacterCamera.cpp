/*
 * Places the camera at the position and target set elsewhere and derives its speed from the change
 * in z. The effects run beside this: a shake only writes an offset, which LateUpdate adds to both
 * points, so the view shifts without turning.
 */
#include "game/run/CharacterCamera.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/myTween.h"

ENGINE_REGISTER_COMPONENT(CharacterCamera);

CharacterCamera* CharacterCamera::Instance() { return engine::SceneInstance<CharacterCamera>(); }

engine::Camera* CharacterCamera::camera() const { return _camera.get(); }

void CharacterCamera::Awake() {
    lastZ = transform().position().z;
    _camera = GetComponent<engine::Camera>();
    if (!_camera) _camera = gameObject().GetComponentInChildren<engine::Camera>(true);
}

void CharacterCamera::LateUpdate() {
    transform().SetPosition(position + shake);
    transform().LookAt(target + shake);
    const float dt = engine::Time::deltaTime();
    // A frame of zero length gives speed 0 instead of a division by zero.
    const float measured = dt > 0 ? (position.z - lastZ) / dt : 0.f;
    speed = std::isfinite(measured) ? measured : 0.f;
    lastZ = position.z;
}

void CharacterCamera::Shake() {
    diff = engine::Vector3(0);
    StartSequence(myTween::To(0.3f, [this](float t) {
        // The random steps add up to a wandering offset, which 1 - t shrinks to zero at t = 1.
        diff += world().random.insideUnitSphere();
        shake = diff * (1 - t) * 100.f * engine::Time::deltaTime();
    }));
}

void CharacterCamera::Shake(float intensity) {
    shake = world().random.insideUnitSphere() * intensity * engine::Time::deltaTime();
}

void CharacterCamera::FOVGip(float time, float multiplier) {
    engine::Camera* cam = camera();
    // A second swell started midway would take the widened view as its base and end there.
    if (fovGipping || !cam) return;
    fovGipping = true;
    const float f = cam->fieldOfView;
    engine::Ref<engine::Camera> camRef(cam);
    StartSequence(myTween::To(time, [this, f, multiplier, camRef](float t) {
        if (engine::Camera* c = camRef.get())
            c->fieldOfView = t < 0.5f ? engine::Lerp(f, f * multiplier, 2 * t)
                                      : engine::Lerp(f * multiplier, f, 2 * t - 1);
        if (t >= 1) fovGipping = false;
    }));
}
