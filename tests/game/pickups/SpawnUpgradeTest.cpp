// Spawn selection with a forced random source: the start distance, the spacing between pickups, the
// per-kind minimum distance, the draw against the running sums, weight 0, the jetpack rules, and a
// pickup shown and hidden whole.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/TrackType.h"
#include "game/data/Upgrades.h"
#include "game/pickups/SpawnUpgrade.h"
#include "game/pickups/SpawnUpgradeManager.h"
#include "game/track/IPickup.h"
#include "game/track/TrackObject.h"
#include "support/WorldFixture.h"

namespace {

class SpawnUpgradeTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Manager().sectionSource = [this] { return section; };
        Manager().Restart();
    }
    SpawnUpgradeManager& Manager() { return SpawnUpgradeManager::Instance(); }

    // A spawn point made from the shipped template, placed at world z.
    SpawnUpgrade& MakeSpawnPoint(float z) {
        engine::GameObject* go = world().Instantiate("Prefabs/Pickups/SpawnPoint");
        EXPECT_NE(go, nullptr);
        go->transform().SetPosition({0, 0, z});
        auto* spawn = go->GetComponent<SpawnUpgrade>();
        spawn->InitializeRandomizer();
        return *spawn;
    }
    // Forces the next draw to give r out of 0..total.
    void ForceDraw(int r) {
        long long total = 0;
        for (auto* k : Manager().pickups)
            if (k->spawnZ < 1e30f) total += k->spawnProbability;
        Manager().randomGen.Force((double(r) + 0.5) / double(total + 1));
    }
    // Which pickup the spawn point shows ("" for none), checking the other kinds are off.
    std::string Shown(float z, int r = 0) {
        SpawnUpgrade& spawn = MakeSpawnPoint(z);
        ForceDraw(r);
        std::vector<engine::GameObject*> visit;
        Manager().PerformSelection(spawn, visit);
        Manager().randomGen.ClearForced();
        if (visit.empty()) return "";
        EXPECT_EQ(visit.size(), 1u);
        return visit[0]->name;
    }

    // A normal section with the runner well inside it.
    SpawnUpgradeManager::Section section{int(TrackType::Normal), 12000, 12000, 6000};
};

TEST_F(SpawnUpgradeTest, KindsComeFromTheUpgradeTable) {
    // multiplier 20, jetpack 10, super shoes 15, magnet 20, key 4; minimum metres x 8
    const int weights[] = {20, 10, 15, 20, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Manager().pickups[std::size_t(i)]->spawnProbability, weights[i]);
    EXPECT_FLOAT_EQ(Manager().flypackPickup.spawnDistanceMin, 600 * 8.f);
    EXPECT_FLOAT_EQ(Manager().spawnZ, 2000.f);
    EXPECT_FLOAT_EQ(Manager().spawnSpacing, 2400.f);
}

TEST_F(SpawnUpgradeTest, DrawTakesTheFirstRunningSumAtOrAboveR) {
    // running sums 20, 30, 45, 65, 69 over 0..69
    struct Case {
        int r;
        const char* shown;
    };
    const Case cases[] = {{0, "DoubleMultiplier"},
                          {20, "DoubleMultiplier"},
                          {21, "Flypack"},
                          {30, "Flypack"},
                          {31, "SuperShoes"},
                          {45, "SuperShoes"},
                          {46, "CoinMagnet"},
                          {65, "CoinMagnet"},
                          {66, "Gem"},
                          {69, "Gem"}};
    for (const Case& c : cases) {
        Manager().Restart();
        EXPECT_EQ(Shown(5000, c.r), c.shown) << "r = " << c.r;
    }
}

TEST_F(SpawnUpgradeTest, StartDistanceSpacingAndMinimumDistance) {
    EXPECT_EQ(Shown(2000), "") << "nothing at or before 250 m";
    EXPECT_EQ(Shown(2001, 0), "DoubleMultiplier");
    EXPECT_EQ(Shown(4401, 0), "") << "the spacing of 2400 is not yet over";
    // The multiplier (minimum 2400) is now past its own distance too; r = 0 still picks it first.
    EXPECT_EQ(Shown(4402, 0), "DoubleMultiplier");
    // The jetpack drawn at 7000 is not a candidate again before 7000 + 4800.
    EXPECT_EQ(Shown(7000, 21), "Flypack");
    Manager().spawnZ = 0;  // lift the spacing to look at the kind alone
    std::vector<PropType> candidates;
    for (auto* k : Manager().pickups)
        if (k->spawnZ < 11800) candidates.push_back(k->type);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), PropType::flypack), 0);
}

TEST_F(SpawnUpgradeTest, NoCandidateLeavesTheSpacingAlone) {
    for (auto* k : Manager().pickups) k->spawnZ = 1e9f;
    EXPECT_EQ(Shown(5000), "");
    EXPECT_FLOAT_EQ(Manager().spawnZ, 2000.f);
}

