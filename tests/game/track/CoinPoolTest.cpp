// Coins: pool accounting across lay -> collect -> take back -> trim, line lengths, the collection
// counters, the pitch ladder of the coin sound and the collection flashes.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/scoring/GameStats.h"
#include "game/track/Coin.h"
#include "game/track/CoinLine.h"
#include "game/track/CoinPool.h"
#include "game/track/PickupParticles.h"
#include "game/track/TrackObject.h"
#include "game/track/TrackPiece.h"
#include "support/WorldFixture.h"

namespace {

class CoinTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A pool with three idle coins, trimming slowly enough to watch it.
        nlohmann::json components = nlohmann::json::array();
        components.push_back({{"type", "CoinPool"}, {"cleanupIntervalInSeconds", 5}});
        nlohmann::json pool = {
            {"name", "CoinPool"}, {"components", components}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 3; ++i) pool["children"].push_back({{"template", "Prefabs/Coin"}});
        poolObject = world().InstantiateJson(pool);
        ASSERT_NE(poolObject, nullptr);
        pool_ = poolObject->GetComponent<CoinPool>();
    }
    CoinLine& MakeLine(float length, float spacing, float y = 0) {
        nlohmann::json components = nlohmann::json::array();
        components.push_back({{"type", "TrackObject"}});
        components.push_back({{"type", "CoinLine"}, {"length", length}, {"coinSpacing", spacing}});
        nlohmann::json line = {{"name", "line"}, {"position", {0, y, 100}}, {"components", components}};
        return *world().InstantiateJson(line)->GetComponent<CoinLine>();
    }
    static void Activate(engine::Component& c) { TrackObject::On(c.gameObject()).Activate(); }
    static void Deactivate(engine::Component& c) { TrackObject::On(c.gameObject()).Deactivate(); }

    engine::GameObject* poolObject = nullptr;
    CoinPool* pool_ = nullptr;
};

TEST_F(CoinTest, PoolAccountingAcrossLayCollectTakeBackAndTrim) {
    // The first trimming pass runs at once: three idle coins are all destroyed.
    Step();
    EXPECT_EQ(pool_->coins.size(), 0u);

    CoinLine& a = MakeLine(100, 15);
    CoinLine& b = MakeLine(30, 15);
    Activate(a);
    Activate(b);
    ASSERT_EQ(a.activeCoins.size(), 7u);  // 0, 15, ..., 90
    ASSERT_EQ(b.activeCoins.size(), 2u);
    EXPECT_EQ(pool_->numberOfActiveCoins, 9);
    EXPECT_EQ(pool_->numberOfActiveCoins_high, 9);
    std::set<Coin*> lent;
    for (auto* line : {&a, &b})
        for (auto& c : line->activeCoins) lent.insert(c.get());
    EXPECT_EQ(lent.size(), 9u) << "a coin was lent twice";

    Coin& first = *a.activeCoins[0];
    EXPECT_TRUE(first.canPickup);
    first.NotifyPickup(nullptr);
    first.NotifyPickup(nullptr);  // a second trigger counts nothing
    EXPECT_EQ(int(GameStats::Instance().coins), 1);
    EXPECT_EQ(pool_->numberOfActiveCoins, 9) << "a collected coin stays lent";

    Deactivate(a);
    EXPECT_EQ(pool_->numberOfActiveCoins, 2);
    EXPECT_EQ(pool_->coins.size(), 7u);
    pool_->Put(first);  // already idle: ignored
    EXPECT_EQ(pool_->numberOfActiveCoins, 2);
    EXPECT_EQ(pool_->coins.size(), 7u);
    EXPECT_FLOAT_EQ(first.transform().position().y, -1000.f);

    // Laid again: the idle coins are reused, collectable again, and nothing new is made.
    Activate(a);
    EXPECT_EQ(pool_->coins.size(), 0u);
    EXPECT_TRUE(a.activeCoins[0]->canPickup);
    Deactivate(a);
    Deactivate(b);
    EXPECT_EQ(pool_->numberOfActiveCoins, 0);
    EXPECT_EQ(pool_->numberOfActiveCoins_high, 9);

    // Nine idle: the next pass (5 s later) destroys numDeletedPerCleanup + 1 = 5 of them.
    StepSeconds(5.1f);
    EXPECT_EQ(pool_->coins.size(), 4u);
    StepSeconds(5.1f);
    EXPECT_EQ(pool_->coins.size(), 0u);
}

