#include "game/bot/AutoplaySession.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/Trace.h"
#include "game/bot/Autopilot.h"
#include "game/common/PropType.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/ui/UIScreenController.h"

namespace {

const char* DeathName(Character::CriticalHitType t) {
    switch (t) {
        case Character::CriticalHitType::Train: return "Train";
        case Character::CriticalHitType::Barrier: return "Barrier";
        case Character::CriticalHitType::MovingTrain: return "MovingTrain";
        case Character::CriticalHitType::FallIntoWater: return "FallIntoWater";
        case Character::CriticalHitType::None: return "None";
    }
    return "None";
}

long long PickupsOf(const GameStats& s) {
    return (long long)s.flypackPickups + s.superShoesPickups + s.coinMagnetsPickups +
           s.doubleMultiplierPickups + s.chestPickups + s.letterPickups + s.superChestPickups +
           s.powerJumperPickups;
}

// Watches one run from its start to its end.
class RunWatcher {
public:
    RunWatcher(engine::World& world, const AutoplayOptions& options) : _world(world), _options(options) {}

    void Attach(Game& game, Character& character) {
        if (_game == &game && _character == &character) return;
        _game = &game;
        _character = &character;
        character.OnCriticalHit.Add([this](Character::CriticalHitType t) {
            _lastHit = t;
            _lastHitFrame = _world.clock.frameCount;
        });
        character.OnStuck.Add([this] { _stuckFrame = _world.clock.frameCount; });
        // The run controller hears of a crash before we do, and ends the run inside that call: the
        // kind of death is settled after the frame, once every listener has been told.
        game.OnGameOver.Add([this](GameStats&) { Snapshot(); });
        character.OnStumble.Add([this](Character::StumbleType type, Character::StumbleHorizontalHit h,
                                       Character::StumbleVerticalHit v, const std::string& name) {
            if (!Trace::On() || !_character) return;
            Trace::Write("stumble", {{"name", name},
                                     {"type", int(type)},
                                     {"horizontal", int(h)},
                                     {"vertical", int(v)},
                                     {"lane", _character->trackIndex},
                                     {"z", _character->z},
                                     {"y", _character->transform().position().y}});
        });
    }

    // Per frame, after the frame ran.
    void Observe() {
        if (!_game) return;
        if (_overFrame) {
            const bool crash = _lastHitFrame == _overFrame;
            Finish(!crash ? "stumble" : _stuckFrame == _overFrame ? "stuck" : DeathName(_lastHit));
        }
        const bool inGame = _game->IsInGame.Value();
        if (inGame && !_running && !_game->isDead) Begin();
        if (!_running) return;
        if (!_overFrame) CountFrame();
        for (const auto& p : GameStats::Instance().GetActivePowerups()) {
            if (!p) continue;
            bool known = false;
            for (const auto& s : _seen) known |= s == p;
            if (!known) {
                _seen.push_back(p);
                _result.powerups[std::string(ToString(p->type))]++;
            }
        }
        // The run clock starts when the intro ends: only a run under way can time out.
        if (_options.maxSeconds > 0 && _game->characterState && _game->GetDuration() > _options.maxSeconds) {
            Finish("timeout");
            // Leave the run the way a player does from the pause screen: back to the main menu.
            if (UIScreenController* screens = UIScreenController::Instance())
                screens->GoToMainMenuFromGame();
            else
                _game->StartTopMenu();
        }
    }

