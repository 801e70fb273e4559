#include "game/app/GlobalInit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/Layers.h"
#include "game/app/Settings.h"
#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"
#include "game/data/DailyLandingAwards.h"
#include "game/data/DailyWord.h"
#include "game/data/HelmetThemes.h"
#include "game/data/Helmets.h"
#include "game/data/TasksData.h"
#include "game/data/Upgrades.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Chest.h"
#include "game/text/Strings.h"

ENGINE_REGISTER_COMPONENT(GlobalInit);

namespace {
struct GlobalInitState {
    float onlineSettingsLastDownloadTime = -std::numeric_limits<float>::infinity();
};
}  // namespace

float& GlobalInit::_onlineSettingsLastDownloadTime() {
    return engine::World::Current().Service<GlobalInitState>().onlineSettingsLastDownloadTime;
}

void GlobalInit::Awake() {
    targetFrameRate = kTargetFrameRate;
    gameObject().dontDestroyOnLoad = true;
    language = "english";
    const bool texts = Strings::Instance().SetLanguage(language) ||
                       world().resources.TextExists(Strings::ResourcePath(language));
    if (!texts || !LoadDataTables()) {
        engine::Log::Error("A data table could not be read: start-up stops.");
        startupSucceeded = false;
        world().quitRequested = true;
        return;
    }
    world().audio.masterVolume = 0;
    // The store of currency packs has nothing to set up yet.
    Layers::Init();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.ConvertHeadstartsToMegaHeadstarts();
    MarkFirstRun();
    // The sound option restores the volume muted above; nothing else reads it at start-up.
    Settings::optionSound();
}

bool GlobalInit::LoadDataTables() {
    // In this order: missions, upgrades, characters, mystery boxes, outfits, daily awards, helmets,
    // helmet themes (the missions, boxes and daily awards join where they stand as they arrive).
    // Every table is read even after one fails, so one start-up reports every broken file.
    bool ok = TasksData::Instance().LoadFiles();
    ok = Upgrades::Instance().LoadFile() && ok;
    ok = Characters::Instance().LoadFile() && ok;
    ok = Chest::Instance().LoadFile() && ok;
    ok = CharacterThemes::Instance().LoadFile() && ok;
    ok = DailyLandingAwards::Instance().LoadFile() && ok;
    ok = DailyWord::Instance().LoadFile() && ok;
    ok = Helmets::Instance().Load() && ok;
    ok = HelmetThemes::Instance().Load() && ok;
    return ok;
}

void GlobalInit::MarkFirstRun() {
    engine::KeyValueStore& prefs = world().prefs;
    if (prefs.HasKey("SetShouldShowPopupToFalse")) return;
    prefs.SetString("SetShouldShowPopupToFalse", "true");
    if (!prefs.Save()) engine::Log::Error("Could not store preference value");
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetShouldShowDuelsBreadcrumb(false);
    profile.SetLastTimeAppWasUpdatedOrInstalled(engine::DateTime::FromWallTime(world().clock.LocalNow()));
    profile.SetFirstInstallDate(profile.lastTimeAppWasUpdatedOrInstalled());
}

void GlobalInit::Start() {
    OlvarSdk& sdk = OlvarSdk::Instance();
    sdk.Init();
    sdk.enableBackHomeAd(true);
}

void GlobalInit::OnApplicationPause(bool paused) {
    if (!paused) return;
    OlvarSdk& sdk = OlvarSdk::Instance();
    const double now = sdk.GetCurrentTimeInMills();
    canShowBackHomeAd = now - sdk.BACK_HOME_AD_TIME > kAdPauseToleranceMs;
    if (canShowBackHomeAd) sdk.BACK_HOME_AD_TIME = 0;
    // Time away is measured on the monotonic clock: a wall clock set forward or back while the app
    // was away cannot make it look longer or shorter.
    pauseTime = double(world().clock.MonotonicMilliseconds());
}

void GlobalInit::OnApplicationFocus(bool focused) {
    if (!focused) return;
    OlvarSdk& sdk = OlvarSdk::Instance();
    if (!canShowBackHomeAd || sdk.BACK_HOME_AD_TIME > 0) return;
    canShowBackHomeAd = false;
    if (double(world().clock.MonotonicMilliseconds()) - pauseTime > kBackHomeAdMinimumAwayMs) sdk.ShowAd("");
}
