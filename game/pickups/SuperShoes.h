#pragma once
// The super shoes: high jumps while they run, and the long-range magnet held for their time. They pause
// for the jetpack and the pogo stick (and while a jumper helmet wears its own shoes), so their time is
// only spent on foot; `timeActiveInARow` counts the unpaused seconds of the current activation.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/pickups/CharacterAttachment.h"

class Character;
class LongMagnet;

class SuperShoes : public CharacterAttachment {
    ENGINE_COMPONENT(SuperShoes, CharacterAttachment)
public:
    static SuperShoes* Instance();

    bool isActive = false;
    float timeActiveInARow = 0;

    engine::Sequence Sequence() override { return RunTimed(); }
    void Refresh() override { paused = false; }
    bool ShouldPauseInFlypack() const override { return true; }

    // The menu stage: the shoes are taken off at once.
    void StopUse();
    engine::GameObject* ShoesModel() const;

    engine::Event<> OnSwitchToSuperShoes;
    engine::Event<> SuperShoesOnStop;
    // Raised every frame the shoes run unpaused (per world, like the design's static list).
    static engine::Event<>& OnSupershoesTimeActiveChange();

    void Start() override;

protected:
    void Before() override;
    void EveryFrame() override;
    void After() override;

private:
    void FindParts();

    engine::Ref<Character> character;
    engine::Ref<engine::GameObject> meshSuperShoes;
    engine::Ref<LongMagnet> longMagnet;
};
