/*
 * Owns the objects and components of a running world, builds them from JSON and steps them frame
 * by frame. Building raises _building, so that waking waits until the outermost tree or the whole
 * scene is complete. Components are listed by raw pointer; destruction marks them dead and parks
 * them in a graveyard, and FlushDestroyed frees them once no loop walks those lists. Destroy and
 * PutAway just queue an object, and Frame settles that queue before it loads a pending scene.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldLoadScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace engine {

World* World::_current = nullptr;

// One child entry held back while a scene loads. The entry is a copy, so it does not lean on the
// loaded document, and the weak parent reads as null once that object is destroyed.
struct World::DeferredChild {
    Ref<GameObject> parent;
    nlohmann::json entry;
    std::string origin;
    int depth;
};

World::World(WorldOptions opts) : options(std::move(opts)) {
    // Worlds can nest: the one that was current is remembered, and the destructor makes it current
    // again.
    _previous = _current;
    _current = this;
    log.echo = options.echoLog;
    random.Seed(options.seed);
    resources.SetRoot(options.assetsDir.empty() ? Resources::DefaultRoot() : options.assetsDir);
    data.SetRoot(options.dataDir.empty() ? DataFolder::DefaultRoot() : options.dataDir);
    audio::SoundLibrary::Install(*this);  // clips come from the sound recipes, for every source
    // A frame's worth of objects destroyed or put away, in room taken now (the two lists trade places).
    _toDestroy.reserve(256);
    _destroyBatch.reserve(256);
}

World::~World() {
    // OnDestroy code run below must find this world through Current(), even if another was current
    // until now.
    _current = this;
    sequences.Clear();
    // Destroy every object, children before their roots' bookkeeping goes.
    std::vector<GameObject*> roots = _roots;
    // DestroyNow edits _roots, hence the loop over a copy.
    for (GameObject* r : roots) DestroyNow(*r);
    FlushDestroyed();
    // Services outlive the objects, so OnDestroy can still use them. The map lets go first, which
    // leaves _serviceOrder to release them, last created first.
    _services.clear();
    while (!_serviceOrder.empty()) _serviceOrder.pop_back();
    _current = (_previous && _previous != this) ? _previous : nullptr;
}

World& World::Current() {
    if (!_current) {
        // A caller outside any world is a fault in the caller: there is no clock, scene or data
        // folder to hand it, and making one up would write to the player's real folder.
        const char* message =
            "World::Current() was called with no world running: create an engine::World first (tests: a "
            "WorldFixture), or use World::CurrentOrNull() where having no world is expected";
        Log::Error(message);
        throw NoWorldError(message);
    }
    return *_current;
}

World* World::CurrentOrNull() { return _current; }

GameObject& World::CreateObject(const std::string& name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& g = *_objects.back();
    if (parent) {
        ++_building;
        g.transform().SetParent(parent, false);
        --_building;
    } else {
        // SetParent(nullptr) would return at once on a new transform, which has no parent yet, so
        // the root is listed here.
        _roots.push_back(&g);
    }
    return g;
}

void World::NoteRoot(GameObject* object, bool isRoot) {
    std::erase(_roots, object);
    if (isRoot) _roots.push_back(object);
}

void World::RegisterComponent(Component* c) {
    _components.push_back(c);
    // A type searched for in vain is searched again once one of it joins.
    for (std::size_t i = 0; i < _missedTypes.size();) {
        // IsTypeOf also matches base types, so a derived component ends a miss recorded for its
        // base. The last entry then fills the gap, and i stays put to check it.
        if (c->IsTypeOf(_missedTypes[i])) {
            _sceneInstances[_missedTypes[i]].missed = false;
            _missedTypes[i] = _missedTypes.back();
            _missedTypes.pop_back();
        } else {
            ++i;
        }
    }
    if (c->_wantsUpdate) _updaters.push_back(c);
    if (c->_wantsLateUpdate) _lateUpdaters.push_back(c);
}

// Only flags the component: the raw pointers in the lists stay until FlushDestroyed sweeps them,
// and the loops skip it by _dead.
void World::UnregisterComponent(Component* c) {
    c->_dead = true;
    _anyDead = true;
}

GameObject* World::Instantiate(const std::string& resourcePath, Transform* parent) {
    const nlohmann::json* j = resources.LoadJson(resourcePath);
    if (!j) {
        Log::Error("Template not found: \"" + resourcePath + "\"");
        return nullptr;
    }
    return InstantiateJson(*j, parent, resourcePath);
}

namespace {
// How a loader's message names an entry: its name when it has a usable one, else its place.
std::string EntryName(const nlohmann::json& d, const std::string& fallback) {
    if (d.is_object()) {
        auto it = d.find("name");
        if (it != d.end() && it->is_string()) return it->get<std::string>();
    }
    return fallback;
}

void WarnKey(const std::string& origin, const std::string& entry, const std::string& key,
             const std::string& what) {
    Log::Warning("\"" + origin + "\", object \"" + entry + "\": bad \"" + key + "\" (" + what + "); skipped");
}
}  // namespace

GameObject* World::InstantiateJson(const nlohmann::json& d, Transform* parent, const std::string& origin) {
    if (!d.is_object()) {
        Log::Error("Template \"" + origin + "\" is not a JSON object");
        return nullptr;
    }
    GameObject& g = CreateObject(EntryName(d, "GameObject"), parent);
    // The count nests: a template instantiated while another is being built wakes nothing here and
    // leaves that to the outer build.
    ++_building;
    BuildFromJson(g, d, origin, 0);
    --_building;
    if (!building()) AwakeTree(g);
    return &g;
}

// Reads an object description key by key: a key of the wrong type is skipped with one warning that
// names the file, the object and the key, and the rest still loads.
void World::BuildFromJson(GameObject& g, const nlohmann::json& d, const std::string& origin, int depth) {
    // Depths 0 to 16 are built and 17 is refused, which ends a template that names itself. The
    // object already exists by then and keeps what was read so far.
    if (depth > 16) {
        Log::Error("Template nesting too deep in \"" + origin + "\"");
        return;
    }
    const std::string entry = EntryName(d, g.name);
    if (!d.is_object()) {
        Log::Warning("\"" + origin + "\", object \"" + entry + "\": not a JSON object; skipped");
        return;
    }
    const std::string outerOrigin = std::exchange(_loadingOrigin, origin);
    // Runs read only if the key is there, and turns a JSON exception into one warning, so the keys
    // after it are still read. Other exceptions pass through.
    auto key = [&](const char* name, auto&& read) {
        auto it = d.find(name);
        if (it == d.end()) return;
        try {
            read(*it);
        } catch (const nlohmann::json::exception& e) {
            WarnKey(origin, entry, name, e.what());
        }
    };
    // The base is read first, into the same object, so this entry's own keys override it: a base
    // with layer 3 under an entry with layer 5 ends at 5. Components and children are added to the
    // base's instead.
    key("template", [&](const nlohmann::json& v) {
        const std::string base = v.get<std::string>();
        if (const nlohmann::json* bj = resources.LoadJson(base))
            BuildFromJson(g, *bj, base, depth + 1);
        else
            Log::Error("Template not found: \"" + base + "\" (used in \"" + origin + "\")");
        _loadingOrigin = origin;
    });
    key("name", [&](const nlohmann::json& v) { g.name = v.get<std::string>(); });
    key("tag", [&](const nlohmann::json& v) { g.tag = v.get<std::string>(); });
    // An integer is the layer itself; anything else is read as a layer name. The range throw lands
    // in key's catch, so 32 gives a warning and leaves the layer as it was.
    key("layer", [&](const nlohmann::json& l) {
        if (l.is_number_integer()) {
            const int n = l.get<int>();
            if (n < 0 || n > 31) throw nlohmann::json::other_error::create(501, "layer out of 0..31", &l);
            g.layer = n;
            return;
        }
        const int n = physics.NameToLayer(l.get<std::string>());
        if (n < 0)
            Log::Warning("Unknown layer \"" + l.get<std::string>() + "\" in \"" + origin + "\"");
        else
            g.layer = n;
    });
    Transform& t = g.transform();
    key("position", [&](const nlohmann::json& v) { t.SetLocalPosition(v.get<Vector3>()); });
    key("rotation", [&](const nlohmann::json& v) { t.SetLocalEulerAngles(v.get<Vector3>()); });
    // A single number means uniform scale: 2 becomes (2, 2, 2).
    key("scale", [&](const nlohmann::json& s) {
        t.SetLocalScale(s.is_number() ? Vector3(s.get<float>()) : s.get<Vector3>());
    });
    key("active", [&](const nlohmann::json& v) { g._activeSelf = v.get<bool>(); });
    key("deferred", [&](const nlohmann::json& v) { (void)v.get<bool>(); });  // read by the parent
    key("components", [&](const nlohmann::json& list) {
        if (!list.is_array()) throw nlohmann::json::type_error::create(302, "not a list", &list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& cd = list[i];
            const auto typeIt = cd.is_object() ? cd.find("type") : cd.end();
            if (!cd.is_object() || typeIt == cd.end() || !typeIt->is_string()) {
                WarnKey(origin, entry, "components", "entry " + std::to_string(i) + " has no type name");
                continue;
            }
            const std::string type = typeIt->get<std::string>();
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                Log::Warning("Unknown component type \"" + type + "\" in \"" + origin + "\"");
                continue;
            }
            // Fields are loaded before Attach, so the object receives a component that is already
            // filled in.
            LoadFields(*c, cd, origin, g);
            g.Attach(std::move(c));
        }
    });
    key("children", [&](const nlohmann::json& list) {
        if (!list.is_array()) throw nlohmann::json::type_error::create(302, "not a list", &list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& cd = list[i];
            if (!cd.is_object()) {
                WarnKey(origin, entry, "children", "entry " + std::to_string(i) + " is not an object");
                continue;
            }
            // Only a scene load holds children back. The depth is stored too, so the nesting limit
            // goes on counting from the scene's entry when the child is built later.
            if (_loadingScene) {
                const auto deferred = cd.find("deferred");
                if (deferred != cd.end() && deferred->is_boolean() && deferred->get<bool>()) {
                    _deferred.push_back({&g, cd, origin, depth + 1});
                    continue;
                }
            }
            GameObject& child = CreateObject(EntryName(cd, "GameObject"), &g.transform());
            BuildFromJson(child, cd, origin, depth + 1);
        }
    });
    _loadingOrigin = outerOrigin;
}

namespace {
// "Character/Model/Jetpack": the object's names from its root down.
std::string ObjectPath(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}
}  // namespace

void World::LoadFields(Component& c, const nlohmann::json& cd, const std::string& origin,
                       const GameObject& g) {
    FieldLoadScope scope(cd, origin, ObjectPath(g), c.TypeName());
    try {
        c.Load(cd);
        // These two keys are read outside Load, so they must not be reported as unread.
        scope.WarnUnread({"type", "enabled"});
    } catch (const std::exception& e) {
        // A component's own parsing gave up part-way: what it read before stands.
        Log::Warning(scope.Where("?") + "the rest of the fields were skipped (" + e.what() + ")");
    }
    // Stands after the try, so "enabled" is honoured even when Load threw.
    if (const auto it = cd.find("enabled"); it != cd.end()) {
        if (it->is_boolean())
            c._enabled = it->get<bool>();
        else
            Log::Warning(scope.Where("enabled") + "wrong type, skipped (must be true or false)");
    }
}

void World::AwakeTree(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    g.VisitSubtree(false, [](GameObject& o) {
        o.ActivateComponents();
        return true;
    });
}

void World::WakeAhead(GameObject& object) {
    object.VisitSubtree(true, [](GameObject& o) {
        o.WakeComponents();
        return true;
    });
}

void World::Destroy(GameObject& object) {
    // An object that was put away has a keeper and passes this test: clearing the keeper turns the
    // move into a destruction. It is then queued twice, and FlushDestroyed skips the second entry.
    if (object._pendingDestroy && !object._keeper) return;
    object.VisitSubtree(true, [](GameObject& o) {
        o._pendingDestroy = true;
        o._keeper.Reset();
        return true;
    });
    _toDestroy.push_back(&object);
}

void World::PutAway(GameObject& object, GameObject& keeper) {
    // An object already waiting for destruction is not rescued by a later PutAway.
    if (object._pendingDestroy) return;
    // Only the object itself is marked: its children go with it, and may still be destroyed alone.
    object._pendingDestroy = true;
    object._keeper = &keeper;
    _toDestroy.push_back(&object);
}

// The flush also settles everything queued earlier by Destroy and PutAway, not just this object.
void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
    FlushDestroyed();
}

// Ends the object at once but frees neither it nor its components. The child loop finishes because
// each call detaches its object, which shortens the child list.
void World::DestroyNow(GameObject& object) {
    // Children first, so a parent's OnDestroy sees its children already gone.
    while (object.transform().childCount() > 0)
        DestroyNow(object.transform().GetChild(object.transform().childCount() - 1)->gameObject());
    object._pendingDestroy = true;
    // Deactivation comes before OnDestroy and while the object still has its parent, since its
    // activity depends on the hierarchy.
    if (object.activeInHierarchy()) object.DeactivateComponents();
    for (auto& c : object._components) {
        sequences.StopAll(*c);
        c->OnDestroy();
        UnregisterComponent(c.get());
    }
    object.transform().DetachFromParent();
    std::erase(_roots, &object);
    // Ownership moves to the graveyard, because the world's lists and a loop now running may still
    // hold raw pointers to these components.
    for (auto& c : object._components) {
        c->MarkDead();
        _graveyard.push_back(std::move(c));
    }
    object._components.clear();
    object.MarkDead();
}

void World::FlushDestroyed() {
    // OnDestroy may queue more objects, so this repeats until the queue stays empty. The swap
    // sends new entries to a separate list, which leaves the loop over batch undisturbed.
    while (!_toDestroy.empty()) {
        // The batch takes the room of an earlier one, and gives it back: no allocation once grown.
        std::vector<GameObject*> batch = std::move(_destroyBatch);
        batch.clear();
        batch.swap(_toDestroy);
        for (GameObject* g : batch) {
            // It was queued twice or went with its parent; the object's memory lasts until the
            // sweep below.
            if (g->IsDestroyed()) continue;
            GameObject* keeper = g->_keeper.get();
            g->_keeper.Reset();
            // A keeper that is gone or going cannot hold the object, so the object is destroyed
            // too.
            if (!keeper || keeper->_pendingDestroy) {
                DestroyNow(*g);
                continue;
            }
            g->_pendingDestroy = false;
            g->transform().SetParent(&keeper->transform(), true);
        }
        batch.clear();
        if (batch.capacity() > _destroyBatch.capacity()) _destroyBatch = std::move(batch);
    }
    if (_iterating || !_anyDead) return;  // compaction waits until no loop walks the lists
    auto dead = [](Component* c) { return c->_dead; };
    // The predicate reads _dead through the pointers, so the lists must be swept before the
    // graveyard frees the components.
    std::erase_if(_components, dead);
    std::erase_if(_updaters, dead);
    std::erase_if(_lateUpdaters, dead);
    std::erase_if(_toStart, dead);
    _graveyard.clear();
    _anyDead = false;
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return g->IsDestroyed(); });
}

void World::RunStarts() {
    if (_toStart.empty()) return;
    _startBatch.swap(_toStart);  // both keep their capacity: no allocation once warmed up
    // Components queued by a Start land in this emptied list and wait for the next frame.
    _toStart.clear();
    const bool wasIterating = _iterating;
    _iterating = true;  // a Start that destroys something must not free what this loop still reads
    for (Component* c : _startBatch) {
        // A component that is not enabled at this moment drops out with the batch and needs
        // queueing again to get its Start.
        if (c->_dead || c->_started || !c->_enabledCalled) continue;
        // Set before the call, so a second queue entry for the same component is skipped.
        c->_started = true;
        c->Start();
    }
    _startBatch.clear();
    _iterating = wasIterating;
}

void World::Frame(float realDelta) {
    MakeCurrent();
    _inFrame = true;
    clock.Advance(realDelta);
    RunStarts();
    _iterating = true;
    bool dropUpdaters = false, dropLateUpdaters = false;
    // The count is fixed up front, so components that join during the loop are not visited in it.
    // Indexing survives the reallocation their joining may cause.
    for (std::size_t i = 0, n = _updaters.size(); i < n; ++i) {
        Component* c = _updaters[i];
        if (c->_dead || !c->_enabledCalled || !c->_started || c->gameObject()._pendingDestroy) continue;
        c->Update();
        // Erasing here would shift the entries still to come, so the drop is only noted and
        // carried out after both loops.
        dropUpdaters |= !c->_wantsUpdate;
    }
    _iterating = false;
    sequences.StepAll();
    physics.Step();
    _iterating = true;
    for (std::size_t i = 0, n = _lateUpdaters.size(); i < n; ++i) {
        Component* c = _lateUpdaters[i];
        if (c->_dead || !c->_enabledCalled || !c->_started || c->gameObject()._pendingDestroy) continue;
        c->LateUpdate();
        dropLateUpdaters |= !c->_wantsLateUpdate;
    }
    _iterating = false;
    if (dropUpdaters) std::erase_if(_updaters, [](Component* c) { return !c->_wantsUpdate; });
    if (dropLateUpdaters) std::erase_if(_lateUpdaters, [](Component* c) { return !c->_wantsLateUpdate; });
    FlushDestroyed();
    if (!_pendingScene.empty()) {
        // The name is taken out before loading, so a LoadScene call made during the load is kept
        // for the next frame.
        std::string name = std::move(_pendingScene);
        _pendingScene.clear();
        LoadSceneNow(name);
    }
    input.EndFrame();
    _inFrame = false;
}

// Only one name is held: with two calls in a frame, the later one wins.
void World::LoadScene(const std::string& name) { _pendingScene = name; }

bool World::LoadSceneNow(const std::string& name) {
    const nlohmann::json* scene = resources.LoadJson("Scenes/" + name);
    // This check and the next come before anything is destroyed, so a failed load leaves the
    // current scene as it was.
    if (!scene || !scene->is_object() || !scene->contains("objects")) {
        Log::Error("Scene not found or has no objects: \"" + name + "\"");
        return false;
    }
    if (!(*scene)["objects"].is_array()) {
        Log::Error("Scene \"Scenes/" + name + "\": \"objects\" is not a list of objects");
        return false;
    }
    std::vector<GameObject*> old;
    for (GameObject* r : _roots)
        if (!r->dontDestroyOnLoad) old.push_back(r);
    for (GameObject* r : old) DestroyNow(*r);
    FlushDestroyed();
    // Children waiting under destroyed parents are dropped; those under objects kept across scenes
    // go on waiting.
    std::erase_if(_deferred, [](const DeferredChild& d) { return !d.parent; });
    _sceneName = name;
    std::vector<GameObject*> built;
    // Stays raised until every object exists, so an Awake in the first can already find the last.
    ++_building;
    _loadingScene = true;
    const nlohmann::json& objects = (*scene)["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i].is_object()) {
            Log::Warning("\"Scenes/" + name + "\": object " + std::to_string(i) +
                         " is not a JSON object; skipped");
            continue;
        }
        GameObject& g = CreateObject(EntryName(objects[i], "GameObject"));
        BuildFromJson(g, objects[i], "Scenes/" + name, 0);
        built.push_back(&g);
    }
    _loadingScene = false;
    --_building;
    for (GameObject* g : built)
        if (!g->IsDestroyed()) AwakeTree(*g);
    // Listeners run after the Awakes but before any Start of the new components, which waits for
    // the next Frame.
    OnSceneLoaded.Invoke(name);
    return true;
}

std::size_t World::BuildDeferred(const GameObject& parent, std::size_t count, bool wakeAhead) {
    std::size_t built = 0;
    for (std::size_t i = 0; i < _deferred.size() && built < count;) {
        // Entries of other parents are stepped over; after an erase i stays, as the next entry has
        // moved into its place. With three waiting here and a count of 2, two are built and one
        // remains.
        if (_deferred[i].parent.get() != &parent) {
            ++i;
            continue;
        }
        // Taken out of the list before building, so Awake code that asks for deferred children
        // does not meet this one again.
        DeferredChild d = std::move(_deferred[i]);
        _deferred.erase(_deferred.begin() + std::ptrdiff_t(i));
        GameObject& child = CreateObject(EntryName(d.entry, "GameObject"), &d.parent->transform());
        ++_building;
        BuildFromJson(child, d.entry, d.origin, d.depth);
        --_building;
        if (!building()) {
            AwakeTree(child);
            // AwakeTree leaves inactive objects asleep; this reaches them as well.
            if (wakeAhead) WakeAhead(child);
        }
        ++built;
    }
    return built;
}

std::size_t World::DeferredCount(const GameObject& parent) const {
    return std::size_t(std::count_if(_deferred.begin(), _deferred.end(),
                                     [&](const DeferredChild& d) { return d.parent.get() == &parent; }));
}

GameObject* World::Find(const std::string& name) const {
    for (GameObject* r : _roots) {
        GameObject* found = nullptr;
        r->VisitSubtree(false, [&](GameObject& g) {
            if (g.name == name) found = &g;
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

void World::SendApplicationPause(bool paused) {
    MakeCurrent();
    // The size is read afresh each turn, so components that join during these calls are told too.
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_dead) _components[i]->OnApplicationPause(paused);
}

void World::SendApplicationFocus(bool focused) {
    MakeCurrent();
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_dead) _components[i]->OnApplicationFocus(focused);
}

void World::SendApplicationQuit() {
    MakeCurrent();
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_dead) _components[i]->OnApplicationQuit();
    // Raised last, after the components have had their OnApplicationQuit.
    quitRequested = true;
}

}  // namespace engine
