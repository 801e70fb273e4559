#pragma once
// A component that answers operations broadcast by name through the message hub. The UI's buttons
// name the operation they want ("PushScreen", "QueuePopup", ...) instead of calling a screen, so a
// template can be rewired without code; this base is how a receiver tells which names it knows.
#include <string_view>

#include "engine/core/Component.h"

class MessageReceiver : public engine::Component {
    ENGINE_COMPONENT(MessageReceiver, engine::Component)
public:
    // Runs the named operation with the sending object; false when this component has no such one.
    virtual bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) { return false; }
};
