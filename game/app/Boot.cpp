#include "game/app/Boot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/CommandLine.h"
#include "game/app/ContentCheck.h"
#include "game/app/GlobalInit.h"
#include "game/app/Layers.h"
#include "game/app/LoadScene.h"
#include "game/app/Settings.h"
#include "game/app/Trace.h"
#include "game/platform/LocalAdsPackage.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"

namespace {
// Frames the loading may take before start-up is declared failed.
constexpr int kMaxBootFrames = 600;

// Debug: queues one sample reward of a kind and reveals it, to see each presentation.
void Celebrate(UIScreenController& screens, const std::string& kind) {
    if (kind == "character") return screens.ShowUnlockAnimationForCharacter(6, 0);
    if (kind == "helmet")
        return screens.ShowUnlockAnimationForHelmet(Helmets::HelmType::bouncer, Helmet::HelmAbility::Jumper);
    CelebrationReward r;
    r.rewardType = CelebrationRewardType::coins;
    r.amount = 750;
    if (kind == "box") r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
    if (kind == "superbox") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
        r.rewardType = CelebrationRewardType::keys;
        r.amount = 3;
    }
    if (kind == "minibox") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::ChestMini;
        r.rewardType = CelebrationRewardType::powerup;
        r.powerupType = PropType::scorebooster;
        r.amount = 1;
    }
    if (kind == "jackpot") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
        r.amount = 120000;
    }
    if (kind == "highscore") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::NewHighScore;
        r.rewardType = CelebrationRewardType::highscore;
        r.score = 12345;
    }
    if (kind == "award") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::Award;
        r.rewardType = CelebrationRewardType::trophy;
        r.amount = 1;
    }
    if (kind == "toprun") {
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::TopRun;
        r.rewardType = CelebrationRewardType::topRun;
        r.rank = 2;
        r.score = 8800;
    }
    RewardManager::Instance().AddRewardToUnlock(r, false);
    screens.QueueChest();
}
}  // namespace

bool Boot(engine::World& world, const CommandLine& options) {
    world.MakeCurrent();
    Layers::RegisterProjectLayers(world.physics);
    if (!options.clock.empty()) {
        engine::WallTime t{};
        if (!engine::Clock::ParseIso8601(options.clock, t)) {
            engine::Log::Error("Start-up: --clock is not an ISO 8601 time: " + options.clock);
            return false;
        }
        world.clock.FixWallClock(t);
    }
    if (options.seed) world.random.Seed(*options.seed);
    if (world.prefs.path().empty()) world.prefs.Open(world.data.FullPath("settings.json"));
    world.data.Lock();  // a second running copy plays on without saving
    if (!options.trace.empty() && !Trace::Instance().Open(options.trace)) return false;
    Trace::Write("start", {{"seed", world.random.seed()}, {"headless", options.headless}});
    // The local advertising package: drawn in the window, answering by the chosen mode.
    OlvarSdk::Instance().SetAdsPackage(
        std::make_unique<LocalAdsPackage>(world, options.ads, !options.headless));
    Settings::debugRewardKeys() = options.debugCoinsKey;

    if (!world.LoadSceneNow("Boot")) return false;
    const GlobalInit* init = world.FindObjectOfType<GlobalInit>(true);
    if (!init || !init->startupSucceeded) {
        engine::Log::Error("Start-up failed before the game scene was loaded.");
        return false;
    }
    if (options.skipTutorial) PlayerInfo::Instance().SetTutorialCompleted(true);
    engine::Headless headless(world);
    const bool ready = headless.RunUntil(
        [] {
            const Game* game = Game::Instance();
            const UIScreenController* screens = UIScreenController::Instance();
            return LoadScene::finished() && game && game->IsInTopMenu.Value() &&
                   (!screens || screens->TopScreen() == "FrontUI");
        },
        kMaxBootFrames);
    // A run on missing content would never end: stop here, naming what is missing.
    const bool usable = world.sceneName() != "Boot" && ContentCheck::Run().errors.empty();
    if (!ready) {
        engine::Log::Error("Start-up: the game scene did not reach the menu stage.");
        return false;
    }
    if (!usable) return false;
    ContentCheck::CheckTrackWhenBuilt();
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && !options.openOnStart.empty()) {
        if (world.resources.LoadJson(std::string(UIScreenController::kScreensFolder) + options.openOnStart))
            screens->PushScreen(options.openOnStart);
        else
            screens->PushPopup(options.openOnStart);
    }
    if (UIScreenController* screens = UIScreenController::Instance(); screens && !options.celebrate.empty())
        Celebrate(*screens, options.celebrate);
    return true;
}
