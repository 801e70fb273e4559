#pragma once
// What the game needs of a game-services package: signing in (answered later through the callback),
// signing out, posting a score to the leaderboard and showing it. Only the bridge calls it.
#include <functional>
#include <string>

class IGameServicesPackage {
public:
    using SignInDone = std::function<void(bool success, const std::string& playerName)>;
    virtual ~IGameServicesPackage() = default;

    virtual void SignIn(SignInDone done) = 0;
    virtual void SignOut() = 0;
    virtual void PostScore(int score) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void Update() {}
};
