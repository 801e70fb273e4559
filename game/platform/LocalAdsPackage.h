#pragma once
// The advertising package of a build without a network: it answers like a real one, by its mode,
// so every reward path of the game can be played and tested. Notifications come on later frames, in
// the order a real package sends them (started, rewarded, closed; or a failure to load), and the game
// is frozen (time scale 0) while a video plays. In the window the advertisements are visible
// placeholders made from templates: a banner strip, an interstitial that closes at a tap or after
// 2 s, and a rewarded video the player can watch to its end or close early (which earns nothing).
// Headless, nothing is drawn: the package records the requests and answers on the same timetable.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/platform/IAdsPackage.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class LocalAdsPackage : public IAdsPackage {
public:
    // ready: videos are ready and play out; unavailable: no video is ever ready; fail: a video is
    // offered but fails to load; closedEarly: the video is closed before its end.
    enum class Mode { ready, unavailable, fail, closedEarly };
    static bool ParseMode(const std::string& text, Mode& out);
    static const char* ModeName(Mode mode);

    LocalAdsPackage(engine::World& world, Mode mode, bool drawn);
    ~LocalAdsPackage() override;

    void ShowInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo() override;
    void Update() override;
    bool bannerShown() const override { return _bannerShown; }

    // The player's close of the video or interstitial on screen (the placeholder's button).
    void CloseVideo();
    void CloseInterstitial();
    bool videoPlaying() const { return _video != Video::None; }
    bool interstitialShown() const { return _interstitialUntil > 0; }
    Mode mode() const { return _mode; }

    float videoLength = 3.f;       // real seconds of the placeholder video
    float interstitialTime = 2.f;  // real seconds before an interstitial closes by itself

private:
    enum class Video { None, Loading, Starting, Playing, Rewarded, Closing, Failing };
    float Now() const;
    void StepVideo();
    void EndVideo();
    engine::GameObject* Place(const std::string& templatePath);
    static void Remove(engine::Ref<engine::GameObject>& placeholder);

    engine::World& _world;
    Mode _mode;
    bool _drawn;
    bool _bannerShown = false;
    Video _video = Video::None;
    float _videoStart = 0;
    float _savedTimeScale = 1;
    float _interstitialUntil = 0;
    engine::Ref<engine::GameObject> _bannerObject, _interstitialObject, _videoObject;
};
