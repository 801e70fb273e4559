#pragma once

#include <memory>
#include <string>

namespace engine {
struct AudioClip;
class Resources;
class World;
}  // namespace engine

namespace engine::audio {

// The game's clips come from recipes: the clip "coin" is synthesised from
// assets/Sounds/coin.json the first time something asks for it. Installed as
// the world's clip loader, so the headless back end knows every clip's real
// length (a voice waits for it) and the window back end has samples to play.
class SoundLibrary {
public:
    // The clip of recipe "Sounds/<name>"; nullptr (logged) when it is missing or renders to nothing.
    static std::shared_ptr<const AudioClip> Load(const Resources& resources, const std::string& name,
                                                 int sampleRate = 44100);
    // Makes the world's audio load clips from recipes, unless a loader is already set.
    static void Install(World& world);
    // Renders every recipe's clip on a worker thread from now on, largest first, so the first frames
    // do not wait for the music: the program calls it before start-up. Replaces the loader.
    static void StartRenderingAhead(World& world);

private:
    class RenderAhead;
};

}  // namespace engine::audio
