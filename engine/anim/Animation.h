#pragma once
// Named, timed animation clips on an object: play, cross-fade, queue, speed, layer, weight, wrap,
// normalised time, mixing restricted to one bone, and events at clip times. This component only keeps
// time and weights; the window back end poses the articulated model from the playing states.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)
public:
    Animation() {
        _wantsUpdate = true;
        _wantsLateUpdate = false;
    }
    enum class Wrap { Once, Loop, ClampForever, PingPong };

    struct ClipEvent {
        float time;
        std::string function;
    };
    struct State {
        std::string name;
        float length = 1.f;
        float speed = 1.f;
        float time = 0.f;
        float weight = 0.f;
        int layer = 0;
        Wrap wrapMode = Wrap::Once;
        bool enabled = false;
        std::string mixingBone;  // non-empty: the clip only drives this bone and its children
        std::vector<ClipEvent> events;
        float normalizedTime() const { return length > 0 ? time / length : 1.f; }
        void SetNormalizedTime(float t) { time = t * length; }
        // fading
        float targetWeight = 0.f;
        float fadeSpeed = 0.f;
    };

    // Adds or replaces a clip.
    State& AddClip(const std::string& name, float length, Wrap wrap = Wrap::Once, int layer = 0);
    State* GetState(const std::string& name);
    State* operator[](const std::string& name) { return GetState(name); }
    bool HasClip(const std::string& name) const;
    const std::vector<State>& states() const { return _states; }

    // Plays a clip at once at full weight, stopping the others of its layer. False when absent (logged).
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Starts the clip when the current clips of its layer end.
    bool CrossFadeQueued(const std::string& name, float fadeLength = 0.3f);
    bool PlayQueued(const std::string& name) { return CrossFadeQueued(name, 0.f); }
    void Rewind(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The highest-weight playing state of layer 0 (what a viewer would say "it's doing").
    const State* Dominant() const;

    std::string defaultClip;
    bool playAutomatically = true;
    // Raised when a playing clip passes an event time: (function, clip).
    Event<const std::string&, const std::string&> OnClipEvent;

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void Update() override;

private:
    struct Queued {
        std::size_t state;  // into _states, which only ever grows
        float fade;
        int layer;
    };
    void Advance(State& s, float dt);
    std::vector<State> _states;
    std::vector<Queued> _queue;
};

}  // namespace engine
