/*
 * Keeps the playback state of an object's named clips and moves it forward each frame. Play and
 * CrossFade set flags, weights and fade targets, while CrossFadeQueued may leave an entry in the
 * queue. Update then applies the fades, advances the clip times, raises clip events and starts a
 * waiting clip. Clips compete only within their layer, so starting one leaves the other layers
 * alone. Start can play the default clip only if it was added beforehand, by Load or AddClip.
 */
#include "engine/anim/Animation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

Animation::State& Animation::AddClip(const std::string& name, float length, Wrap wrap, int layer) {
    if (State* s = GetState(name)) {
        s->length = length;
        s->wrapMode = wrap;
        s->layer = layer;
        return *s;
    }
    State s;
    s.name = name;
    // A new clip gets a length above zero, because normalised time and looping divide by it.
    s.length = length > 0 ? length : 0.0001f;
    s.wrapMode = wrap;
    s.layer = layer;
    // Growing the vector can move its elements, so State pointers and references obtained earlier
    // must not be kept across an added clip.
    _states.push_back(std::move(s));
    return _states.back();
}

Animation::State* Animation::GetState(const std::string& name) {
    for (auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::HasClip(const std::string& name) const {
    for (auto& s : _states)
        if (s.name == name) return true;
    return false;
}

bool Animation::Play(const std::string& name) {
    State* s = GetState(name);
    if (!s) {
        Log::Warning("Animation clip not found: \"" + name + "\" on \"" + gameObject().name + "\"");
        return false;
    }
    // The rest of the layer is cut off at once, and its queued clips are dropped so that none
    // starts later over this one.
    for (auto& o : _states)
        if (o.layer == s->layer && &o != s) {
            o.enabled = false;
            o.weight = o.targetWeight = 0;
        }
    std::erase_if(_queue, [&](const Queued& q) { return q.layer == s->layer; });
    // A clip that is already running keeps its time; only a disabled one starts from the
    // beginning.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->weight = s->targetWeight = 1;
    // Zero fade speed makes Update skip the fade step, so the full weight stays as set.
    s->fadeSpeed = 0;
    return true;
}

bool Animation::CrossFade(const std::string& name, float fade) {
    State* s = GetState(name);
    if (!s) {
        Log::Warning("Animation clip not found: \"" + name + "\" on \"" + gameObject().name + "\"");
        return false;
    }
    if (fade <= 0) return Play(name);
    std::erase_if(_queue, [&](const Queued& q) { return q.layer == s->layer; });
    // Weight change per second: a fade of 0.5 s gives 2, so going from 0 to 1 takes half a second.
    const float speed = 1.f / fade;
    // The outgoing clips stay enabled and keep advancing while they fade; Update disables them
    // once their weight reaches zero.
    for (auto& o : _states)
        if (o.layer == s->layer && &o != s && o.enabled) {
            o.targetWeight = 0;
            o.fadeSpeed = speed;
        }
    if (!s->enabled || s->wrapMode == Wrap::Once) {
        if (!s->enabled || s->time >= s->length) s->time = 0;
        s->enabled = true;
    }
    // The weight itself is left as it is, so a clip caught halfway through fading out rises again
    // from there without a jump.
    s->targetWeight = 1;
    s->fadeSpeed = speed;
    return true;
}

bool Animation::CrossFadeQueued(const std::string& name, float fade) {
    State* s = GetState(name);
    if (!s) {
        Log::Warning("Animation clip not found: \"" + name + "\" on \"" + gameObject().name + "\"");
        return false;
    }
    // Looping clips don't count as busy since they never end by themselves, and neither do clips
    // already fading out.
    bool busy = false;
    for (auto& o : _states)
        if (o.layer == s->layer && o.enabled && o.targetWeight > 0 && o.wrapMode != Wrap::Loop) busy = true;
    if (!busy) return CrossFade(name, fade);
    // The state is stored as an index, which stays valid when _states reallocates.
    _queue.push_back({std::size_t(s - _states.data()), fade, s->layer});
    return true;
}

void Animation::Rewind(const std::string& name) {
    if (State* s = GetState(name)) s->time = 0;
}

void Animation::Stop() {
    for (auto& s : _states) {
        s.enabled = false;
        s.weight = s.targetWeight = 0;
        s.time = 0;
    }
    _queue.clear();
}

void Animation::Stop(const std::string& name) {
    if (State* s = GetState(name)) {
        s->enabled = false;
        s->weight = s->targetWeight = 0;
        s->time = 0;
    }
}

// A clip that is fading out has a target weight of zero and counts as not playing, though it still
// advances.
bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : _states)
        if (s.name == name) return s.enabled && s.targetWeight > 0;
    return false;
}

