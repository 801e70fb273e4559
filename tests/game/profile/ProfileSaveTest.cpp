// The profile on disk: what a save writes, what survives a restart, the fall-back from copies that
// cannot be read, and the save moments of the running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/storage/BinaryWriter.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/profile/FileUtil.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/ProfilePayload.h"
#include "game/profile/SaveSecret.h"
#include "game/scoring/GameStats.h"
#include "game/ui/UIScreenController.h"
#include "support/FaultyFileStore.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// Each test asks profile() again after RestartWorld instead of keeping its old reference, because
// what is checked then must be the profile read back from the folder.
class ProfileSaveTest : public WorldFixture {
protected:
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    fs::path File(const std::string& name) { return fs::path(dataDir()) / name; }
    // A copy that does not exist reads as an empty vector, so two absent copies would compare
    // equal. A test that compares slots has to check that the file exists first.
    std::vector<std::uint8_t> Bytes(const std::string& name) {
        auto b = world().data.Read(name);
        return b ? *b : std::vector<std::uint8_t>{};
    }
    // A copy whose digest is right but whose payload cannot be read as a profile.
    void PutUnparsableCopy(const std::string& name) {
        engine::BinaryWriter w;
        w.WriteInt32(1);
        w.WriteInt32(1);
        w.WriteString("CollectedCharacterTokens");
        w.WriteString("1,oops");
        w.WriteInt32(0);
        w.WriteInt32(0);
        // The container is built with the same secret the loader uses, so the digest check passes
        // and the failure can only come from reading the payload.
        ASSERT_TRUE(world().data.Write(name, FileUtil::BuildContainer(w.bytes(), SaveSecret::Get())));
    }
    // The global function needs its leading colons: inside the class the plain name finds this
    // member, which takes no arguments. A failed ASSERT here ends only this helper, and the test
    // that called it goes on.
    void Boot() {
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(::Boot(world(), options));
    }
};

TEST_F(ProfileSaveTest, TheFirstSaveWritesTwoIdenticalCopiesAndTheValuesSurviveARestart) {
    PlayerInfo& p = profile();
    EXPECT_FALSE(fs::exists(File("playerdata.0")));
    p.AddCoins(1234);
    p.AddKeys(3);
    p.IncreaseUpgradeAmount(PropType::helmet, 2);
    p.stats().Increment(Stat::KeysCollected);
    p.SaveIfDirty();
    EXPECT_FALSE(p.dirty());
    ASSERT_TRUE(fs::exists(File("playerdata.0")));
    // The ASSERT above has shown that slot 0 exists, so this cannot pass by comparing two empty
    // vectors.
    EXPECT_EQ(Bytes("playerdata.0"), Bytes("playerdata.1"));

    RestartWorld();
    PlayerInfo& back = profile();
    EXPECT_EQ(back.amountOfCoins(), 1234);
    // A new profile starts with 5 keys, so 5 + 3 = 8. The helmets on the next line follow the same
    // pattern: 3 at the start plus the 2 added make 5.
    EXPECT_EQ(back.amountOfKeys(), 8);
    EXPECT_EQ(back.GetUpgradeAmount(PropType::helmet), 5);
    EXPECT_EQ(back.stats()[Stat::KeysCollected], 1);
    EXPECT_FALSE(back.dirty()) << "a loaded profile has nothing to save";
    ExpectNoErrors();
}

TEST_F(ProfileSaveTest, AnIntactCopyThatCannotBeReadFallsBackToTheNextOlderOne) {
    // The first save fills slots 0 and 1 with 100 coins and the second goes to slots 2 and 3, so
    // the older generation is still whole when both newer copies are replaced.
    profile().AddCoins(100);
    profile().SaveIfDirty();
    profile().AddCoins(100);
    profile().SaveIfDirty();  // slots 2 and 3 hold 200 coins
    PutUnparsableCopy("playerdata.2");
    PutUnparsableCopy("playerdata.3");
    // Copies are tried from the newest write time down. Saves made this close together could share
    // a time stamp, so the unreadable copies are dated ten seconds after a good one to make sure
    // they are tried first.
    const auto newest = *world().data.GetLastWriteTime("playerdata.1") + std::chrono::seconds(10);
    world().data.SetLastWriteTime("playerdata.2", newest);
    world().data.SetLastWriteTime("playerdata.3", newest);

    RestartWorld();
    EXPECT_EQ(profile().amountOfCoins(), 100);
    // The log line proves that the newer copy was tried and rejected. The coin count alone would
    // also fit a loader that never looked at it.
    EXPECT_TRUE(world().log.Contains("playerdata.3 could not be read"));
}

