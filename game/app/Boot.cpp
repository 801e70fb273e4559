/*
 * Brings a world from empty to the main menu in a fixed order, giving up at the first step that
 * fails. Clock, seed, preferences, trace and advertising are set up before the Boot scene loads,
 * so its components start with them in place. A headless driver then runs frames until the game
 * scene shows its menu, and the content is checked before the result is judged. The debug requests
 * come last, since they need the menu's screen controller.
 */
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
    // These two kinds play their unlock animation directly; the others go through the reward list
    // and the chest queue below.
    if (kind == "character") return screens.ShowUnlockAnimationForCharacter(6, 0);
    if (kind == "helmet")
        return screens.ShowUnlockAnimationForHelmet(Helmets::HelmType::bouncer, Helmet::HelmAbility::Jumper);
    using Origin = CelebrationRewardOrigin;
    using Type = CelebrationRewardType;
    // The trailing defaults let a row of the table stop at the last field that matters to its
    // kind.
    struct Sample {
        const char* kind;
        Origin origin;
        Type type;
        int amount;
        PropType powerup = PropType::_notset;
        int score = 0;
        int rank = 1;
    };
    // clang-format off
    static const Sample kSamples[] = {
        {"box",       Origin::Chest,        Type::coins,     750},
        {"superbox",  Origin::SuperChest,   Type::keys,      3},
        {"minibox",   Origin::ChestMini,    Type::powerup,   1,      PropType::scorebooster},
        {"jackpot",   Origin::Chest,        Type::coins,     120000},
        {"highscore", Origin::NewHighScore, Type::highscore, 750,    PropType::_notset, 12345},
        {"award",     Origin::Award,        Type::trophy,    1},
        {"toprun",    Origin::TopRun,       Type::topRun,    750,    PropType::_notset, 8800, 2},
    };
    // clang-format on
    Sample sample{"", Origin::Notset, Type::coins, 750};
    // A kind without a row keeps the default of 750 coins. A name added to
    // CommandLine::CelebrateKinds therefore needs a row or a branch here to show anything of its
    // own.
    for (const Sample& s : kSamples)
        if (kind == s.kind) sample = s;
    CelebrationReward r;
    r.CelebrationRewardOrigin = sample.origin;
    r.rewardType = sample.type;
    r.amount = sample.amount;
    r.powerupType = sample.powerup;
    r.score = sample.score;
    r.rank = sample.rank;
    RewardManager::Instance().AddRewardToUnlock(r, false);
    screens.QueueChest();
}
}  // namespace

bool Boot(engine::World& world, const CommandLine& options) {
    // Must come first: code reached from here, such as ContentCheck, finds its world through
    // World::Current().
    world.MakeCurrent();
    Layers::RegisterProjectLayers(world.physics);
    if (!options.clock.empty()) {
        // Parsed again although CommandLine::Parse has checked the text, because a caller can also
        // fill in the options directly, and the parsed time is needed here.
        engine::WallTime t{};
        if (!engine::Clock::ParseIso8601(options.clock, t)) {
            engine::Log::Error("Start-up: --clock is not an ISO 8601 time: " + options.clock);
            return false;
        }
        world.clock.FixWallClock(t);
    }
    // Tests whether a seed was given, not its value, so a seed of 0 is used like any other.
    if (options.seed) world.random.Seed(*options.seed);
    // Preferences that the caller has already opened stay as they are.
    if (world.prefs.path().empty()) world.prefs.Open(world.data.FullPath("settings.json"));
    world.data.Lock();  // a second running copy plays on without saving
    if (!options.trace.empty() && !Trace::Instance().Open(options.trace)) return false;
    // Written after seeding and after the trace is opened, so the record carries the seed this run
    // really uses.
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
    // Done once start-up has succeeded but before the frames below run, so the game scene comes up
    // with the tutorial already counted as done.
    if (options.skipTutorial) PlayerInfo::Instance().SetTutorialCompleted(true);
    engine::Headless headless(world);
    const bool ready = headless.RunUntil(
        [] {
            // Looked up afresh on every call, because these objects may not exist until the game
            // scene has loaded; a null Game means not ready yet. A scene without a screen
            // controller can still be ready, as tests may need no interface.
            const Game* game = Game::Instance();
            const UIScreenController* screens = UIScreenController::Instance();
            return LoadScene::finished() && game && game->IsInTopMenu.Value() &&
                   (!screens || screens->TopScreen() == "FrontUI");
        },
        kMaxBootFrames);
    // A run on missing content would never end: stop here, naming what is missing.
    const bool usable = world.sceneName() != "Boot" && ContentCheck::Run().errors.empty();
    // The content check above has already run if the scene had left Boot, so content errors that
    // kept the menu from appearing stand in the log before this line.
    if (!ready) {
        engine::Log::Error("Start-up: the game scene did not reach the menu stage.");
        return false;
    }
    if (!usable) return false;
    // Track pieces may still be under construction at this point, in which case Run has skipped
    // them and the check is repeated when they are done.
    ContentCheck::CheckTrackWhenBuilt();
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && !options.openOnStart.empty()) {
        // A name with a file in the screens folder opens as a screen, and any other name is tried
        // as a popup.
        if (world.resources.LoadJson(std::string(UIScreenController::kScreensFolder) + options.openOnStart))
            screens->PushScreen(options.openOnStart);
        else
            screens->PushPopup(options.openOnStart);
    }
    if (UIScreenController* screens = UIScreenController::Instance(); screens && !options.celebrate.empty())
        Celebrate(*screens, options.celebrate);
    return true;
}