bool Animation::isPlaying() const {
    for (auto& s : _states)
        if (s.enabled && s.targetWeight > 0) return true;
    return false;
}

// On equal weights the clip added first wins; the result is null when nothing on layer 0 is
// enabled.
const Animation::State* Animation::Dominant() const {
    const State* best = nullptr;
    for (auto& s : _states)
        if (s.enabled && s.layer == 0 && (!best || s.weight > best->weight)) best = &s;
    return best;
}

void Animation::Advance(State& s, float dt) {
    const float before = s.time;
    s.time += dt * s.speed;
    // The start of the interval is exclusive and its end inclusive, so an event landing exactly on
    // a frame's time isn't raised again by the next frame.
    for (auto& e : s.events) {
        if (e.time > before && e.time <= s.time) OnClipEvent.Invoke(e.function, s.name);
    }
    if (s.time >= s.length) {
        switch (s.wrapMode) {
            case Wrap::Loop:
            case Wrap::PingPong:
                // With length 2, time 1.9 and a step of 0.3, time reaches 2.2 and wraps to 0.2.
                // Events after 1.9 were raised above; the loop below adds those from the new pass,
                // up to 0.2.
                s.time = s.length > 0 ? std::fmod(s.time, s.length) : 0;
                for (auto& e : s.events)
                    if (e.time <= s.time) OnClipEvent.Invoke(e.function, s.name);
                break;
            case Wrap::ClampForever: s.time = s.length; break;
            case Wrap::Once:
                s.time = s.length;
                s.enabled = false;
                s.weight = s.targetWeight = 0;
                break;
        }
    }
}

void Animation::Start() {
    // Checking HasClip first avoids the warning Play would log for an absent clip.
    if (playAutomatically && !defaultClip.empty() && HasClip(defaultClip)) Play(defaultClip);
}

void Animation::Update() {
    const float dt = world().clock.deltaTime;
    for (std::size_t i = 0; i < _states.size(); ++i) {
        State& s = _states[i];
        if (!s.enabled) continue;
        if (s.fadeSpeed > 0) {
            s.weight = MoveTowards(s.weight, s.targetWeight, s.fadeSpeed * dt);
            // A finished fade-out disables the clip and skips its advance, so it raises no events
            // this frame.
            if (s.weight <= 0 && s.targetWeight <= 0) {
                s.enabled = false;
                continue;
            }
        }
        Advance(s, dt);
    }
    // Queued clips start when nothing else of their layer is playing forward.
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        // Copied, because the erase below would invalidate a reference into the queue.
        const Queued q = _queue[i];
        bool busy = false;
        for (auto& o : _states)
            if (o.layer == q.layer && o.enabled && o.targetWeight > 0 && o.wrapMode != Wrap::Loop)
                busy = true;
        if (busy) continue;
        _queue.erase(_queue.begin() + i);
        CrossFade(_states[q.state].name, q.fade);
        // At most one queued clip starts per frame; leaving here also matters because CrossFade
        // can erase queue entries itself.
        break;
    }
}

void Animation::Load(const nlohmann::json& d) {
    _queue.reserve(4);  // a few clips queued at once take no heap in play
    JsonRead(d, "defaultClip", defaultClip);
    JsonRead(d, "playAutomatically", playAutomatically);
    const nlohmann::json* clips = JsonField(d, "clips");
    if (!clips || !clips->is_array()) return;
    for (const auto& c : *clips) {
        const std::string name = c.value("name", std::string());
        if (name.empty()) {
            Log::Warning("An animation clip without a name was skipped");
            continue;
        }
        Wrap wrap = Wrap::Once;
        // The "wrap" text takes precedence over the older-style "loop" flag, which only supplies
        // the default; an unrecognised text leaves the clip at Once.
        const std::string w = c.value("wrap", std::string(c.value("loop", false) ? "loop" : "once"));
        if (w == "loop")
            wrap = Wrap::Loop;
        else if (w == "clamp")
            wrap = Wrap::ClampForever;
        else if (w == "pingpong")
            wrap = Wrap::PingPong;
        State& s = AddClip(name, c.value("length", 1.f), wrap, c.value("layer", 0));
        s.speed = c.value("speed", 1.f);
        s.mixingBone = c.value("mixingBone", std::string());
        if (c.contains("events"))
            for (const auto& e : c["events"])
                s.events.push_back({e.value("time", 0.f), e.value("function", std::string())});
    }
}

ENGINE_REGISTER_COMPONENT(Animation);

}  // namespace engine
