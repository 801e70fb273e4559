#include "game/pickups/CharacterAttachmentAudio.h"

#include <algorithm>

#include "engine/core/World.h"

CharacterAttachmentAudio& CharacterAttachmentAudio::Instance() {
    return engine::World::Current().Service<CharacterAttachmentAudio>();
}

void CharacterAttachmentAudio::Play(const std::string& clip) {
    if (clip.empty()) return;
    Instance().calls.push_back(clip);
}

void CharacterAttachmentAudio::MagnetLoop(bool on) { Instance().calls.push_back(on ? "magnet:on" : "magnet:off"); }

int CharacterAttachmentAudio::Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
}
