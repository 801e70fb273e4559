/*
 * Delivers named operations to the receivers in an object's subtree and keeps track of the hub,
 * one per world. Awake registers the hub in the world's state, Instance reads it back or searches
 * the scene, and OnDestroy clears it. Broadcast is static and needs no registered hub.
 */
#include "game/ui/MessageCenter.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ui/MessageReceiver.h"

ENGINE_REGISTER_COMPONENT(MessageCenter);

namespace {
struct MessageCenterState {
    engine::Ref<MessageCenter> instance;
};
MessageCenterState& State() { return engine::World::Current().Service<MessageCenterState>(); }
}  // namespace

MessageCenter* MessageCenter::Instance() {
    // State() needs a current world, so its absence is answered here before the service is
    // touched.
    if (!engine::World::CurrentOrNull()) return nullptr;
    MessageCenterState& s = State();
    if (MessageCenter* m = s.instance.get()) return m;
    engine::Log::Warning("Instance requested before being instantiated");
    // The search result is stored, so later calls return it without searching or warning again.
    s.instance = engine::World::Current().FindObjectOfType<MessageCenter>(true);
    if (!s.instance) engine::Log::Error("MessageCenter not found in the scene.");
    return s.instance.get();
}

bool MessageCenter::IsInstanced() {
    return engine::World::CurrentOrNull() && State().instance.get() != nullptr;
}

int MessageCenter::Broadcast(engine::GameObject& target, std::string_view operation,
                             engine::GameObject* sender) {
    if (operation.empty()) {
        engine::Log::Error("An empty operation name was not broadcast from " +
                           (sender ? sender->name : std::string("an unknown sender")));
        return 0;
    }
    // Collected first: a receiver may open screens (and so add objects) while the message runs.
    std::vector<engine::Ref<MessageReceiver>> receivers;
    target.VisitSubtree(false, [&](engine::GameObject& g) {
        for (MessageReceiver* r : g.GetComponents<MessageReceiver>()) receivers.emplace_back(r);
        return true;
    });
    int handled = 0;
    // A receiver destroyed by an earlier one yields null here and is skipped. Delivery does not
    // stop at the first taker: if two of three answer true, the result is 2.
    for (const engine::Ref<MessageReceiver>& r : receivers)
        if (MessageReceiver* receiver = r.get(); receiver && receiver->ReceiveMessage(operation, sender))
            ++handled;
    return handled;
}

void MessageCenter::Awake() { State().instance = this; }

void MessageCenter::OnDestroy() {
    MessageCenterState& s = State();
    // Clears only its own registration, so destroying an older hub leaves a newer one in place.
    if (s.instance.get() == this) s.instance.Reset();
}
