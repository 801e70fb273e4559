/*
 * Holds what the loops and jingles share: a subclass calls SetUpSource from its Awake, then
 * PlayLooping or PlayJingle from its Play. Both go through Prepared, so a changed clip name takes
 * effect at the next play. A jingle also reaches the music through the manager.
 */
#include "game/audio/SoundLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/audio/IngameLoop.h"
#include "game/audio/SoundManager.h"

void SoundLoop::Load(const nlohmann::json& data) { engine::JsonRead(data, "clip", clip); }

void SoundLoop::SetUpSource(bool looping, float spatialBlend) {
    engine::AudioSource* s = gameObject().GetComponent<engine::AudioSource>();
    if (!s) s = &gameObject().AddComponent<engine::AudioSource>();
    s->clipName = clip;
    s->loop = looping;
    s->playOnAwake = false;
    s->spatialBlend = spatialBlend;
    _source = s;
}

void SoundLoop::Stop() {
    if (engine::AudioSource* s = source(); s && s->isPlaying()) s->Stop();
}

engine::AudioSource* SoundLoop::Prepared() {
    engine::AudioSource* s = source();
    if (s && s->clipName != clip) {
        s->clipName = clip;
        // Dropping the old samples makes the source load the clip of the new name when it next
        // plays.
        s->clip = nullptr;
    }
    return s;
}

void SoundLoop::PlayLooping(float volume, float minPitch, float maxPitch) {
    engine::AudioSource* s = Prepared();
    if (!s) return;
    s->volume = volume;
    s->pitch = world().random.Range(minPitch, maxPitch);
    s->Play();
}

void SoundLoop::PlayJingle(float volume, float fadeUpTime, float pauseTime) {
    engine::AudioSource* s = Prepared();
    if (!s) return;
    s->volume = volume;
    s->Play();
    // Without a manager or its music the jingle still plays and nothing is ducked.
    if (SoundManager* manager = SoundManager::Instance())
        if (IngameLoop* music = manager->ingame.get()) music->StartMusicFader(fadeUpTime, pauseTime);
}
