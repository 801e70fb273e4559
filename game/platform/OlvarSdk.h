#pragma once
// The game's one door to advertisements and the leaderboard. There is no advertising or game-services
// package on this platform yet, so the bridge keeps the game's side whole (reward ids, the back-home
// advertisement time, the exit request) and records what it was asked to show; a rewarded video
// "plays" at once when `rewardAdReady` is set, which is how tests and the desktop build reach the
// reward paths. One bridge per world, created on first use.
#include <cstdint>
#include <string>
#include <vector>

class OlvarSdk {
public:
    static OlvarSdk& Instance();

    // Reward ids of rewarded videos.
    static constexpr int kRewardFreeCoins = 0;
    static constexpr int kRewardFreeKeys = 1;
    static constexpr int kRewardRevive = 2;
    static constexpr int kRewardDoubleCoins = 3;

    int RewardCurID = 0;
    double BACK_HOME_AD_TIME = 0;  // ms of the last advertisement request
    bool BACK_HOME_AD_ENABLE = false;
    bool isLoaded = false;
    int scoreToSubmit = 0;

    void Init();
    void ShowAd(const std::string& tag);
    void ShowRewardAd(int rewardId);
    void ShowRewardAd(const std::string& tag, int rewardId);
    bool HasRewardAd() const { return rewardAdReady; }
    bool HasRewardAd(const std::string& tag) const { return rewardAdReady; }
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

    void GooglePlaySignIn();
    void AuthenticatingCallBack(bool success, const std::string& name);
    void GooglePlayLeaderboardPostScore(int score);
    void GooglePlayLeaderboardShowLeaderboard();
    void GooglePlaySignOut() { _signedIn = false; }

    // --- stand-in for the packages
    bool rewardAdReady = false;          // a rewarded video can be played
    std::vector<std::string> requests;   // "interstitial", "reward:2", "banner", "banner-closed", ...
    bool bannerShown = false;

private:
    bool _signedIn = false;
};
