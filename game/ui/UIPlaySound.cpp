/*
 * Takes over a button's click sound: Awake silences the button's own clip and subscribes Play to
 * its click event, and OnDestroy ends the subscription. Play starts the clip, then, on the marked
 * button, handles the first-click note and the advertisement request.
 */
#include "game/ui/UIPlaySound.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "game/audio/SoundManager.h"
#include "game/platform/OlvarSdk.h"

ENGINE_REGISTER_COMPONENT(UIPlaySound);

void UIPlaySound::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "audioClip", audioClip);
    engine::JsonRead(data, "volume", volume);
    engine::JsonRead(data, "pitch", pitch);
    engine::JsonRead(data, "isFirstPLAY", isFirstPLAY);
}

void UIPlaySound::Awake() {
    _button = gameObject().GetComponent<engine::ui::UIButton>();
    if (engine::ui::UIButton* b = _button.get()) {
        b->clickSound.clear();  // this component plays it
        _handle = b->OnClick.Add([this] { Play(); });
    }
}

void UIPlaySound::OnDestroy() {
    // The subscribed lambda holds this component's pointer, so it must not outlive it; the button
    // may already be gone.
    if (engine::ui::UIButton* b = _button.get()) b->OnClick.Remove(_handle);
}

void UIPlaySound::Play() {
    if (!isActiveAndEnabled()) return;
    if (SoundManager* sounds = SoundManager::Instance()) {
        AudioClipInfo info;
        info.Clip = audioClip;
        // Equal ends leave no range, so each click sounds the same.
        info.minVolume = info.maxVolume = volume;
        info.minPitch = info.maxPitch = pitch;
        sounds->PlayAudioClip(info);
    }
    if (!isFirstPLAY) return;
    engine::KeyValueStore& prefs = world().prefs;
    // Only the key's presence is tested, never the 0 stored under it.
    if (!prefs.HasKey(kFirstClickKey)) {
        prefs.SetInt(kFirstClickKey, 0);
        if (!prefs.Save()) engine::Log::Error("Could not store preference value");
        return;
    }
    // Straight to the advertising package, without the bridge's time stamp.
    OlvarSdk::Instance().requests.push_back("interstitial");
}
