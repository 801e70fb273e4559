/*
 * Stands between the game and two replaceable packages, one for advertisements and one for game
 * services, and creates the local ones when none has been set. Outgoing requests are noted and
 * passed on; the package's video events come back through Relay, which forwards them to the
 * listener as AdEventType values. A pending flag ties one reward to one request. Leaderboard calls
 * pass only after a sign-in has been answered with success. Update has to run for the packages to
 * do their per-frame work, including delayed answers.
 */
#include "game/platform/OlvarSdk.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/LocalAdsPackage.h"
#include "game/platform/LocalGameServices.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/UIScreenController.h"

namespace {
enum Notification { Started, Rewarded, Closed, LoadFailed };
constexpr std::size_t kKeepRequests = 256;
}  // namespace

OlvarSdk& OlvarSdk::Instance() { return engine::World::Current().Service<OlvarSdk>(); }

OlvarSdk::OlvarSdk() = default;

OlvarSdk::~OlvarSdk() {
    // The package goes with the bridge; nothing to unsubscribe from one that is gone.
    _handles.clear();
}

void OlvarSdk::Init() { OlvarSdkListener::Create(); }

IAdsPackage& OlvarSdk::ads() {
    // Made on first use and not drawn, so a bridge that was given no package still answers but
    // shows nothing.
    if (!_ads)
        SetAdsPackage(std::make_unique<LocalAdsPackage>(engine::World::Current(),
                                                        LocalAdsPackage::Mode::ready,
                                                        /*drawn*/ false));
    return *_ads;
}

IGameServicesPackage& OlvarSdk::gameServices() {
    if (!_services) SetGameServicesPackage(std::make_unique<LocalGameServices>(engine::World::Current()));
    return *_services;
}

void OlvarSdk::SetAdsPackage(std::unique_ptr<IAdsPackage> package) {
    _ads = std::move(package);
    _handles.clear();
    // A reward awaited from the old package must not be credited to the new one.
    _rewardPending = false;
    // Null is accepted and leaves the bridge without a package; the next call of ads() then makes
    // the local one.
    if (!_ads) return;
    _handles.push_back(_ads->OnVideoStarted.Add([this] { Relay(Started); }));
    _handles.push_back(_ads->OnVideoRewarded.Add([this] { Relay(Rewarded); }));
    _handles.push_back(_ads->OnVideoClosed.Add([this] { Relay(Closed); }));
    _handles.push_back(_ads->OnVideoLoadFailed.Add([this] { Relay(LoadFailed); }));
}

void OlvarSdk::SetGameServicesPackage(std::unique_ptr<IGameServicesPackage> package) {
    _services = std::move(package);
}

void OlvarSdk::Update() {
    if (_ads) _ads->Update();
    if (_services) _services->Update();
}

void OlvarSdk::Note(std::string request) {
    // Bounds the list: with 256 texts held, the oldest 128 go and the new one becomes the 129th.
    if (requests.size() >= kKeepRequests)
        requests.erase(requests.begin(), requests.begin() + kKeepRequests / 2);
    requests.push_back(std::move(request));
}

double OlvarSdk::GetCurrentTimeInMills() const {
    const auto local = engine::World::Current().clock.LocalNow();
    // A double holds a present-day count of milliseconds exactly, which a float could not.
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(local.time_since_epoch()).count());
}

void OlvarSdk::SetBackHomeAD() { BACK_HOME_AD_TIME = GetCurrentTimeInMills(); }

void OlvarSdk::ShowAd(const std::string&) {
    SetBackHomeAD();
    Note("interstitial");
    ads().ShowInterstitial();
}

void OlvarSdk::ShowRewardAd(int rewardId) { ShowRewardAd("", rewardId); }

void OlvarSdk::ShowRewardAd(const std::string&, int rewardId) {
    RewardCurID = rewardId;
    SetBackHomeAD();
    Note("reward:" + std::to_string(rewardId));
    // Raised before the call, so a package that answers from inside ShowRewardedVideo already
    // finds the request waiting.
    _rewardPending = true;
    ads().ShowRewardedVideo();
}

// The cast is needed because ads() may have to create the package, even for this const query.
bool OlvarSdk::HasRewardAd() const { return const_cast<OlvarSdk*>(this)->ads().IsRewardedVideoReady(); }

void OlvarSdk::ShowBanner() {
    Note("banner");
    ads().ShowBanner();
}

void OlvarSdk::CloseBanner() {
    Note("banner-closed");
    ads().HideBanner();
}

void OlvarSdk::Relay(int kind) {
    OlvarSdkListener* listener = &OlvarSdkListener::Create();
    switch (kind) {
        case Started:
            SetBackHomeAD();
            if (listener) listener->ExeOnEvent(AdEventType::RewardAdShowStart);
            return;
        case Rewarded:
            SetBackHomeAD();
            // One reward per request: a second notification, or one after the video was closed, is
            // not a reward.
            if (!_rewardPending) {
                engine::Log::Info("Rewarded video: a reward with no video waiting for it is ignored");
                return;
            }
            // Lowered before the listener is told; done afterwards, it would wipe out the flag of
            // a new request made inside the handler.
            _rewardPending = false;
            if (listener) listener->ExeOnEvent(AdEventType::RewardAdShowFinished);
            return;
        case Closed:
            SetBackHomeAD();
            // A video closed early sends Started and then Closed, so the request ends here without
            // a reward.
            _rewardPending = false;
            if (listener) listener->ExeOnEvent(AdEventType::RewardAdClosed);
            return;
        case LoadFailed:
            _rewardPending = false;
            if (listener) listener->ExeOnEvent(AdEventType::RewardAdLoadFailed);
            return;
        default: return;
    }
}

void OlvarSdk::OnExit() {
    UIScreenController* ui = UIScreenController::Instance();
    if (!ui) return;
    const std::string current = ui->GetCurrentPopupName();
    // While either of these is the current popup the call does nothing, so EXITPopup is not queued
    // behind itself.
    if (current == "SaveMePopup" || current == "EXITPopup") return;
    ui->QueuePopup("EXITPopup");
}

void OlvarSdk::SignIn() {
    // The leaderboard shows the player's best run, whatever score was asked for before.
    scoreToSubmit = std::max(scoreToSubmit, PlayerInfo::Instance().highestScore());
    // The score is settled first because the callback posts it, possibly some frames later. With
    // 500 kept from before and a best of 800, it posts 800.
    gameServices().SignIn(
        [this](bool success, const std::string& name) { AuthenticatingCallBack(success, name); });
}

void OlvarSdk::AuthenticatingCallBack(bool success, const std::string& name) {
    // Must come before the post, which returns early while isLoaded is false.
    isLoaded = success;
    if (success) {
        LeaderboardPostScore(scoreToSubmit);
        engine::Log::Info("Authenticating success : " + name);
    } else {
        engine::Log::Info("Authenticating failed  ");
    }
}

void OlvarSdk::LeaderboardPostScore(int score) {
    // A score sent before sign-in is dropped, not queued; a later SignIn posts the highest score
    // by itself.
    if (!isLoaded) {
        engine::Log::Info("没有登录");
        return;
    }
    Note("leaderboard-post:" + std::to_string(score));
    gameServices().PostScore(score);
}

void OlvarSdk::LeaderboardShow() {
    if (!isLoaded) {
        engine::Log::Info("没有登录");
        return;
    }
    Note("leaderboard-show");
    gameServices().ShowLeaderboard();
}

void OlvarSdk::SignOut() {
    // Closes both leaderboard calls at once, whatever the package does with the sign-out.
    isLoaded = false;
    gameServices().SignOut();
}