// Trimming takes coins out of play on the same schedule, but within the reserve it keeps them:
// the next coins lent are those brought back, and only coins beyond the reserve are freed.
TEST_F(CoinTest, TheReserveIsBuiltAheadAndTrimmedCoinsWithinItAreKeptAndBroughtBack) {
    pool_->SetReserve(6);
    Step(3);  // a few a frame, each out of play at the end of its frame
    EXPECT_EQ(pool_->SpareCount(), 6);
    EXPECT_EQ(pool_->coins.size(), 0u) << "none idle: the spares wait out of play";

    // Laid: the six spares are lent before anything is built, and one more is built.
    CoinLine& line = MakeLine(100, 15);
    const std::size_t withSpares = world().objectCount();
    Activate(line);
    ASSERT_EQ(line.activeCoins.size(), 7u);
    EXPECT_EQ(pool_->SpareCount(), 0);
    const std::size_t perCoin = world().objectCount() - withSpares;
    ASSERT_GT(perCoin, 0u);
    for (auto& c : line.activeCoins) {
        EXPECT_TRUE(c->gameObject().activeInHierarchy());
        EXPECT_TRUE(c->canPickup);
    }
    std::vector<engine::Ref<Coin>> returned(line.activeCoins.begin(), line.activeCoins.end());
    Deactivate(line);

    // Seven idle, the next pass trims five: the first is beyond the reserve and freed, four are
    // kept out of play, and nothing is built ahead while the reserve is full.
    const std::size_t before = world().objectCount();
    StepSeconds(5.1f);
    EXPECT_EQ(pool_->coins.size(), 2u);
    EXPECT_EQ(pool_->SpareCount(), 4);
    EXPECT_EQ(world().objectCount(), before - perCoin) << "one coin freed";
    std::vector<Coin*> kept;
    for (auto& c : returned)
        if (Coin* coin = c.get()) kept.push_back(coin);
    ASSERT_EQ(kept.size(), 6u);

    // Laid again: the two idle and the four kept come back, one more is built.
    Activate(line);
    ASSERT_EQ(line.activeCoins.size(), 7u);
    EXPECT_EQ(pool_->SpareCount(), 0);
    EXPECT_EQ(world().objectCount(), before);
    std::set<Coin*> lent;
    for (auto& c : line.activeCoins) lent.insert(c.get());
    for (Coin* c : kept) EXPECT_TRUE(lent.count(c)) << "a kept coin is lent again";
}

// The reserve is the fullest piece's coins (every emitter counted, switched-off alternatives too)
// times the most pieces laid at once.
TEST_F(CoinTest, ReserveCoversTheFullestPieceOverTheLaidStretch) {
    auto piece = [&](const char* name, float zSize, float lineLength) {
        nlohmann::json line = {{"components",
                                {{{"type", "TrackObject"}},
                                 {{"type", "CoinLine"}, {"length", lineLength}, {"coinSpacing", 15}}}}};
        nlohmann::json single = {{"active", false},
                                 {"components", {{{"type", "TrackObject"}}, {{"type", "CoinPlaceholder"}}}}};
        nlohmann::json j = {{"name", name},
                            {"components", {{{"type", "TrackPiece"}, {"zSize", zSize}}}},
                            {"children", {line, single}}};
        return world().InstantiateJson(j)->GetComponent<TrackPiece>();
    };
    TrackPiece* fullShort = piece("a", 400, 100);  // 7 + 1 coins
    TrackPiece* thinLong = piece("b", 800, 30);    // 2 + 1
    EXPECT_EQ(CoinPool::CoinsHeldBy(fullShort->gameObject(), 200), 8);
    struct Case {
        std::vector<TrackPiece*> pieces;
        float ahead, cleanUp;
        int coins;
    };
    // clang-format off
    const Case cases[] = {
        {{fullShort}, 700, 2000, (8 + 1) * 8},             // 3100 / 400 -> 8 pieces apart, 9 laid
        {{fullShort, thinLong}, 700, 2000, (9 + 1) * 8},   // the longest piece widens the stretch
        {{thinLong}, 0, 0, (1 + 1) * 3},
        {{}, 700, 2000, 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CoinPool::CoinsForPieces(c.pieces, c.ahead, c.cleanUp, 200), c.coins)
            << c.pieces.size() << " pieces, ahead " << c.ahead;
}

TEST_F(CoinTest, LinesOfNoLengthOrNoSpacingHoldNoCoins) {
    struct Case {
        float length, spacing;
        std::size_t coins;
    };
    const Case cases[] = {{100, 15, 7}, {0, 15, 0}, {100, 0, 0}, {100, -5, 0}, {15, 15, 1}};
    for (const Case& c : cases) {
        CoinLine& line = MakeLine(c.length, c.spacing);
        Activate(line);
        EXPECT_EQ(line.activeCoins.size(), c.coins) << "length " << c.length << " spacing " << c.spacing;
        Deactivate(line);
    }
    EXPECT_EQ(pool_->numberOfActiveCoins, 0);
}

TEST_F(CoinTest, CollectedCoinsCountByFlagHeightAndLane) {
    engine::GameObject& runner = world().CreateObject("Character");
    Character& character = runner.AddComponent<Character>();
    struct Case {
        bool doubleCoins;
        float runnerY;
        int lane;
        int coins, inAir, left, center, right;
    };
    const Case cases[] = {
        {false, 0, 0, 1, 0, 1, 0, 0},
        {true, 0, 1, 2, 0, 0, 1, 0},
        {false, 30, 2, 1, 1, 0, 0, 1},
    };
    CoinLine& line = MakeLine(15, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "double " << c.doubleCoins << " y " << c.runnerY << " lane " << c.lane);
        GameStats& stats = GameStats::Instance();
        stats.Reset();
        stats.coinsInAir = 0;
        stats.coinsCollectedOnLeftTrack = 0;
        stats.coinsCollectedOnCenterTrack = 0;
        stats.coinsCollectedOnRightTrack = 0;
        PlayerInfo::Instance().SetHasDoubleCoins(c.doubleCoins);
        runner.transform().SetPosition({0, c.runnerY, 0});
        character.trackIndex = c.lane;
        Activate(line);
        line.activeCoins[0]->character = &character;
        line.activeCoins[0]->NotifyPickup(nullptr);
        Deactivate(line);
        EXPECT_EQ(int(stats.coins), c.coins);
        EXPECT_EQ(int(stats.coinsInAir), c.inAir);
        EXPECT_EQ(int(stats.coinsCollectedOnLeftTrack), c.left);
        EXPECT_EQ(int(stats.coinsCollectedOnCenterTrack), c.center);
        EXPECT_EQ(int(stats.coinsCollectedOnRightTrack), c.right);
    }
}

