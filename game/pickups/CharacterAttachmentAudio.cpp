#include "game/pickups/CharacterAttachmentAudio.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/audio/SoundManager.h"

namespace {
constexpr std::size_t kKeepCalls = 1024;

void Record(const std::string& call) {
    auto& calls = CharacterAttachmentAudio::Instance().calls;
    if (calls.size() >= kKeepCalls) calls.erase(calls.begin(), calls.begin() + calls.size() / 2);
    calls.push_back(call);
}
}  // namespace

CharacterAttachmentAudio& CharacterAttachmentAudio::Instance() {
    return engine::World::Current().Service<CharacterAttachmentAudio>();
}

void CharacterAttachmentAudio::Play(const std::string& clip) {
    if (clip.empty()) return;
    Record(clip);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudioClip(AudioClipInfo{clip});
}

void CharacterAttachmentAudio::MagnetLoop(bool on) {
    Record(on ? "magnet:on" : "magnet:off");
    if (SoundManager* sound = SoundManager::Instance()) {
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

int CharacterAttachmentAudio::Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
}
