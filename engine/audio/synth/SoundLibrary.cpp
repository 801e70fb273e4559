#include "engine/audio/synth/SoundLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/audio/synth/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"

namespace engine::audio {

namespace {

// The clip of a recipe text, or nullptr when it cannot be read or makes no sound (the caller logs).
std::shared_ptr<const AudioClip> Render(const std::string& name, const nlohmann::json& recipe,
                                        int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = sampleRate;
    clip->samples = Synth(sampleRate).Render(recipe);
    if (clip->samples.empty()) return nullptr;
    return clip;
}

}  // namespace

// Clips rendered ahead on a worker thread, largest recipe first. A clip asked for before the worker
// reached it is rendered by the asker at once; one the worker is busy with is waited for. The worker
// reads only the recipe files, never the world, and is joined when the world's audio goes.
class SoundLibrary::RenderAhead {
public:
    RenderAhead(const Resources& resources, int sampleRate) : _sampleRate(sampleRate) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<std::pair<std::uintmax_t, std::string>> recipes;
        for (const auto& entry : fs::directory_iterator(resources.FullPath("Sounds"), ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string name = entry.path().stem().string();
            recipes.emplace_back(entry.file_size(ec), name);
            _slots[name].path = entry.path().string();
        }
        std::sort(recipes.begin(), recipes.end(), std::greater<>());
        for (auto& [size, name] : recipes) _order.push_back(std::move(name));
        if (!_order.empty()) _worker = std::thread([this] { Work(); });
    }

    ~RenderAhead() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        if (_worker.joinable()) _worker.join();
    }

    // The recipes found, largest first.
    const std::vector<std::string>& names() const { return _order; }

    // The clip of `name` when it is one of the recipes found; nothing when it is not, or when the
    // worker could not make it (the caller then loads it as usual, which logs why).
    std::optional<std::shared_ptr<const AudioClip>> Take(const Resources& resources,
                                                         const std::string& name) {
        std::unique_lock lock(_mutex);
        const auto it = _slots.find(name);
        if (it == _slots.end()) return std::nullopt;
        Slot& slot = it->second;
        if (slot.state == State::Waiting) {
            slot.state = State::Rendering;
            lock.unlock();
            std::shared_ptr<const AudioClip> made = Load(resources, name, _sampleRate);
            lock.lock();
            slot.clip = made;
            slot.state = State::Done;
            _done.notify_all();
            return made;
        }
        _done.wait(lock, [&] { return slot.state != State::Rendering; });
        if (slot.state == State::Failed) return std::nullopt;
        return slot.clip;
    }

private:
    enum class State { Waiting, Rendering, Done, Failed };
    struct Slot {
        std::string path;
        State state = State::Waiting;
        std::shared_ptr<const AudioClip> clip;
    };

    void Work() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        // Below the main thread: on a machine with few cores the first frames come before the
        // clips nobody has asked for yet (a clip asked for is made by the asker, or waited for).
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 5);
#endif
        for (const std::string& name : _order) {
            std::string path;
            {
                std::lock_guard lock(_mutex);
                if (_stop) return;
                Slot& slot = _slots[name];
                if (slot.state != State::Waiting) continue;
                slot.state = State::Rendering;
                path = slot.path;
            }
            std::shared_ptr<const AudioClip> made;
            try {
                std::ifstream in(path, std::ios::binary);
                const nlohmann::json recipe = nlohmann::json::parse(in, nullptr, false);
                if (!recipe.is_discarded()) made = Render(name, recipe, _sampleRate);
            } catch (const std::exception&) {
                made = nullptr;  // asked for on the main thread, where the failure is logged
            }
            std::lock_guard lock(_mutex);
            Slot& slot = _slots[name];
            slot.state = made ? State::Done : State::Failed;
            slot.clip = std::move(made);
            _done.notify_all();
        }
    }

    const int _sampleRate;
    std::map<std::string, Slot> _slots;
    std::vector<std::string> _order;
    std::mutex _mutex;
    std::condition_variable _done;
    bool _stop = false;
    std::thread _worker;
};

std::shared_ptr<const AudioClip> SoundLibrary::Load(const Resources& resources, const std::string& name,
                                                    int sampleRate) {
    if (name.empty()) return nullptr;
    const nlohmann::json* recipe = resources.LoadJson("Sounds/" + name);
    if (!recipe) {
        Log::Warning("Sound recipe not found: " + name);
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip = Render(name, *recipe, sampleRate);
    if (!clip) Log::Warning("Sound recipe makes no sound: " + name);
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

void SoundLibrary::StartRenderingAhead(World& world) {
#ifndef __EMSCRIPTEN__
    auto ahead = std::make_shared<RenderAhead>(world.resources, 44100);
    for (const std::string& name : ahead->names()) world.audio.Expect(name);
    World* w = &world;
    world.audio.loader = [w, ahead](const std::string& name) {
        if (auto clip = ahead->Take(w->resources, name)) return *clip;
        return Load(w->resources, name, 44100);
    };
#else
    (void)world;  // the browser build has no worker threads: clips are made on first use
#endif
}

}  // namespace engine::audio
