#pragma once
// The game's one door to advertisements and the leaderboard. The rest of the game speaks only to
// this bridge (reward ids, the back-home advertisement time, the exit request, sign-in and scores);
// the bridge forwards to an advertising package and a game-services package behind two interfaces
// and relays the video's notifications through OlvarSdkListener. Without packages of the platform's
// own it uses the local ones, which need no network (their mode comes from --ads). One bridge per
// world, created on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/platform/IAdsPackage.h"
#include "game/platform/IGameServicesPackage.h"

class OlvarSdk {
public:
    static OlvarSdk& Instance();
    OlvarSdk();
    ~OlvarSdk();

    // Reward ids of rewarded videos.
    static constexpr int kRewardFreeCoins = 0;
    static constexpr int kRewardFreeKeys = 1;
    static constexpr int kRewardRevive = 2;
    static constexpr int kRewardDoubleCoins = 3;

    int RewardCurID = 0;
    double BACK_HOME_AD_TIME = 0;  // ms of the last advertisement request
    bool BACK_HOME_AD_ENABLE = false;
    bool isLoaded = false;  // signed in to the game services
    int scoreToSubmit = 0;  // posted when a sign-in succeeds

    void Init();
    void ShowAd(const std::string& tag);
    void ShowRewardAd(int rewardId);
    void ShowRewardAd(const std::string& tag, int rewardId);
    bool HasRewardAd() const;
    bool HasRewardAd(const std::string& tag) const { return HasRewardAd(); }
    void ShowBanner();
    void CloseBanner();
    void SetBackHomeAD();
    void enableBackHomeAd(bool enable) { BACK_HOME_AD_ENABLE = enable; }
    // Milliseconds from 1970-01-01 00:00 to the current local time.
    double GetCurrentTimeInMills() const;
    // The device back key outside the menus: asks whether to leave the game.
    void OnExit();
    void OnResume() {}
    void OnPause() {}
    void OnStart() {}
    void OnStop() {}
    void OnDestroy() {}

    // Signs in; the package answers later through AuthenticatingCallBack.
    void SignIn();
    // Posts `scoreToSubmit` on success and marks the bridge signed in.
    void AuthenticatingCallBack(bool success, const std::string& name);
    void LeaderboardPostScore(int score);
    void LeaderboardShow();
    void SignOut();

    // The packages (the local ones unless set). Setting one replaces the one before.
    void SetAdsPackage(std::unique_ptr<IAdsPackage> package);
    void SetGameServicesPackage(std::unique_ptr<IGameServicesPackage> package);
    IAdsPackage& ads();
    IGameServicesPackage& gameServices();
    // Per-frame work of the packages (called by the listener).
    void Update();

    // What the bridge was asked, in order: "interstitial", "reward:2", "banner", "banner-closed",
    // "leaderboard-post:120", "leaderboard-show".
    std::vector<std::string> requests;
    bool bannerShown() const { return _ads && _ads->bannerShown(); }

private:
    void Relay(int kind);
    void Note(std::string request);

    std::unique_ptr<IAdsPackage> _ads;
    std::unique_ptr<IGameServicesPackage> _services;
    std::vector<engine::EventHandle> _handles;
    bool _rewardPending = false;  // a video was asked for and has not yet been rewarded or closed
};
