/*
 * Plays one clip at a time on its own audio source and keeps track of when it is free again. The
 * manager calls Load and then Play; Play marks the voice busy and starts the PlaySound sequence,
 * which waits out the clip and then frees the voice or removes it from the pool.
 */
#include "game/audio/SoundInfo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"

ENGINE_REGISTER_COMPONENT(SoundInfo);

void SoundInfo::Awake() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = &gameObject().AddComponent<engine::AudioSource>();
}

void SoundInfo::Load(const std::string& name, std::shared_ptr<const engine::AudioClip> clip) {
    // The same name with samples present means nothing to do, so a repeated sound keeps its clip.
    if (_name == name && audioSource && audioSource->clip) return;
    _name = name;
    gameObject().name = name;
    if (!audioSource) return;
    audioSource->clipName = name;
    audioSource->clip = std::move(clip);
}

void SoundInfo::Play(const engine::Vector3& position, int rolloffMode, float minVolume, float maxVolume,
                     float minPitch, float maxPitch) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    available = false;
    transform().SetPosition(position);
    rolloff = rolloffMode;
    engine::Random& random = world().random;
    source->loop = false;
    source->volume = random.Range(minVolume, maxVolume);
    source->pitch = random.Range(minPitch, maxPitch);
    source->Play();
    // The timer of the sound just cut must end here, or it would stop the new sound early and mark
    // the voice free.
    StopSequence(_playing);
    _playing = StartSequence(PlaySound());
}

engine::Sequence SoundInfo::PlaySound() {
    // The clip plays in real time (the music and effects go on while the game is frozen), faster or
    // slower by its pitch.
    engine::AudioSource* source = audioSource.get();
    const float length = source && source->clip ? source->clip->length() : 0.f;
    const float pitch = source ? std::max(source->pitch, 0.01f) : 1.f;
    // A 2 second clip at pitch 0.8 lasts 2.5 seconds, so the wait is 2.6. The floor of 0.01 on the
    // pitch keeps the division finite.
    co_await engine::WaitRealSeconds(length / pitch + 0.1f);
    if (engine::AudioSource* s = audioSource.get()) s->Stop();
    _playing = 0;
    if (destroyAfterPlay) {
        // Leaving the pool before the object goes keeps ChooseVoice from picking a dying voice.
        if (SoundManager* manager = _manager.get()) manager->removeSound(*this);
        world().Destroy(gameObject());
    }
    available = true;
}
