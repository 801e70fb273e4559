/*
 * Answers a sign-in with success on the next Update, and hands scores and the board's display to
 * the local leaderboard and the screen controller.
 */
#include "game/platform/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/LocalLeaderboard.h"
#include "game/ui/UIScreenController.h"

void LocalGameServices::SignIn(SignInDone done) { _pending = std::move(done); }

void LocalGameServices::Update() {
    if (!_pending) return;
    // Moved out and cleared before the call, so a SignIn made inside the callback waits for the
    // next Update.
    SignInDone done = std::move(_pending);
    _pending = nullptr;
    _signedIn = true;
    done(true, kPlayerName);
}

void LocalGameServices::PostScore(int score) {
    _world.Service<LocalLeaderboard>().Post(_world, score, kPlayerName);
}

void LocalGameServices::ShowLeaderboard() {
    if (UIScreenController* ui = UIScreenController::Instance()) ui->PushScreen("LeaderboardUI");
}
