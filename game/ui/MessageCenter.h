#pragma once
// The message hub: the object UI buttons broadcast their operations to. It holds nothing of its
// own; the screen controller sits on it or below it and receives what is sent. The hub registers
// itself when it is created, so buttons find it without searching the scene each time.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class MessageCenter : public engine::Component {
    ENGINE_COMPONENT(MessageCenter, engine::Component)
public:
    // The registered hub; without one it logs, searches the scene and logs again if that fails.
    static MessageCenter* Instance();
    static bool IsInstanced();

    // Delivers `operation` to every receiver on `target` and its active objects below, in order, with
    // the sender as argument. An empty name is refused with a logged error. Returns the number of
    // components that handled it.
    static int Broadcast(engine::GameObject& target, std::string_view operation, engine::GameObject* sender);

    void Awake() override;
    void OnDestroy() override;
};
