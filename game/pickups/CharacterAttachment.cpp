/*
 * Runs a timed power-up as a coroutine that is resumed from outside and finds the character parts
 * it shows. RunTimed calls the Before, EveryFrame and After hooks of the derived class, and ends
 * on the record's timeLeft or on the stop flag, both of which are changed elsewhere.
 */
#include "game/pickups/CharacterAttachment.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/run/Character.h"
#include "game/scoring/ActiveProp.h"

engine::Sequence CharacterAttachment::Sequence() { co_await engine::NextFrame(); }

void CharacterAttachment::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "powerDownSound", powerDownSound);
}

// A missing record counts as run out, so RunTimed then goes from Before to After without an
// EveryFrame.
bool CharacterAttachment::RanOut() const { return !Powerup || Powerup->timeLeft <= 0; }

void CharacterAttachment::PlayPowerDownSound() { CharacterAttachmentAudio::Play(powerDownSound); }

namespace {
void TracePowerup(const std::shared_ptr<ActiveProp>& record, const char* state) {
    if (!Trace::On() || !record) return;
    Trace::Write("powerup", {{"kind", std::string(ToString(record->type))}, {"state", state}});
}
}  // namespace

engine::Sequence CharacterAttachment::RunTimed() {
    Before();
    TracePowerup(Powerup, "start");
    while (true) {
        if (RanOut() || stop != StopFlag::None) {
            // A stop request ends the power-up silently, even when its time is also up.
            const bool ranOut = stop == StopFlag::None;
            After();
            if (ranOut) PlayPowerDownSound();
            TracePowerup(Powerup, ranOut ? "end" : "stopped");
            co_return;
        }
        // Reached only after the end check, so the step that calls After does no more per-frame
        // work.
        EveryFrame();
        co_await engine::NextFrame();
    }
}

engine::GameObject* CharacterAttachment::FindCharacterPart(const std::string& name) {
    Character* character = Character::Instance();
    if (!character) return nullptr;
    // The model is searched first, so its part wins over one of the same name elsewhere under the
    // character.
    if (engine::GameObject* model = character->characterModel.get())
        if (engine::GameObject* part = model->FindChild(name)) return part;
    return character->gameObject().FindChild(name);
}

void CharacterAttachment::SetPartVisible(engine::GameObject* part, bool visible) {
    if (!part) return;
    part->SetActive(visible);
}
