#pragma once
// A timed power-up that rides on the character (coin magnet, 2x multiplier, super shoes, helmet).
// Attachments live on the character's objects for the whole game and are switched on and off by the
// attachment collection, which advances each one's step sequence exactly once per frame. That keeps an
// attachment's life (start effects, per-frame work, end effects) a plain state machine driven by the
// main loop instead of by timers of its own: the duration is the `timeLeft` of the power-up record the
// run statistics count down (and freeze during the jetpack and pogo stick).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}

struct ActiveProp;

class CharacterAttachment : public engine::Component {
    ENGINE_COMPONENT(CharacterAttachment, engine::Component)
public:
    enum class StopFlag : std::int32_t { None = 0, Halt = 1, HaltQuietly = 2 };

    // The attachment's life, one step per frame. Base: waits one frame and ends.
    virtual engine::Sequence Sequence();
    virtual void Pause() { paused = true; }
    // Called when an attachment that is already active is added again.
    virtual void Refresh() {}
    virtual void Resume() { paused = false; }
    virtual bool ShouldPauseInFlypack() const { return false; }
    // False while adding the attachment again must not restart it (the collection then ignores it).
    virtual bool CanRestart() const { return true; }

    bool Paused() const { return paused; }
    engine::Sequence& Current() { return current; }
    StopFlag Stop() const { return stop; }
    void SetStop(StopFlag flag) { stop = flag; }
    // The running power-up record (none before the first start).
    const std::shared_ptr<ActiveProp>& PowerupRecord() const { return Powerup; }

    // The clip played when the power-up runs out (never when it is stopped).
    std::string powerDownSound = "powerdown";

    void Load(const nlohmann::json& data) override;

    // A named part the power-ups show or move (the magnet in the hand, the shoes, the helmet bone):
    // looked up in the character model first, then anywhere under the character (inactive included).
    static engine::GameObject* FindCharacterPart(const std::string& name);
    static void SetPartVisible(engine::GameObject* part, bool visible);

protected:
    // The shape shared by the timed attachments: Before() once, then every step (the first included)
    // ends with After() when the record ran out or a stop was requested, else runs EveryFrame() and
    // waits a frame. The power-down sound plays only when the time ran out.
    engine::Sequence RunTimed();
    virtual void Before() {}
    virtual void EveryFrame() {}
    virtual void After() {}
    bool RanOut() const;
    void PlayPowerDownSound();

    bool paused = false;
    engine::Sequence current;
    StopFlag stop = StopFlag::None;
    std::shared_ptr<ActiveProp> Powerup;

    friend class CharacterAttachmentCollection;
};