TEST_F(CoinTest, CoinPitchClimbsInTheAirAndResetsOnSurfaces) {
    engine::GameObject& holder = world().CreateObject("particles");
    PickupParticles& particles = holder.AddComponent<PickupParticles>();
    engine::GameObject& coinObject = *world().Instantiate("Prefabs/Coin");
    Coin& coin = *coinObject.GetComponent<Coin>();
    auto pitchAt = [&](float y) {
        coinObject.transform().SetPosition({0, y, 0});
        particles.PickedupCoin(coin);
        return particles.CoinPickup.minPitch;
    };
    const float semitone = std::pow(2.f, 1.f / 12.f);
    EXPECT_FLOAT_EQ(pitchAt(0), 1.f);
    EXPECT_NEAR(pitchAt(15), semitone, 1e-5f);
    EXPECT_NEAR(pitchAt(40), semitone * semitone, 1e-5f);
    for (int i = 0; i < 20; ++i) pitchAt(15);
    EXPECT_EQ(particles.coinStairway, 16);
    EXPECT_NEAR(pitchAt(15), 0.5f * std::pow(2.f, 28.f / 12.f), 1e-4f) << "the ladder stops after 16 steps";
    struct Surface {
        float y;
        bool resets;
    };
    const Surface surfaces[] = {{0.05f, true}, {8.8f, true},  {10.f, true},   {29.f, true},
                                {35.f, true},  {8.9f, false}, {10.1f, false}, {34.9f, false}};
    for (const Surface& s : surfaces) {
        pitchAt(15);
        pitchAt(15);
        pitchAt(s.y);
        EXPECT_EQ(particles.coinStairway == 0, s.resets) << "y " << s.y;
    }
    // Jetpack-height coins follow their own count and leave the ladder at its foot.
    particles.flyCount = 0;
    EXPECT_FLOAT_EQ(pitchAt(95), 1.f);
    EXPECT_EQ(particles.flyCount, 1);
    EXPECT_EQ(particles.coinStairway, 0);
    EXPECT_NEAR(pitchAt(95), std::pow(2.f, particles.compressCurve.Evaluate(1.f / 48.f)), 1e-5f);
    EXPECT_NEAR(pitchAt(15), semitone, 1e-5f) << "an air coin after the flight starts the ladder again";
}

// The collection flashes fade out in their own colour. Run down to black instead, they drew a large
// dark square around the runner at every power-up pickup (a jetpack's take-off most of all).
TEST_F(CoinTest, PickupFlashesFadeOutInTheirOwnColourAndHide) {
    engine::GameObject* holder = world().Instantiate("Prefabs/CharacterStats");
    ASSERT_NE(holder, nullptr);
    PickupParticles& particles = *holder->GetComponent<PickupParticles>();
    engine::GameObject& coinObject = *world().Instantiate("Prefabs/Coin");
    struct Case {
        const char* name;
        std::function<void()> start;
        PickupParticles::EffectDetails& effect;
    } cases[] = {
        {"power-up", [&] { particles.PickedupPowerUp(); }, particles.powerupEffect},
        {"coin", [&] { particles.PickedupCoin(*coinObject.GetComponent<Coin>()); }, particles.coinEffect}};
    for (Case& c : cases) {
        auto* flash = c.effect.target->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(flash, nullptr) << c.name;
        const engine::Color authored = flash->color;
        c.start();
        float alpha = authored.a;
        for (int frame = 0; frame < 60 && flash->enabled(); ++frame) {
            EXPECT_FLOAT_EQ(flash->color.r, authored.r) << c.name << " frame " << frame;
            EXPECT_FLOAT_EQ(flash->color.g, authored.g) << c.name << " frame " << frame;
            EXPECT_LE(flash->color.a, alpha + 1e-6f) << c.name << " frame " << frame;
            alpha = flash->color.a;
            Step();
        }
        EXPECT_FALSE(flash->enabled()) << c.name << ": hidden at the end";
        EXPECT_NEAR(alpha, 0, 0.1f) << c.name << ": faded out before it hides";
    }
}

}  // namespace
