#pragma once
// Relays the advertising package's video notifications to the game as typed events. It lives on an
// object kept across scene changes, made by Create() at start-up when the scene has none.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/platform/AdEventType.h"

class OlvarSdkListener : public engine::Component {
    ENGINE_COMPONENT(OlvarSdkListener, engine::Component)
public:
    static OlvarSdkListener* Instance();
    static OlvarSdkListener& Create();  // the scene's listener, made when there is none

    // (type, reward id, tag). Per world, so a test starts with no subscribers.
    static engine::Event<AdEventType, int, std::string>& OnAdEvent();
    static engine::Event<>& OnLeaderBoardEvent();

    // Logs the event and raises OnAdEvent with the bridge's current reward id.
    void ExeOnEvent(AdEventType type);

    struct Events {
        engine::Event<AdEventType, int, std::string> OnAdEvent;
        engine::Event<> OnLeaderBoardEvent;
    };
};
