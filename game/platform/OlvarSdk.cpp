#include "game/platform/OlvarSdk.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/ui/UIScreenController.h"

OlvarSdk& OlvarSdk::Instance() { return engine::World::Current().Service<OlvarSdk>(); }

void OlvarSdk::Init() { OlvarSdkListener::Create(); }

double OlvarSdk::GetCurrentTimeInMills() const {
    const auto local = engine::World::Current().clock.LocalNow();
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(local.time_since_epoch()).count());
}

void OlvarSdk::SetBackHomeAD() { BACK_HOME_AD_TIME = GetCurrentTimeInMills(); }

void OlvarSdk::ShowAd(const std::string&) {
    SetBackHomeAD();
    requests.push_back("interstitial");
}

void OlvarSdk::ShowRewardAd(int rewardId) { ShowRewardAd("", rewardId); }

void OlvarSdk::ShowRewardAd(const std::string&, int rewardId) {
    RewardCurID = rewardId;
    SetBackHomeAD();
    requests.push_back("reward:" + std::to_string(rewardId));
    if (!rewardAdReady) return;
    // The stand-in video plays through at once: started, rewarded, closed.
    OlvarSdkListener* listener = OlvarSdkListener::Instance();
    if (!listener) return;
    SetBackHomeAD();
    listener->ExeOnEvent(AdEventType::RewardAdShowStart);
    SetBackHomeAD();
    listener->ExeOnEvent(AdEventType::RewardAdShowFinished);
    SetBackHomeAD();
    listener->ExeOnEvent(AdEventType::RewardAdClosed);
}

void OlvarSdk::ShowBanner() {
    bannerShown = true;
    requests.push_back("banner");
}

void OlvarSdk::CloseBanner() {
    bannerShown = false;
    requests.push_back("banner-closed");
}

void OlvarSdk::OnExit() {
    UIScreenController* ui = UIScreenController::Instance();
    if (!ui) return;
    const std::string current = ui->GetCurrentPopupName();
    if (current == "SaveMePopup" || current == "EXITPopup") return;
    ui->QueuePopup("EXITPopup");
}

void OlvarSdk::GooglePlaySignIn() {
    // No game-services package: sign-in always fails.
    AuthenticatingCallBack(false, "");
}

void OlvarSdk::AuthenticatingCallBack(bool success, const std::string& name) {
    _signedIn = success;
    if (success) {
        GooglePlayLeaderboardPostScore(scoreToSubmit);
        engine::Log::Info("Authenticating success : " + name);
    } else {
        engine::Log::Info("Authenticating failed  ");
    }
}

void OlvarSdk::GooglePlayLeaderboardPostScore(int score) {
    if (!_signedIn) {
        engine::Log::Info("没有登录");
        return;
    }
    requests.push_back("leaderboard-post:" + std::to_string(score));
}

void OlvarSdk::GooglePlayLeaderboardShowLeaderboard() {
    if (!_signedIn) {
        engine::Log::Info("没有登录");
        return;
    }
    requests.push_back("leaderboard-show");
}
