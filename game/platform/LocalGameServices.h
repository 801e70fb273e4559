#pragma once
// The game-services package of a build without a network: the player signs in as the local player
// (answered on the next frame, as a real package answers later), scores go to the device's own
// leaderboard file, and showing the leaderboard opens the "LeaderboardUI" screen.
#include <string>

#include "game/platform/IGameServicesPackage.h"

namespace engine {
class World;
}

class LocalGameServices : public IGameServicesPackage {
public:
    static constexpr const char* kPlayerName = "You";

    explicit LocalGameServices(engine::World& world) : _world(world) {}

    void SignIn(SignInDone done) override;
    void SignOut() override { _signedIn = false; }
    void PostScore(int score) override;
    void ShowLeaderboard() override;
    void Update() override;

private:
    engine::World& _world;
    SignInDone _pending;
    bool _signedIn = false;
};
