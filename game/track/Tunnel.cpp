/*
 * Handles a volume the player runs through, either a plain tunnel or stairs up or down. Awake
 * finds the end markers and works out length and slope, from which GetYFromZ answers heights.
 * Entering tells Running which kind has begun and, on stairs with their markers, starts SkyFade,
 * which drives the scene's fog rate from the character's z. Leaving ends that state and clears
 * inTunnel, the flag that makes a running fade jump to its end.
 */
#include "game/track/Tunnel.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/pMath.h"
#include "game/run/Character.h"
#include "game/run/Running.h"
#include "game/track/InitAssets.h"

ENGINE_REGISTER_COMPONENT(Tunnel);

void Tunnel::Load(const nlohmann::json& data) {
    // "type" names the component in a template, so the volume's kind is authored as "tunnelType".
    if (const nlohmann::json* it = engine::JsonField(data, "tunnelType")) {
        if (it->is_number_integer()) {
            // A number outside the range goes to the nearest kind, 7 to 3, while a name not listed
            // below becomes Tunnel.
            type = TunnelType(std::clamp(it->get<int>(), 0, 3));
        } else if (it->is_string()) {
            const std::string name = it->get<std::string>();
            type = name == "Upstair"     ? TunnelType::Upstair
                   : name == "Downstair" ? TunnelType::Downstair
                   : name == "None"      ? TunnelType::None
                                         : TunnelType::Tunnel;
        }
    }
    engine::JsonRead(data, "start", _startName);
    engine::JsonRead(data, "end", _endName);
    engine::JsonRead(data, "fadeInOut", _fadeName);
}

namespace {
// A volume's ends are its own children or its siblings; never another volume's of the same piece.
engine::GameObject* FindEnd(const engine::Component& volume, const std::string& name) {
    if (name.empty()) return nullptr;
    // Own children are searched before siblings, so a volume with its own markers is not given its
    // neighbour's.
    if (engine::Transform* t = volume.transform().Find(name)) return &t->gameObject();
    if (engine::Transform* parent = volume.transform().parent())
        if (engine::Transform* t = parent->Find(name)) return &t->gameObject();
    return nullptr;
}
}  // namespace

void Tunnel::Awake() {
    start = FindEnd(*this, _startName);
    end = FindEnd(*this, _endName);
    fadeInOut = FindEnd(*this, _fadeName);
    if (!_startName.empty() && !start)
        engine::Log::Warning("Tunnel start not found: " + _startName + " on " + gameObject().name);
    if (!_endName.empty() && !end)
        engine::Log::Warning("Tunnel end not found: " + _endName + " on " + gameObject().name);
    // Without both markers the length falls back to the collider's depth, which is enough for a
    // plain tunnel.
    if (!start || !end) {
        const engine::Collider* volume = gameObject().GetComponent<engine::Collider>();
        tunnelLength = volume ? volume->bounds().size().z : 0.f;
        slope = 0;
        if (type != TunnelType::Tunnel)
            engine::Log::Warning("Stairs need a start and an end; this one stays flat: " + gameObject().name);
        return;
    }
    const engine::Vector3 a = start->transform().position();
    const engine::Vector3 b = end->transform().position();
    // Length and slope are differences between two markers, so they stay right when the whole
    // piece is moved to be laid.
    tunnelLength = b.z - a.z;
    // Guards the division below against a length of about zero.
    if (std::fabs(tunnelLength) < 1e-4f) {
        engine::Log::Warning("Stairs whose start and end share one z stay flat: " + gameObject().name);
        slope = 0;
        return;
    }
    // A start at y 0, z 10 and an end at y 6, z 40 give length 30 and slope 0.2.
    slope = (b.y - a.y) / tunnelLength;
}

