/*
 * Works out how long a coin's pull lasts and moves the coin frame by frame to its target. Run
 * watches the coin's track object for a return to the pool, checks that on each frame, and calls
 * `arrived` only when the full time has passed with the coin still in place.
 */
#include "game/pickups/CoinMagnetPull.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/TrackObject.h"

float CoinMagnetPull::Duration(float distance, float pullSpeed) {
    Game* game = Game::Instance();
    const float speed = pullSpeed * (game ? game->NormalizedGameSpeed() : 1.f);
    // Written as a negation so that a speed that is not a number also gives 0.
    if (!(speed > 0) || !std::isfinite(speed) || !std::isfinite(distance)) return 0;
    // At pull speed 150 and a game speed factor of 1, a distance of 30 takes 0.2 seconds.
    return distance / speed;
}

engine::Sequence CoinMagnetPull::Run(engine::Ref<Coin> coin, engine::Ref<engine::GameObject> moved,
                                     engine::Ref<engine::GameObject> glow, float duration,
                                     std::function<engine::Vector3()> target, engine::Ref<Character> runner,
                                     std::function<void(Coin&, Character*)> arrived,
                                     std::shared_ptr<int> running) {
    // Tidies up however the pull ends, also when the sequence is stopped from outside.
    struct Guard {
        std::shared_ptr<int> running;
        engine::Ref<TrackObject> hook;
        engine::EventHandle off = 0, on = 0;
        bool returned = false;  // the handlers below point here; the guard removes them before it goes
        ~Guard() {
            if (running) --*running;
            if (TrackObject* t = hook.get()) {
                t->OnDeactivate.Remove(off);
                t->OnActivate.Remove(on);
            }
        }
    } guard{running, coin ? coin->GetComponent<TrackObject>() : nullptr};
    // Raised before the first exit, so the guard's decrement always has its match.
    if (running) ++*running;
    // Deactivated by its emitter, or activated again by a new one after a trip through the pool.
    if (TrackObject* t = guard.hook.get()) {
        guard.off = t->OnDeactivate.Add([r = &guard.returned] { *r = true; });
        guard.on = t->OnActivate.Add([r = &guard.returned] { *r = true; });
    }
    if (!coin || !moved) co_return;

    const engine::Vector3 start = moved->transform().position();
    const engine::Vector3 glowStart = glow ? glow->transform().position() : engine::Vector3(0);
    const float startTime = engine::Time::time();
    while (true) {
        Coin* c = coin.get();
        engine::GameObject* m = moved.get();
        if (!c || !m || c->inPool() || guard.returned) co_return;
        // A duration of 0 gives t = 1 on the first pass, so the coin arrives without waiting a
        // frame.
        const float t = duration > 0 ? engine::Clamp01((engine::Time::time() - startTime) / duration) : 1.f;
        const engine::Vector3 to = target();
        // The start is fixed but the target is fresh, so at t = 1 the coin is exactly on it.
        // Halfway through the time, t * t is 0.25: a quarter of the way.
        m->transform().SetPosition(engine::Lerp(start, to, t * t));
        if (engine::GameObject* g = glow.get())
            g->transform().SetPosition(engine::Lerp(glowStart, to, t * t));
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
    if (Coin* c = coin.get()) arrived(*c, runner.get());
}
