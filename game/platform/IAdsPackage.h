#pragma once
// What the game needs of an advertising package: interstitials, a banner and rewarded videos with a
// readiness query, and the video's notifications. The bridge (OlvarSdk) is the only caller; a real
// package, the local one and the tests' fake all sit behind this, so the game's reward paths are the
// same whichever answers. Notifications may come on any later frame; Update() is called once a frame.
#include <string>
#include <vector>

#include "engine/core/Event.h"

class IAdsPackage {
public:
    virtual ~IAdsPackage() = default;

    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // Per-frame work: deliver due notifications, run placeholders.
    virtual void Update() {}
    virtual bool bannerShown() const = 0;

    // The video's notifications.
    engine::Event<> OnVideoStarted;
    engine::Event<> OnVideoRewarded;
    engine::Event<> OnVideoClosed;
    engine::Event<> OnVideoLoadFailed;

    // What the package was asked, in order: "interstitial", "banner", "banner-closed", "reward".
    std::vector<std::string> requests;
};