float Tunnel::GetYFromZ(float z) const {
    if (!start || !end) {
        if (!_warnedFlat)
            engine::Log::Warning("Stair height asked of a volume without start and end: " +
                                 gameObject().name);
        // Remembered so that repeated height queries log this once per volume.
        _warnedFlat = true;
        return end ? end->transform().position().y : 0.f;
    }
    // z is the distance from the start, not a world position: with slope 0.2 and start y 0, z 15
    // gives 3. From tunnelLength on, the end's height holds.
    if (z < tunnelLength) return slope * z + start->transform().position().y;
    return end->transform().position().y;
}

float Tunnel::GetEndY() const { return end ? end->transform().position().y : 0.f; }

float Tunnel::CharacterZ() const {
    const Character* character = Character::Instance();
    return character ? character->z : 0.f;
}

void Tunnel::OnTriggerEnter(engine::Collider& other) {
    if (other.tag() != "Player") return;
    // Set before the fade starts, since SkyFade goes straight to its final value while this is
    // false.
    inTunnel = true;
    Running* running = Running::Instance();
    switch (type) {
        case TunnelType::Tunnel:
            if (running) running->StartTunnel(tunnelLength);
            break;
        case TunnelType::Upstair:
            if (running) running->StartUpstair(tunnelLength, this);
            if (!end || !fadeInOut) {
                engine::Log::Warning("Upstairs need an end and a fadeInOut for the sky fade: " +
                                     gameObject().name);
                break;
            }
            // Going up, the fade runs from fadeInOut to the end. Positions are read on entry
            // because laying has moved the piece since Awake.
            fadeDistance = end->transform().position().z - fadeInOut->transform().position().z;
            startZ = fadeInOut->transform().position().z;
            // An earlier fade still running would write the fog rate alongside the new one.
            if (_fade) StopSequence(_fade);
            _fade = StartSequence(SkyFade(0.5f, 1.f));
            break;
        case TunnelType::Downstair:
            if (running) running->StartDownstair(tunnelLength, this);
            if (!start || !fadeInOut) {
                engine::Log::Warning("Downstairs need a start and a fadeInOut for the sky fade: " +
                                     gameObject().name);
                break;
            }
            // Going down, the fade runs from the start to fadeInOut, with the two rates swapped.
            fadeDistance = fadeInOut->transform().position().z - start->transform().position().z;
            startZ = start->transform().position().z;
            if (_fade) StopSequence(_fade);
            _fade = StartSequence(SkyFade(1.f, 0.5f));
            break;
        case TunnelType::None: break;
    }
}

void Tunnel::OnTriggerExit(engine::Collider& other) {
    if (other.tag() != "Player") return;
    Running* running = Running::Instance();
    if (running) {
        switch (type) {
            case TunnelType::Tunnel: running->EndTunnel(); break;
            case TunnelType::Upstair: running->EndUpstair(); break;
            case TunnelType::Downstair: running->EndDownstair(); break;
            case TunnelType::None: break;
        }
    }
    // Cleared even without a Running, so a fade under way finishes instead of stopping halfway.
    inTunnel = false;
}

engine::Sequence Tunnel::SkyFade(float from, float to) {
    while (CharacterZ() < startZ) co_await engine::NextFrame();
    // Zero or negative distance is caught here, as the loop below would otherwise divide by it.
    if (!(fadeDistance > 0))
        engine::Log::Warning("A sky fade over no distance jumps to its end: " + gameObject().name);
    float factor = 0;
    do {
        if (inTunnel)
            factor = fadeDistance > 0 ? (CharacterZ() - startZ) / fadeDistance : 1.f;
        else
            factor = 1;
        InitAssets::SetSceneFogRate(pMath::SmoothStep(from, to, factor));
        // The rate is refreshed every fifth frame. The test comes after the update, so the final
        // value is set before the loop ends.
        for (int frame = 0; frame < 5; ++frame) co_await engine::NextFrame();
    } while (factor < 1);
    // Marks the fade as finished, so the next entry does not try to stop it.
    _fade = 0;
}
