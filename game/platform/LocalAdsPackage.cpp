/*
 * Simulates advertisements with timers and a small state machine. A video request only sets a
 * state; each Update then takes one step through loading, playing and closing, raising the
 * notifications on the way, so no answer comes unless Update keeps being called. Starting a video
 * stops the world's clock and EndVideo puts the saved scale back. With drawing off, Place gives
 * null and the same states run without any objects.
 */
#include "game/platform/LocalAdsPackage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"

namespace {
// Indexed by the value of Mode, so the order must follow the enum, and the bound of 4 in ParseMode
// must follow the length.
constexpr const char* kModeNames[] = {"ready", "unavailable", "fail", "closed-early"};

// A missing root, child or component gives null, which lets the callers run the same code when
// nothing is drawn.
template <typename T>
T* Part(engine::GameObject* root, const std::string& name) {
    engine::GameObject* g = root ? root->FindChild(name) : nullptr;
    return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

// An unknown text returns false and leaves out as it was.
bool LocalAdsPackage::ParseMode(const std::string& text, Mode& out) {
    for (int i = 0; i < 4; ++i) {
        if (text == kModeNames[i]) {
            out = static_cast<Mode>(i);
            return true;
        }
    }
    return false;
}

const char* LocalAdsPackage::ModeName(Mode mode) { return kModeNames[static_cast<int>(mode)]; }

LocalAdsPackage::LocalAdsPackage(engine::World& world, Mode mode, bool drawn)
    : _world(world), _mode(mode), _drawn(drawn) {}

LocalAdsPackage::~LocalAdsPackage() {
    // The scale is saved only when Loading is stepped. Before that, or for a failing video,
    // restoring it would overwrite the clock with an old value.
    if (_video != Video::None && _video != Video::Loading && _video != Video::Failing)
        _world.clock.timeScale = _savedTimeScale;
}

// Unscaled time goes on while a video holds the time scale at 0; with scaled time the video would
// never reach its end.
float LocalAdsPackage::Now() const { return _world.clock.unscaledTime; }

engine::GameObject* LocalAdsPackage::Place(const std::string& templatePath) {
    if (!_drawn) return nullptr;
    engine::GameObject* g = _world.Instantiate(templatePath);
    if (g) g->dontDestroyOnLoad = true;
    return g;
}

void LocalAdsPackage::Remove(engine::Ref<engine::GameObject>& placeholder) {
    if (engine::GameObject* g = placeholder.get()) g->world().Destroy(*g);
    placeholder = nullptr;
}

void LocalAdsPackage::ShowInterstitial() {
    requests.push_back("interstitial");
    if (_mode == Mode::unavailable || _mode == Mode::fail || interstitialShown() || videoPlaying()) return;
    // The end time doubles as the shown flag: opened at 10 s with the default 2 s it is 12, and
    // the first Update at or after 12 closes it and sets it to 0.
    _interstitialUntil = Now() + interstitialTime;
    _interstitialObject = Place("Prefabs/Ads/Interstitial");
    if (auto* close = Part<engine::ui::UIButton>(_interstitialObject.get(), "Close"))
        close->OnClick.Add([this] { CloseInterstitial(); });
}

void LocalAdsPackage::CloseInterstitial() {
    _interstitialUntil = 0;
    Remove(_interstitialObject);
}

void LocalAdsPackage::ShowBanner() {
    requests.push_back("banner");
    if (_bannerShown || _mode == Mode::unavailable) return;
    _bannerShown = true;
    _bannerObject = Place("Prefabs/Ads/Banner");
}

void LocalAdsPackage::HideBanner() {
    requests.push_back("banner-closed");
    _bannerShown = false;
    Remove(_bannerObject);
}

bool LocalAdsPackage::IsRewardedVideoReady() const { return _mode != Mode::unavailable && !videoPlaying(); }

void LocalAdsPackage::ShowRewardedVideo() {
    requests.push_back("reward");
    if (videoPlaying()) return;  // one video at a time; the second request is answered by nothing
    // The answer comes on a later frame: a start, or a failure to load.
    _video = _mode == Mode::unavailable || _mode == Mode::fail ? Video::Failing : Video::Loading;
}

void LocalAdsPackage::CloseVideo() {
    // Only marks the state; the next Update ends the video without passing through Rewarded. Once
    // the reward has been given, a close changes nothing.
    if (_video == Video::Playing || _video == Video::Starting) _video = Video::Closing;
}

void LocalAdsPackage::Update() {
    if (_interstitialUntil > 0 && Now() >= _interstitialUntil) CloseInterstitial();
    StepVideo();
}

void LocalAdsPackage::StepVideo() {
    switch (_video) {
        case Video::None: return;
        case Video::Failing:
            // Cleared before the event, so a handler may ask for another video at once.
            _video = Video::None;
            OnVideoLoadFailed.Invoke();
            return;
        case Video::Loading:
            _video = Video::Starting;
            _videoStart = Now();
            _savedTimeScale = _world.clock.timeScale;
            _world.clock.timeScale = 0;
            _videoObject = Place("Prefabs/Ads/RewardedVideo");
            if (auto* close = Part<engine::ui::UIButton>(_videoObject.get(), "Close"))
                close->OnClick.Add([this] { CloseVideo(); });
            OnVideoStarted.Invoke();
            _video = Video::Playing;
            return;
        case Video::Starting:
        case Video::Playing: {
            const float t = Now() - _videoStart;
            // The floor of 0.01 prevents a division by zero for a length of 0. With the default 3
            // s, at 1.2 s the bar stands at 0.4 and the countdown rounds 1.8 up to 2.
            const float shown = std::min(t / std::max(videoLength, 0.01f), 1.f);
            if (auto* bar = Part<engine::ui::UIProgressBar>(_videoObject.get(), "Progress"))
                bar->SetValue(shown);
            if (auto* label = Part<engine::ui::UILabel>(_videoObject.get(), "Countdown"))
                label->text =
                    "Reward in " + std::to_string(int(std::ceil(std::max(videoLength - t, 0.f)))) + " s";
            if (_mode == Mode::closedEarly && t >= 0.5f * videoLength) {
                _video = Video::Closing;
            } else if (t >= videoLength) {
                // Leaving Playing first means the reward is raised once; the close follows on the
                // next Update.
                _video = Video::Rewarded;
                OnVideoRewarded.Invoke();
            }
            return;
        }
        case Video::Rewarded:
        case Video::Closing: EndVideo(); return;
    }
}

void LocalAdsPackage::EndVideo() {
    // The state, the placeholder and the clock are all settled before the event, so a handler
    // finds the game running and can request a new video.
    _video = Video::None;
    Remove(_videoObject);
    _world.clock.timeScale = _savedTimeScale;
    OnVideoClosed.Invoke();
}
