#pragma once
// The running world: the scene's objects and everything a frame needs — clock, input, physics,
// random numbers, storage, resources, log, render settings, audio — plus the plain services the game
// creates on first use. A test builds a fresh World and gets fresh everything: there is no other
// process-wide state. The world being stepped is "current", so the design's static accessors
// (Time::time(), Game::Instance()) find it.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"
#include "engine/core/TypeId.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Resources.h"

namespace engine {

class GameObject;
class Transform;

struct NoWorldError : std::logic_error {
    using std::logic_error::logic_error;
};

struct WorldOptions {
    std::string assetsDir;  // empty: the build's assets folder (or $LANEWAY_ASSETS)
    std::string dataDir;    // empty: XDG data home + "/laneway"; tests pass a temp folder
    std::uint64_t seed = 1;
    bool echoLog = true;  // warnings and errors also to stderr
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped (or last created). With no world at all it logs the fault and throws
    // NoWorldError: code that may run outside a world asks CurrentOrNull() instead.
    static World& Current();
    static World* CurrentOrNull();
    void MakeCurrent() { _current = this; }

    // ---- objects
    GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // Builds an object tree from a template resource ("Prefabs/Coin" -> assets/Prefabs/Coin.json).
    // Returns nullptr (and logs) when the template is missing or malformed.
    GameObject* Instantiate(const std::string& resourcePath, Transform* parent = nullptr);
    GameObject* InstantiateJson(const nlohmann::json& description, Transform* parent = nullptr,
                                const std::string& origin = "");
    // Deferred: the object and its subtree go away at the end of the frame.
    void Destroy(GameObject& object);
    void DestroyImmediate(GameObject& object);
    // Deferred like Destroy, and at the same point of the frame, but the object is kept: it moves
    // under `keeper` (an inactive holder), which switches it off, so a pool can bring it back later
    // instead of building the same template again. Destroy before the end of the frame still wins.
    void PutAway(GameObject& object, GameObject& keeper);

    // Replaces the scene with "Scenes/<name>" at the end of the frame (objects marked
    // dontDestroyOnLoad stay). LoadSceneNow does it at once (start-up and tests).
    void LoadScene(const std::string& name);
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return _sceneName; }
    Event<const std::string&> OnSceneLoaded;

    // ---- children built later
    // A child entry marked "deferred": true in a scene's templates is left out while the scene loads
    // and waits here, so a scene can show its first frame before its bulk is built; the game builds
    // such children when it wants them. A template instantiated on its own builds them at once.
    // Builds up to `count` of the children waiting under `parent`, in their authored order, each
    // after the siblings already built; returns how many it built. With `wakeAhead`, each child is
    // woken whole as WakeAhead does.
    std::size_t BuildDeferred(const GameObject& parent, std::size_t count, bool wakeAhead = false);
    // Wakes every component under `object` that has not woken yet, on its object or not, in the
    // order a first activation would: Awake only, as OnEnable and Start still wait for the object
    // to come on. Content built ahead of play is woken so, and its first activation in a run then
    // does none of the searching and list-making its Awake does.
    void WakeAhead(GameObject& object);
    // How many children wait under `parent`.
    std::size_t DeferredCount(const GameObject& parent) const;

    const std::vector<GameObject*>& roots() const { return _roots; }
    std::size_t objectCount() const { return _objects.size(); }
    // Finds the one component of a type in the scene (active only unless asked).
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(const std::string& name) const;  // active root-first search by name
    // The one component of a type in the scene (inactive objects too), or nullptr: what every scene
    // component's Instance() returns. Found once and cached as a weak handle; a handle whose object
    // is destroyed (or waiting to be) is dropped and the scene searched again, and an empty search
    // is remembered until a component of that type joins, so a missing type costs no scan either. The
    // cache is the world's, so a new world starts with none of it.
    template <typename T>
    T* SceneInstance();

    // ---- services: plain objects created on first use, owned by the world
    template <typename T>
    T& Service() {
        auto& slot = _services[std::type_index(typeid(T))];
        if (!slot) {
            auto p = std::make_shared<T>();
            slot = p;
            _serviceOrder.push_back(p);
            return *p;
        }
        return *static_cast<T*>(slot.get());
    }
    template <typename T>
    T* ServiceIfExists() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    void ResetService() {
        _services.erase(std::type_index(typeid(T)));
    }