TEST_F(ProfileSaveTest, CopiesNoneOfWhichLoadsAreKeptAsideNeverOverwritten) {
    PutUnparsableCopy("playerdata.0");
    ASSERT_TRUE(world().data.Write("playerdata.1", std::vector<std::uint8_t>{1, 2, 3}));
    // The bytes are taken before the restart because loading moves the file away from this name.
    const auto unreadable = Bytes("playerdata.0");

    RestartWorld();
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfKeys(), 5) << "a new profile";
    EXPECT_TRUE(world().log.Contains("No copy of the profile could be read"));
    // The slot is already free after the load, before any save, so the new profile's writes have
    // nothing old to replace.
    EXPECT_FALSE(fs::exists(File("playerdata.0")));
    p.SaveIfDirty();
    for (int i = 0; i < 4; ++i) p.TopRunDataHasChanged();
    // The comparison comes after the save and the further profile changes, so a later write that
    // touched the kept copies would show up here.
    EXPECT_EQ(Bytes("playerdata.0.unreadable"), unreadable);
    EXPECT_EQ(Bytes("playerdata.1.unreadable"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ProfileSaveTest, AFailedSaveIsLoggedAndLeavesTheProfileDirty) {
    auto store = std::make_shared<FaultyFileStore>();
    // Ten units of room are too few for a profile, so each attempt to write it fails until the
    // limit is lifted.
    store->capacity = 10;
    world().SetFileStore(store);
    PlayerInfo& p = profile();
    p.AddCoins(5);
    p.SaveIfDirty();
    EXPECT_TRUE(world().log.Contains("Error saving player info: All attempts to write failed"));
    EXPECT_TRUE(p.dirty());
    // With the limit gone the same change is saved without another AddCoins: the profile stayed
    // dirty, and that is what makes SaveIfDirty try again.
    store->capacity.reset();
    p.SaveIfDirty();
    EXPECT_FALSE(p.dirty());
}

// A start reads the copy the profile comes from once, and the first save after it reads no copy.
TEST_F(ProfileSaveTest, AStartReadsItsCopyOnceAndTheSaveAfterItReadsNone) {
    auto store = std::make_shared<FaultyFileStore>();
    world().SetFileStore(store);
    profile().AddCoins(5);
    const int coins = profile().amountOfCoins();
    profile().SaveIfDirty();
    RestartWorld();
    // The restart brings up a new world, so the counting store has to be put in again before the
    // first profile() call, which does the loading.
    world().SetFileStore(store);
    // The store outlives the restart and its counter keeps running, so only the difference from
    // here on belongs to the second start.
    const int before = store->reads();
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), coins);
    EXPECT_EQ(store->reads() - before, 1);
    p.AddCoins(1);
    p.SaveIfDirty();
    EXPECT_EQ(store->reads() - before, 1);
    EXPECT_FALSE(p.dirty());
}

// On the locked data folder the profile's saves go on from the last one: each keeps the generation
// before it whole in other slots, and the last one is what the next start reads.
TEST_F(ProfileSaveTest, SavesInQuickSuccessionKeepTheGenerationBeforeThemWhole) {
    ASSERT_TRUE(world().data.Lock());
    profile().AddCoins(1);
    profile().SaveIfDirty();
    RestartWorld();  // a profile loaded from the folder, as at every start
    // The lock is taken again because the restarted world has its own data folder object.
    ASSERT_TRUE(world().data.Lock());
    PlayerInfo& p = profile();
    const std::string secret = SaveSecret::Get();
    // Counts the slots from 0 to 4 whose container opens to exactly this payload. A slot without a
    // file is skipped, and each match adds 1.
    auto copiesOf = [&](const std::vector<std::uint8_t>& payload) {
        int n = 0;
        for (int slot = 0; slot < 5; ++slot)
            if (const auto bytes = world().data.Read("playerdata." + std::to_string(slot)))
                n += FileUtil::ReadContainer(*bytes, secret) == payload;
        return n;
    };
    // In the first round this is the profile as loaded, which must serialize to the same bytes as
    // the two copies saved before the restart.
    std::vector<std::uint8_t> before = ProfilePayload::Write(p);
    // Seven saves of two copies make 14 writes over five slots, so slots are reused several times
    // and a wrong choice of slot would destroy the previous generation.
    for (int i = 0; i < 7; ++i) {
        p.AddCoins(10);
        p.SaveIfDirty();
        const std::vector<std::uint8_t> now = ProfilePayload::Write(p);
        EXPECT_EQ(copiesOf(now), 2) << i;
        EXPECT_EQ(copiesOf(before), 2) << i;
        EXPECT_EQ(FileUtil::Load(world().data, PlayerInfo::GetSavePath(), secret), now) << i;
        before = now;
    }
    RestartWorld();
    // 1 coin from before the first restart plus 7 rounds of 10 gives 71.
    EXPECT_EQ(profile().amountOfCoins(), 71);
    ExpectNoErrors();
}

TEST_F(ProfileSaveTest, PauseFocusLossQuitAndGameOverSave) {
    Boot();
    struct Moment {
        const char* name;
        // The world is a parameter and not a capture because every round ends with a restart, and
        // the next moment has to reach the new one.
        std::function<void(engine::World&)> send;
    } moments[] = {
        {"pause", [](engine::World& w) { w.SendApplicationPause(true); }},
        {"focus loss", [](engine::World& w) { w.SendApplicationFocus(false); }},
        {"quit", [](engine::World& w) { w.SendApplicationQuit(); }},
        {"game over", [](engine::World&) { UIScreenController::Instance()->GameOverTriggered(); }},
    };
    // The expected balance runs on through the rounds as 10, 20, 30 and 40, so a moment that
    // failed to save would lose its 10 coins at the restart.
    int coins = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        profile().AddCoins(10);
        coins += 10;
        m.send(world());
        EXPECT_FALSE(profile().dirty());
        RestartWorld();
        EXPECT_EQ(profile().amountOfCoins(), coins);
        // The restarted world is not booted yet, and the next moment needs the running game.
        Boot();
    }
    // Of the four moments only the last one ends a run, so the count is 1 after all of them.
    EXPECT_EQ(profile().numberOfRuns(), 1) << "the game over completes the run";
}

TEST_F(ProfileSaveTest, TheGameOverBooksTheRunsCoins) {
    Boot();
    // The coins go to the run's own counter and not to the profile, so the 37 found after the
    // restart can only have come through the game over.
    GameStats::Instance().coins += 37;
    UIScreenController::Instance()->GameOverTriggered();
    RestartWorld();
    EXPECT_EQ(profile().amountOfCoins(), 37);
    EXPECT_TRUE(profile().isSaveMePopupEnabled());
}

}  // namespace