TEST_F(SpawnUpgradeTest, AllWeightsZeroShowTheFirstCandidate) {
    for (auto* k : Manager().pickups) k->spawnProbability = 0;
    Manager().flypackPickup.spawnZ = 1e9f;
    Manager().doubleScoreMultiplier.spawnZ = 1e9f;
    EXPECT_EQ(Shown(3000, 0), "SuperShoes");
}

TEST_F(SpawnUpgradeTest, JetpackIsSwappedNearSectionEndsAndInThemedSections) {
    struct Case {
        const char* name;
        int trackType;
        float distanceToEnd;  // LastMoveZ - runner z
        const char* shown;
    };
    const Case cases[] = {
        {"1999 before the end", int(TrackType::Normal), 1999, "CoinMagnet"},
        {"2000 before the end", int(TrackType::Normal), 2000, "Flypack"},
        {"mid section", int(TrackType::Normal), 6000, "Flypack"},
        {"just after the start", int(TrackType::Normal), 10001, "CoinMagnet"},
        {"forest", int(TrackType::Forest), 6000, "DoubleMultiplier"},
        {"railway", int(TrackType::RailWay), 6000, "DoubleMultiplier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().Restart();
        section = {c.trackType, 12000, 12000, 12000 - c.distanceToEnd};
        EXPECT_EQ(Shown(5000, 21), c.shown);
        // The jetpack's own distance counts from here whatever was shown; the stand-in's does not move.
        EXPECT_FLOAT_EQ(Manager().flypackPickup.spawnZ, 5000 + 4800.f);
        if (std::string(c.shown) != "Flypack") {
            EXPECT_EQ(Manager().magnetBooster.spawnZ, std::numeric_limits<float>::lowest());
            EXPECT_EQ(Manager().doubleScoreMultiplier.spawnZ, std::numeric_limits<float>::lowest());
        }
    }
}

TEST_F(SpawnUpgradeTest, LetterAndMysteryBoxAreNeverTouched) {
    SpawnUpgrade& spawn = MakeSpawnPoint(5000);
    std::vector<engine::GameObject*> visit;
    Manager().PerformSelection(spawn, visit);
    ASSERT_TRUE(spawn.dailyLetter && spawn.mysteryBox);
    EXPECT_FALSE(spawn.dailyLetter->activeSelf());
    EXPECT_FALSE(spawn.mysteryBox->activeSelf());
    for (auto* obj : visit) EXPECT_NE(obj, spawn.dailyLetter.get());
}

TEST(SpawnUpgradeManagerTest, AMissingUpgradeRowWeighsNothingAndSaysSo) {
    engine::WorldOptions o;
    o.echoLog = false;
    engine::World world(o);
    Upgrades::Instance().LoadFile();
    Upgrades::Instance().upgrades.erase(PropType::gem);
    SpawnUpgradeManager& manager = SpawnUpgradeManager::Instance();
    EXPECT_EQ(manager.gem.spawnProbability, 0);
    EXPECT_TRUE(world.log.Contains("No upgrade row for pickup kind \"gem\""));
}

TEST(SpawnUpgradeManagerTest, TheSameSeedDrawsTheSameSequence) {
    auto draws = [](std::uint64_t seed) {
        engine::WorldOptions o;
        o.echoLog = false;
        o.seed = seed;
        engine::World world(o);
        SpawnUpgradeManager& m = SpawnUpgradeManager::Instance();
        m.sectionSource = [] { return SpawnUpgradeManager::Section{0, 12000, 12000, 6000}; };
        std::vector<PropType> out;
        for (float z = 2001; z < 200000; z += 2401)
            if (auto* k = m.Draw(z)) out.push_back(k->type);
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

// A collected or taken-back pickup vanishes whole: every part of its look hides, not just the first
// mesh (a key used to leave its shaft and teeth hanging in the air), and all of it comes back when
// its piece is laid again.
TEST_F(SpawnUpgradeTest, APickupHidesAndShowsEveryPartOfItsLook) {
    for (const char* kind : {"CoinMagnet", "DoubleMultiplier", "Flypack", "SpringJump", "SuperShoes", "Chest",
                             "SuperChest", "Gem", "DailyLetter"}) {
        engine::GameObject* go = world().Instantiate(std::string("Prefabs/Pickups/") + kind);
        ASSERT_NE(go, nullptr) << kind;
        IPickup* pickup = go->GetComponent<IPickup>();
        ASSERT_NE(pickup, nullptr) << kind;
        const auto parts =
            go->transform().Find("model")->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_GT(parts.size(), 1u) << kind << " is built of parts";
        const auto shown = [&] {
            int n = 0;
            for (const engine::MeshRenderer* r : parts) n += r->enabled() ? 1 : 0;
            return n;
        };
        TrackObject::On(*go).Activate();
        EXPECT_EQ(shown(), int(parts.size())) << kind << " is shown whole";
        TrackObject::On(*go).Deactivate();
        EXPECT_EQ(shown(), 0) << kind << " leaves parts behind";
    }
}

}  // namespace
