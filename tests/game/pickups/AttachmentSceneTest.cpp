// The attachments in the game scene: what the character carries, the coin magnet's pulls and height
// bands, the long-range magnet and its holders, and the debug grant.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/pickups/AttachmentFixture.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/CharacterAttachmentGrant.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/LongMagnet.h"
#include "game/pickups/ScoreMultiplierAttachment.h"
#include "game/pickups/SuperShoes.h"
#include "game/run/Character.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/Coin.h"
#include "game/track/CoinPool.h"
#include "game/track/OnTriggerObject.h"
#include "game/track/TrackObject.h"

namespace {

class AttachmentSceneTest : public AttachmentFixture {};

TEST_F(AttachmentSceneTest, TheSceneCarriesEveryAttachmentAndBootsCleanly) {
    EXPECT_NE(attachments->CoinMagnet(), nullptr);
    EXPECT_NE(attachments->Multiplier(), nullptr);
    EXPECT_NE(attachments->SuperShoes(), nullptr);
    EXPECT_NE(attachments->Helmet(), nullptr);
    EXPECT_NE(LongMagnet::Instance(), nullptr);
    EXPECT_NE(Flypack::Instance(), nullptr);
    StartRun();
    // Checked after the run has started, so errors logged during the start count as well as those
    // from loading the scene.
    ExpectNoErrors();
}

TEST(CoinMagnetHeightBands, ACoinIsPulledOnlyFromTheCharactersOwnBand) {
    // The cases describe three bands: below 0, from 0 up to but not including 70, and from 70
    // upwards. An edge belongs to the band above it, so 69.9 and 70 are apart while 70 and 95 are
    // together. Distance plays no part: a character at 95 pulls a coin at 75, but one at 69.9 does
    // not pull one at 70.
    struct Case {
        float characterY, coinY;
        bool pulled;
    } cases[] = {
        {0, 0, true},       {0, 69.9f, true}, {0, 75, false}, {95, 75, true},    {70, 70, true},
        {69.9f, 70, false}, {-5, -1, true},   {-5, 0, false}, {0, -0.1f, false}, {120, 0, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CoinMagnetAttachment::SameHeightBand(k.characterY, k.coinY), k.pulled)
            << "character " << k.characterY << ", coin " << k.coinY;
}

class CoinMagnetSceneTest : public AttachmentFixture {
protected:
    // The run has to be going before the magnet is added, and the Step after Add is what starts
    // it. The tests below therefore begin with an active magnet and its volume open.
    void SetUp() override {
        AttachmentFixture::SetUp();
        StartRun();
        magnet = attachments->CoinMagnet();
        ASSERT_NE(magnet, nullptr);
        attachments->Add(*magnet);
        Step();
        ASSERT_TRUE(magnet->IsActive());
    }
    // Only the coins a test hands to the magnet itself are pulled (the track's own stay put, and those
    // already on their way arrive first).
    void CloseTheVolume() {
        // Switching the collider off stops new coins from entering but does not end pulls already
        // under way, so the wait is needed before a test can count exactly.
        character->coinMagnetCollider->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
        ASSERT_TRUE(RunUntil([&] { return magnet->PullsRunning() == 0; }, 2));
    }
    // Looked up on each call because the part moves with the character.
    engine::Vector3 MagnetPosition() const {
        return CharacterAttachment::FindCharacterPart("meshCoinMagnet")->transform().position();
    }
    // A coin from the pool, lent out and collectable, at `offset` from the character.
    Coin* LendCoin(engine::Vector3 offset) {
        Coin* coin = CoinPool::Instance()->GetCoin();
        coin->transform().SetPosition(character->transform().position() + offset);
        // The coin is placed first and activated after, so it becomes collectable at its final
        // position.
        TrackObject::On(coin->gameObject()).Activate();
        return coin;
    }
    CoinMagnetAttachment* magnet = nullptr;
};

TEST_F(CoinMagnetSceneTest, CoinsInTheVolumeFlyToTheMagnetAndCountAsMagnetCoins) {
    GameStats& stats = GameStats::Instance();
    const int coins = stats.coins, magnetCoins = stats.coinsCoinMagnet;
    Coin* nearBy = LendCoin({20, 2, 45});  // next lane, ahead, on the ground: pulled
    Coin* high = LendCoin({0, 75, 40});    // at jetpack height: not pulled from the ground
    // One frame lets the open volume notice both coins.
    Step();
    EXPECT_FALSE(nearBy->pickupCollider->enabled()) << "the volume took it: its collider is off for the pull";
    // canPickup turns false on collection, which makes it the sign that the coin has arrived.
    ASSERT_TRUE(RunUntil([&] { return !nearBy->canPickup; }, 1.5f));
    // At least one more, not exactly one: the volume is open and the track's own coins may be
    // collected in the same time.
    EXPECT_GE(stats.coins, coins + 1);
    EXPECT_GE(stats.coinsCoinMagnet, magnetCoins + 1);
    EXPECT_LT(glm::length(nearBy->transform().position() - MagnetPosition()), 1.f)
        << "collected at the magnet";
    EXPECT_TRUE(high->canPickup) << "a coin above 70 stays while the runner is on the ground";
}

TEST_F(CoinMagnetSceneTest, APullIsDroppedWhenItsCoinGoesBackAndNeverDividesByZeroSpeed) {
    // With the volume closed, each pull comes from a direct CoinTriggerHit call, so the running
    // pulls and magnet coins can be compared exactly.
    CloseTheVolume();
    GameStats& stats = GameStats::Instance();
    const int magnetCoins = stats.coinsCoinMagnet;

    Coin* returned = LendCoin({0, 2, 60});
    ASSERT_NE(returned->pickupCollider.get(), nullptr);
    magnet->CoinTriggerHit(*returned->pickupCollider);
    EXPECT_EQ(magnet->PullsRunning(), 1);
    // A few frames in flight, so that the coin is returned in the middle of its pull and not
    // before it has moved.
    Step(3);
    CoinPool::Instance()->Put(*returned);  // its piece was taken back
    Step();
    EXPECT_EQ(magnet->PullsRunning(), 0) << "the pull ends with the coin's return";
    // Leaves time in which a pull that had wrongly survived would reach the magnet and raise the
    // count.
    StepSeconds(1);
    EXPECT_EQ(stats.coinsCoinMagnet, magnetCoins);

    Coin* deactivated = LendCoin({0, 2, 60});
    magnet->CoinTriggerHit(*deactivated->pickupCollider);
    Step(2);
    // The second way to lose a coin: it is switched off where it is and not handed back to the
    // pool. It must not be counted either.
    TrackObject::On(deactivated->gameObject()).Deactivate();
    StepSeconds(1);
    EXPECT_EQ(stats.coinsCoinMagnet, magnetCoins);

    Coin* standing = LendCoin({0, 2, 60});
    // The speed is set just before the hit and no frame is stepped afterwards, so the coin has to
    // be collected inside the CoinTriggerHit call itself.
    game->currentSpeed = 0;  // a standing run: the pull ends at once instead of never
    magnet->CoinTriggerHit(*standing->pickupCollider);
    EXPECT_EQ(stats.coinsCoinMagnet, magnetCoins + 1);
    EXPECT_EQ(magnet->PullsRunning(), 0);
}

TEST_F(CoinMagnetSceneTest, TheMagnetKeepsRunningThroughAJetpackFlightAndPullsAtFlightHeight) {
    GameStats& stats = GameStats::Instance();
    const float before = magnet->PowerupRecord()->timeLeft;
    game->StartFlypack();
    // Waits until the character is well above 70, so that a coin lent at its height falls in the
    // upper band.
    ASSERT_TRUE(RunUntil([&] { return character->transform().position().y > 90; }, 3));
    EXPECT_TRUE(attachments->IsActive(*magnet));
    EXPECT_LT(magnet->PowerupRecord()->timeLeft, before) << "the magnet's timer is not frozen in flight";
    // Closed only now, since the checks before it need no exact count; coins caught on the way up
    // arrive before the count is read.
    CloseTheVolume();
    const int magnetCoins = stats.coinsCoinMagnet;
    // No height offset: the coin is level with the flying character, and the test hands it over
    // directly because the volume is closed.
    Coin* high = LendCoin({0, 0, 50});
    magnet->CoinTriggerHit(*high->pickupCollider);
    ASSERT_TRUE(RunUntil([&] { return stats.coinsCoinMagnet == magnetCoins + 1; }, 1));
}

// ---------------------------------------------------------------------------------------------
// The long-range magnet

class LongMagnetSceneTest : public AttachmentFixture {
protected:
    void SetUp() override {
        AttachmentFixture::SetUp();
        StartRun();
        longMagnet = LongMagnet::Instance();
        shoes = attachments->SuperShoes();
        ASSERT_NE(longMagnet, nullptr);
        ASSERT_NE(shoes, nullptr);
    }
    LongMagnet* longMagnet = nullptr;
    SuperShoes* shoes = nullptr;
};

// The magnet stays on as long as one hold is left. A holder is known by its address, so the value
// of the int does not matter, but Activate and Deactivate must be given the same object.
TEST_F(LongMagnetSceneTest, EachHolderReleasesOnlyItsOwnHold) {
    const int helmetHolder = 0;  // stands for a helmet ability holding the magnet
    attachments->Add(*shoes);
    Step();
    EXPECT_TRUE(longMagnet->IsOn());
    longMagnet->Activate(&helmetHolder);
    shoes->SetStop(CharacterAttachment::StopFlag::Halt);
    // The halt only sets a flag; the shoes end and release their hold when their sequence next
    // runs.
    Step(2);
    EXPECT_FALSE(shoes->isActive);
    EXPECT_TRUE(longMagnet->IsOn()) << "the shoes' end leaves the helmet's hold";
    longMagnet->Deactivate(&helmetHolder);
    EXPECT_FALSE(longMagnet->IsOn());
}

TEST_F(LongMagnetSceneTest, ANewRunReleasesHoldsLeftFromTheLastOne) {
    const int holder = 0;
    longMagnet->Activate(&holder);
    BackToMenu();
    EXPECT_TRUE(longMagnet->IsOn()) << "nothing released it on the way to the menu";
    // No settling time, so the hold must already be gone when the running state becomes active.
    StartRun(0);
    EXPECT_FALSE(longMagnet->IsOn());
}

// Unlike the coin magnet, this one has no height bands: the coin lies 75 above a runner on the
// ground and is still pulled in.
TEST_F(LongMagnetSceneTest, PullsCoinsAtAnyHeightAndCollectsAPowerUpAtOnce) {
    attachments->Add(*shoes);
    Step();
    GameStats& stats = GameStats::Instance();
    const int coins = stats.coins, magnetCoins = stats.coinsCoinMagnet;
    Coin* high = CoinPool::Instance()->GetCoin();
    high->transform().SetPosition(character->transform().position() + engine::Vector3(0, 75, 80));
    TrackObject::On(high->gameObject()).Activate();
    // The hit is passed in by hand, so the test does not depend on the reach of the long magnet's
    // volume.
    longMagnet->CoinHit(*high->pickupCollider);
    ASSERT_TRUE(RunUntil([&] { return stats.coins == coins + 1; }, 2));
    EXPECT_EQ(stats.coinsCoinMagnet, magnetCoins) << "the long magnet does not count magnet coins";

    engine::GameObject* pickup = world().Instantiate("Prefabs/Pickups/CoinMagnet");
    ASSERT_NE(pickup, nullptr);
    pickup->transform().SetPosition(character->transform().position() + engine::Vector3(0, 90, 100));
    TrackObject::On(*pickup).Activate();
    // Read before the hit because the pickup is collected without a flight; the shoes were already
    // counted when they started.
    const int powerups = stats.pickedUpPowerups;
    longMagnet->CoinHit(*pickup->GetComponent<engine::Collider>());
    // Collecting adds the coin magnet to the attachments, and this frame starts it.
    Step();
    EXPECT_TRUE(attachments->CoinMagnet()->IsActive()) << "collected at once, far above the runner";
    EXPECT_EQ(stats.pickedUpPowerups, powerups + 1);
}

// A coin pulled in by the shoes flies to the runner at the height coins ride at: the whole disc stays
// above the rails all the way in (it used to be dragged 6 units under the shoes, into the track bed).
TEST_F(LongMagnetSceneTest, ACoinPulledInStaysAboveTheTrackBed) {
    // The coin is pulled over many frames, and a hit with an obstacle or a bump in that time could
    // disturb the runner's height, which all measurements here are relative to.
    KeepTheWayClear();
    attachments->Add(*shoes);
    Step();
    ASSERT_TRUE(character->IsGrounded.Value());
    GameStats& stats = GameStats::Instance();
    const int coins = stats.coins;
    Coin* coin = CoinPool::Instance()->GetCoin();
    coin->transform().SetPosition(character->transform().position() + engine::Vector3(0, 0, 90));
    TrackObject::On(coin->gameObject()).Activate();
    engine::Transform* pivot = coin->PivotTransform();
    ASSERT_NE(pivot, nullptr);
    // The height is taken from the pivot and not from the coin's root, because the root was placed
    // level with the character. It is read before the hit, while the coin still rests.
    const float rideHeight = pivot->position().y - character->transform().position().y;
    const float coinRadius = 2;
    longMagnet->CoinHit(*coin->pickupCollider);
    float lowest = rideHeight;
    ASSERT_TRUE(RunUntil(
        [&] {
            // A collected coin may be back in the pool by the time this runs, and its position
            // there says nothing about the flight.
            if (!coin->inPool())
                lowest = std::min(lowest, pivot->position().y - character->transform().position().y);
            return stats.coins == coins + 1;
        },
        3));
    // The pivot is the middle of the disc, so its lower edge stays above the ground only while the
    // pivot is at least one radius, 2 units, up.
    EXPECT_GE(lowest, coinRadius) << "the coin dipped into the track bed on its way in";
    const float endHeight = longMagnet->PullTarget().y - character->transform().position().y;
    EXPECT_NEAR(endHeight, rideHeight, 1.f) << "it arrives at the height it rode at";
}

TEST_F(AttachmentSceneTest, TheRunnerWearsAMultiplierBadgeWhileTheMultiplierRuns) {
    StartRun();
    engine::GameObject* badge = CharacterAttachment::FindCharacterPart("meshMultiplier");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf()) << "no badge before the pickup";
    ScoreMultiplierAttachment* multiplier = attachments->Multiplier();
    attachments->Add(*multiplier);
    Step();
    EXPECT_TRUE(badge->activeSelf());
    // Shortens the timer instead of waiting out the full duration: 0.05 seconds are gone well
    // within the 0.3 stepped next, which leaves frames for the attachment to end.
    multiplier->PowerupRecord()->timeLeft = 0.05f;
    StepSeconds(0.3f);
    EXPECT_FALSE(badge->activeSelf()) << "the badge goes with the multiplier";
}

TEST_F(AttachmentSceneTest, AGrantedPowerUpStartsOnceTheNextRunIsRunning) {
    // An unknown name is refused and must not stay queued, as the empty list at the end confirms.
    EXPECT_FALSE(CharacterAttachmentGrant::Request("rocket boots"));
    ASSERT_TRUE(CharacterAttachmentGrant::Request("magnet"));
    ASSERT_TRUE(CharacterAttachmentGrant::Request("jetpack"));
    // The requests are made in the menu and only wait there; half a second of frames must not
    // start them.
    StepSeconds(0.5f);
    EXPECT_FALSE(attachments->CoinMagnet()->IsActive()) << "nothing happens in the menu";
    headless().Tap();
    // Both requests are still waiting when the run begins. The flight shows that the jetpack was
    // granted, and the magnet has to be active by that same moment.
    ASSERT_TRUE(RunUntil([&] { return game->IsInFlypackMode(); }, 10));
    EXPECT_TRUE(attachments->CoinMagnet()->IsActive());
    EXPECT_TRUE(CharacterAttachmentGrant::Instance().Pending().empty());
}

}  // namespace
