/*
 * Sends the power-ups' clips and loops to the sound manager and tallies each request by name in a
 * fixed table. The static calls note the request first and only then look for a manager, so the
 * tally also grows in a world without one.
 */
#include "game/pickups/CharacterAttachmentAudio.h"

#include <functional>

#include "engine/core/World.h"
#include "game/audio/SoundManager.h"

namespace {
void Record(std::string_view call) { CharacterAttachmentAudio::Instance().Note(call); }
}  // namespace

CharacterAttachmentAudio& CharacterAttachmentAudio::Instance() {
    return engine::World::Current().Service<CharacterAttachmentAudio>();
}

void CharacterAttachmentAudio::Play(const std::string& clip) {
    if (clip.empty()) return;
    Record(clip);
    if (SoundManager* sound = SoundManager::Instance())  // at full volume and pitch, where the manager is
        sound->PlayAudioClip(clip, 0, 1.f, 1.f, 1.f, 1.f, sound->transform().position());
}

void CharacterAttachmentAudio::MagnetLoop(bool on) {
    Record(on ? "magnet:on" : "magnet:off");
    if (SoundManager* sound = SoundManager::Instance()) {
        // The loop kind is selected before the change is sent, and the change takes the opposite
        // of `on`: starting passes false.
        sound->SetLoopState(SoundManager::LoopType::magnet);
        sound->BackgroundSoundChange(!on);
    }
}

void CharacterAttachmentAudio::FlypackLoop(bool on) {
    Record(on ? "flypack:on" : "flypack:off");
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetLoopState(SoundManager::LoopType::flypack);
        sound->BackgroundSoundChange(!on);
    }
}

int CharacterAttachmentAudio::Count(std::string_view call) const {
    const std::uint64_t hash = std::hash<std::string_view>{}(call);
    for (const Tally& t : _tally)
        if (t.count > 0 && t.hash == hash) return t.count;
    return 0;
}

void CharacterAttachmentAudio::Note(std::string_view call) {
    const std::uint64_t hash = std::hash<std::string_view>{}(call);
    for (Tally& t : _tally) {
        // A count of 0 marks a free slot and slots fill from the front, so reaching one means the
        // name is new. With all 64 slots held by other hashes the loop ends without counting.
        if (t.count > 0 && t.hash != hash) continue;
        t.hash = hash;
        ++t.count;
        return;
    }
}
