#pragma once
// An advertising package for tests: it records what it was asked and sends a notification only when
// the test tells it to, so a test can play any order of events (a duplicate reward, a close before
// the reward, a failure) against the bridge.
#include "game/platform/IAdsPackage.h"

class FakeAdsPackage : public IAdsPackage {
public:
    bool ready = true;

    void ShowInterstitial() override { requests.push_back("interstitial"); }
    void ShowBanner() override {
        requests.push_back("banner");
        _banner = true;
    }
    void HideBanner() override {
        requests.push_back("banner-closed");
        _banner = false;
    }
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo() override { requests.push_back("reward"); }
    bool bannerShown() const override { return _banner; }

    void Start() { OnVideoStarted.Invoke(); }
    void Reward() { OnVideoRewarded.Invoke(); }
    void Close() { OnVideoClosed.Invoke(); }
    void FailToLoad() { OnVideoLoadFailed.Invoke(); }
    // A whole video watched to its end.
    void EndVideo() {
        Start();
        Reward();
        Close();
    }

private:
    bool _banner = false;
};