    bool running() const { return _running; }
    int finished() const { return _finished; }
    std::vector<RunResult> results;

private:
    void Begin() {
        _running = true;
        _seen.clear();
        _result = RunResult{};
        _result.run = _finished + 1;
        _result.seed = _options.seed;
        _runClock = RunClock();
    }
    // The run's own clock: game time since the run started, held still on the tutorial track and
    // while the game is frozen (time scale 0: the revive offer, a pause, a dialog).
    double RunClock() const { return _world.clock.time - _game->startTime; }
    // A frame belongs to the run when the run's clock advanced in it, so the line's frames and
    // seconds tell the same time. Frozen frames and tutorial frames are not the run's.
    void CountFrame() {
        const double now = RunClock();
        if (now - _runClock > kFrozen) ++_result.frames;
        _runClock = now;
    }
    void Snapshot() {
        if (!_running || _overFrame) return;
        _overFrame = _world.clock.frameCount;
        CountFrame();  // the frame of the crash ran the run's clock on to the crash
        GameStats& stats = GameStats::Instance();
        _result.score = stats.score;
        _result.coins = stats.coins;
        _result.meters = (long long)(stats.meters + 0.5f);
        _result.seconds = double(std::llround(double(_game->GetDuration()) * 100.0)) / 100.0;
        _result.pickups = PickupsOf(stats);
    }
    void Finish(const char* death) {
        if (!_running) return;
        Snapshot();
        _running = false;
        _overFrame = 0;
        _result.death = death;
        ++_finished;
        results.push_back(_result);
        if (_options.print) std::printf("%s\n", _result.ToJson().c_str());
        std::fflush(stdout);
        if (_options.onRun) _options.onRun(_result);
    }

    engine::World& _world;
    const AutoplayOptions& _options;
    Game* _game = nullptr;
    Character* _character = nullptr;
    RunResult _result;
    std::vector<std::shared_ptr<ActiveProp>> _seen;
    Character::CriticalHitType _lastHit = Character::CriticalHitType::None;
    std::uint64_t _lastHitFrame = 0;
    std::uint64_t _stuckFrame = 0;  // the frame the last guard crashed a runner that stood still
    std::uint64_t _overFrame = 0;   // the frame the run ended in, until it is reported
    double _runClock = 0;           // the run's clock after the last frame counted or skipped
    // Less than this of the run's clock in a frame is a frozen frame: the tutorial track holds the
    // clock by adding a float step back, which leaves a rounding trace far below a frame.
    static constexpr double kFrozen = 1e-6;
    bool _running = false;
    int _finished = 0;
};

}  // namespace

std::string RunResult::ToJson() const {
    nlohmann::ordered_json j;
    j["run"] = run;
    j["seed"] = seed;
    j["score"] = score;
    j["coins"] = coins;
    j["meters"] = meters;
    j["seconds"] = seconds;
    j["frames"] = frames;
    j["death"] = death;
    j["pickups"] = pickups;
    j["powerups"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : powerups) j["powerups"][k] = v;
    return j.dump();
}

int RunAutoplay(engine::World& world, const AutoplayOptions& options) {
    engine::Headless headless(world, options.frameTime);
    Autopilot bot(world, headless);
    RunWatcher watcher(world, options);
    headless.beforeFrame = [&] { bot.Think(); };
    const auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    // A run that neither ends nor times out, or a menu that never starts one, means the game is stuck.
    const long long stuckFrames =
        (long long)((options.maxSeconds > 0 ? options.maxSeconds * 2 + 60 : 3600) / options.frameTime);
    long long sinceProgress = 0;
    int lastFinished = 0;
    bool stuck = false;
    while (watcher.finished() < options.runs && !world.quitRequested) {
        if (Game* g = Game::Instance())
            if (Character* c = Character::Instance()) watcher.Attach(*g, *c);
        headless.Step();
        if (options.onFrame) options.onFrame();
        watcher.Observe();
        ++frames;
        if (watcher.finished() != lastFinished) {
            lastFinished = watcher.finished();
            sinceProgress = 0;
            bot.Reset();
        } else if (++sinceProgress > stuckFrames) {
            world.log.Write(engine::Log::Level::Error, "Autoplay: no run ended for a long time; stopping");
            stuck = true;
            break;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.print) {
        double score = 0, meters = 0;
        for (const auto& r : watcher.results) {
            score += double(r.score);
            meters += double(r.meters);
        }
        const double n = std::max<double>(1, double(watcher.results.size()));
        nlohmann::ordered_json s;
        s["runs"] = watcher.results.size();
        s["mean_score"] = std::llround(score / n);
        s["mean_meters"] = std::llround(meters / n);
        s["simulated_frames_per_second"] = std::llround(wall > 0 ? double(frames) / wall : 0);
        std::printf("%s\n", s.dump().c_str());
        std::fflush(stdout);
    }
    return stuck ? 1 : 0;
}