    // ---- the frame
    // Runs one frame of `realDelta` seconds. The order, written down once:
    //   1. clock: advance real time, then game time by the time scale (frame time clamped)
    //   2. input: already filled by the back end for this frame
    //   3. Start for components that have not started, then Update on every enabled component
    //   4. background sequences whose waits are over, one step each
    //   5. physics: trigger contacts -> OnTriggerEnter / OnTriggerExit
    //   6. LateUpdate on every enabled component (cameras follow here)
    //   7. deferred destruction, then a pending scene load
    //   8. input edges cleared (render happens after Frame, in the back end)
    void Frame(float realDelta);
    // Delivers application events to every component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool quitRequested = false;  // set by the game's quit; back ends end their loop

    Clock clock;
    Input input;
    Log log;
    Random random;
    Physics physics;
    SequenceRunner sequences;
    RenderSettings render;
    AudioSystem audio;
    Resources resources;
    DataFolder data;
    // The store the save file goes through: the data folder, unless a test put a stand-in in place.
    FileStore& files() { return _files ? *_files : data; }
    void SetFileStore(std::shared_ptr<FileStore> store) { _files = std::move(store); }
    KeyValueStore prefs;
    WorldOptions options;

    // Internal, used by GameObject/Component.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void NoteRoot(GameObject* object, bool isRoot);
    void QueueStart(Component* c) { _toStart.push_back(c); }
    bool building() const { return _building > 0; }
    // While a template or scene is being built: the resource it comes from (for loaders' messages).
    const std::string& loadingOrigin() const { return _loadingOrigin; }

private:
    void DestroyNow(GameObject& object);
    void FlushDestroyed();
    void RunStarts();
    void BuildFromJson(GameObject& object, const nlohmann::json& d, const std::string& origin, int depth);
    void AwakeTree(GameObject& object);
    void LoadFields(Component& c, const nlohmann::json& fields, const std::string& origin,
                    const GameObject& object);

    static World* _current;
    World* _previous = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // every live component, in creation order
    std::vector<Component*> _updaters;    // those that want Update
    std::vector<Component*> _lateUpdaters;
    bool _anyDead = false;
    std::vector<Component*> _toStart;
    std::vector<Component*> _startBatch;
    std::vector<GameObject*> _toDestroy;
    std::vector<GameObject*> _destroyBatch;  // the room FlushDestroyed works in (kept between frames)
    struct SceneInstanceSlot {
        Ref<Component> found;
        bool missed = false;  // the last search found none, and none of the type has joined since
    };
    std::unordered_map<TypeId, SceneInstanceSlot> _sceneInstances;
    std::vector<TypeId> _missedTypes;  // the slots with `missed` set, checked as components join
    std::string _pendingScene;
    std::string _sceneName;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
    std::vector<std::shared_ptr<void>> _serviceOrder;
    bool _inFrame = false;
    int _building = 0;
    std::string _loadingOrigin;
    bool _loadingScene = false;
    struct DeferredChild;
    std::vector<DeferredChild> _deferred;
    bool _iterating = false;
    std::vector<std::unique_ptr<Component>> _graveyard;
    std::shared_ptr<FileStore> _files;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : _components) {
        if (!c->IsTypeOf(T::StaticType())) continue;
        if (c->gameObject().pendingDestroy()) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : _components) {
        if (!c->IsTypeOf(T::StaticType())) continue;
        if (c->gameObject().pendingDestroy()) continue;
        if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(static_cast<T*>(c));
    }
    return out;
}

template <typename T>
T* World::SceneInstance() {
    SceneInstanceSlot& slot = _sceneInstances[T::StaticType()];
    if (Component* c = slot.found.get()) {
        if (!c->gameObject().pendingDestroy()) return static_cast<T*>(c);
    } else if (slot.missed) {
        return nullptr;
    }
    T* found = FindObjectOfType<T>(true);
    slot.found = found;
    if (!found) {
        slot.missed = true;
        _missedTypes.push_back(T::StaticType());
    }
    return found;
}

// The current world's SceneInstance<T>(); nullptr when no world is running. Scene components
// write their Instance() as this one line.
template <typename T>
T* SceneInstance() {
    World* world = World::CurrentOrNull();
    return world ? world->SceneInstance<T>() : nullptr;
}

}  // namespace engine
