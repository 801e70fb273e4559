#pragma once
// Base of the character's movement states (running, jetpack, pogo stick). Exactly one is active at a
// time; `Game` steps the active state's Begin() sequence once a frame and hands it the player's
// gestures and the critical hits. The base does nothing, so a state overrides only what it reacts to.
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/run/SwipeDir.h"

class CharacterState : public engine::Component {
    ENGINE_COMPONENT(CharacterState, engine::Component)
public:
    // The state's per-frame sequence. Base: yields one frame and ends.
    virtual engine::Sequence Begin();
    virtual void HandleCriticalHit(bool isShake) {}
    virtual void HandleDoubleTap() {}
    virtual void HandleSwipe(SwipeDir swipeDir) {}
    // True while the state wants the power-up attachments paused (jetpack and pogo stick).
    virtual bool PauseActiveModifiers() const { return false; }

protected:
    CharacterState() = default;
};
