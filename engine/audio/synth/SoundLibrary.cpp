#include "engine/audio/synth/SoundLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/synth/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"

namespace engine::audio {

std::shared_ptr<const AudioClip> SoundLibrary::Load(const Resources& resources, const std::string& name,
                                                    int sampleRate) {
    if (name.empty()) return nullptr;
    const nlohmann::json* recipe = resources.LoadJson("Sounds/" + name);
    if (!recipe) {
        Log::Warning("Sound recipe not found: " + name);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->samples = Synth(sampleRate).Render(*recipe);
    if (clip->samples.empty()) {
        Log::Warning("Sound recipe makes no sound: " + name);
        return nullptr;
    }
    return clip;
}

void SoundLibrary::Install(World& world) {
    if (world.audio.loader) return;
    World* w = &world;
    world.audio.loader = [w](const std::string& name) { return Load(w->resources, name, 44100); };
    // Sources that woke before the loader existed asked for their clip in vain: give it to them now.
    for (AudioSource* s : world.audio.sources()) {
        if (s->clip || s->clipName.empty()) continue;
        if (auto clip = Load(world.resources, s->clipName, 44100)) {
            world.audio.AddClip(clip);
            s->clip = std::move(clip);
        }
    }
}

}  // namespace engine::audio
