/*
 * Pairs each video notification with the bridge's current reward id and invokes the world's event
 * with both. The events belong to the world's Events service, not to the listener, so code can
 * subscribe before Create() has run.
 */
#include "game/platform/OlvarSdkListener.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/OlvarSdk.h"

ENGINE_REGISTER_COMPONENT(OlvarSdkListener);

OlvarSdkListener* OlvarSdkListener::Instance() { return engine::SceneInstance<OlvarSdkListener>(); }

OlvarSdkListener& OlvarSdkListener::Create() {
    if (OlvarSdkListener* found = Instance()) return *found;
    engine::GameObject& g = engine::World::Current().CreateObject("OlvarSdkListener");
    g.dontDestroyOnLoad = true;
    return g.AddComponent<OlvarSdkListener>();
}

engine::Event<AdEventType, int, std::string>& OlvarSdkListener::OnAdEvent() {
    return engine::World::Current().Service<Events>().OnAdEvent;
}

engine::Event<>& OlvarSdkListener::OnLeaderBoardEvent() {
    return engine::World::Current().Service<Events>().OnLeaderBoardEvent;
}

void OlvarSdkListener::ExeOnEvent(AdEventType type) {
    // Read when the notification is relayed, so a RewardCurID changed since the video was
    // requested is what subscribers receive.
    const int id = OlvarSdk::Instance().RewardCurID;
    engine::Log::Error("recall#####id" + std::to_string(id) + "xxxxx" + std::to_string(int(type)));
    OnAdEvent().Invoke(type, id, "");
}
