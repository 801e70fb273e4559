/*
 * Checks how player data survives on disk: a payload is wrapped in a container with a SHA-1
 * digest, each save writes two copies into the next two of five numbered slots, and a load returns
 * the newest copy that is intact. Most tests drive Save and Load on a store whose clock, disk
 * space, writes and time stamps they control, then compare whole payloads to see which generation
 * came back. The order of the copies rests on their last-write times, so much of the work lies in
 * clocks that stand still or jump back. Further tests cover a saver that remembers its slots
 * between saves, the listing of slots, the dictionary sections inside a payload and the real data
 * folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/storage/FileNotFoundError.h"
#include "game/profile/CheckEncoding.h"
#include "game/profile/FileUtil.h"
#include "support/FaultyFileStore.h"
#include "support/WorldFixture.h"

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

namespace {

// Save and Load are given the path with its leading slash, while the tests look files up in the
// store without it: "/playerdata" becomes "playerdata.0" to "playerdata.4".
const std::string kPath = "/playerdata";
const std::string kSecret = "Lw7#rails&guards!Q2v;coins~9xTk^ride%Z4m@runway*51s";

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Byte i is generation * 31 + i, cut to eight bits, so the first byte tells the generation:
// Payload(4) starts with 124, and 124 / 31 is 4. That division works up to generation 8, whose
// first byte is 248. The default 24 bytes make a container of 4 + 20 + 4 + 24 = 52 bytes.
Bytes Payload(int generation, std::size_t size = 24) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = std::uint8_t(generation * 31 + i);
    return b;
}

// Saves generations into a store whose clock moves on between saves, as a real one does.
struct History {
    void SaveGeneration(int g) {
        store.SetNow(store.Now() + 10s);
        FileUtil::Save(store, kPath, Payload(g), kSecret);
    }
    Bytes LoadNow() { return FileUtil::Load(store, kPath, kSecret); }
    // The slot must exist, because the pointer from Find is dereferenced unchecked. The reference
    // lets a test damage bytes in place without going through a write, so the copy keeps its
    // last-write time and its rank among the others.
    Bytes& File(int slot) { return *store.Find("playerdata." + std::to_string(slot)); }
    FaultyFileStore store;
};

// A world for the log, kept quiet: the fault cases log on purpose.
class FileUtilTest : public ::testing::Test, public History {
protected:
    FileUtilTest() { world.log.echo = false; }
    engine::World world;
};

}  // namespace

TEST(CheckEncodingTest, StandardVectors) {
    auto sha = [](std::string_view s) {
        return Hex(CheckEncoding::ComputeSHA1({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}));
    };
    EXPECT_EQ(sha(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // These 56 bytes no longer leave room for the padding byte and the 8-byte length in one
    // 64-byte block (56 + 1 + 8 = 65), so the digest has to run over a second block.
    EXPECT_EQ(sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(sha(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // The two-part form must hash its parts as one run of bytes, "ab" then "c" giving the digest
    // of "abc". The container relies on this to digest the secret followed by the payload.
    const Bytes a = {'a', 'b'}, c = {'c'};
    EXPECT_EQ(Hex(CheckEncoding::ComputeSHA1(a, c)), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(FileUtilTest, ContainerHasItsExactLayout) {
    FileUtil::Save(store, kPath, Bytes{1, 2, 3}, "s", 0, -1, 0, 0);  // no slots: the plain file
    // Digest length, SHA-1 of "s" followed by the payload, payload length, payload.
    ASSERT_TRUE(store.Find("playerdata"));
    // Both lengths are 32-bit little-endian: 20 is written as 14 00 00 00 and 3 as 03 00 00 00.
    // The payload therefore starts at byte 28, an offset the damage tests below count on.
    EXPECT_EQ(Hex(*store.Find("playerdata")),
              "14000000"
              "b4bdfa7884ca708b7c3ea37639a8b75c7bc17708"
              "03000000"
              "010203");

    // With no secret the digest covers only the bytes written, not the whole buffer.
    FileUtil::Save(store, "/part", Bytes{9, 2, 3, 9}, "", 1, 2, 0, 0);
    // Skips the 4-byte digest length and takes the 20 digest bytes. Offset 1 and length 2 select
    // {2, 3} out of {9, 2, 3, 9}.
    EXPECT_EQ(Hex(std::span(*store.Find("part")).subspan(4, 20)), "2215d90c8d9b57557cdd6c736ba44d5fd5b41869");
    EXPECT_EQ(FileUtil::Load(store, "/part", ""), (Bytes{2, 3}));
}

TEST_F(FileUtilTest, ArgumentErrorsNameTheArgument) {
    const Bytes data(10);
    struct Case {
        std::string path;
        int offset, length;
        const char* name;
    };
    // A length of -1 means the rest of the data, so -2 is the first bad negative one. Offset 11 on
    // 10 bytes is reported as "length", since only a negative offset is blamed on the offset
    // itself; 5 + 6 = 11 runs one byte past the end.
    const Case cases[] = {{"", 0, -1, "path"},      {kPath, -1, -1, "offset"}, {kPath, 11, -1, "length"},
                          {kPath, 0, 11, "length"}, {kPath, 5, 6, "length"},   {kPath, 0, -2, "length"}};
    for (const Case& c : cases) {
        try {
            FileUtil::Save(store, c.path, data, kSecret, c.offset, c.length);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.name);
        }
    }
    EXPECT_THROW(FileUtil::Load(store, "", kSecret), std::invalid_argument);
    EXPECT_THROW(LoadNow(), engine::FileNotFoundError);
    // The refused saves must leave no file behind, which is also why the load above finds nothing
    // at all instead of a corrupt copy.
    EXPECT_EQ(store.fileCount(), 0u);
    FileUtil::Save(store, kPath, data, kSecret, 10, -1);  // an empty payload is a payload
    EXPECT_TRUE(LoadNow().empty());
}

TEST_F(FileUtilTest, SavesRotateThroughTheFiveSlots) {
    // With a moving clock and with a clock that stands still (times then tie unless stamped apart).
    for (const auto step : {10s, 0s}) {
        FaultyFileStore s;
        // Save g goes to slots 2g and 2g + 1, both modulo 5. Save 2 wraps to 4 and 0, and save 5
        // is back at 0 and 1. With five slots for pairs, the two copies of the previous save are
        // not touched by the next one.
        const std::pair<int, int> expected[] = {{0, 1}, {2, 3}, {4, 0}, {1, 2}, {3, 4}, {0, 1}};
        for (int g = 0; g < 6; ++g) {
            s.SetNow(s.Now() + step);
            FileUtil::Save(s, kPath, Payload(g), kSecret);
            for (int slot : {expected[g].first, expected[g].second})
                EXPECT_EQ(FileUtil::ReadContainer(*s.Find("playerdata." + std::to_string(slot)), kSecret),
                          Payload(g))
                    << "save " << g << " slot " << slot;
            EXPECT_EQ(FileUtil::Load(s, kPath, kSecret), Payload(g));
        }
    }
}

// Each case starts from the same three saves, damages some copies and names the generation that
// must load. The second copy of a save is the newer one, so slot 0 outranks slot 4, and both must
// be spoilt before generation 1 in slots 2 and 3 gets its turn.
TEST_F(FileUtilTest, DamagedCopiesFallBackToTheRightGeneration) {
    struct Case {
        const char* what;
        std::function<void(History&)> damage;
        int generation;  // -1: every copy is corrupt
    };
    // After three saves: generation 0 in slots 1 (0 was reused), 1 in 2 and 3, 2 in 4 and 0 (newest).
    const Case cases[] = {
        {"intact", [](History&) {}, 2},
        {"newest copy flipped", [](History& t) { t.File(0).back() ^= 1; }, 2},
        {"both copies flipped",
         [](History& t) {
             t.File(0).back() ^= 1;
             // Byte 30 is the third payload byte, since the payload starts at 28. The lengths
             // still fit, so only the digest can tell that this copy is damaged.
             t.File(4)[30] ^= 0x80;
         },
         1},
        {"digest flipped",
         [](History& t) {
             // Bytes 4 to 23 hold the digest, so this spoils its second byte in one copy and its
             // last byte in the other.
             t.File(0)[5] ^= 1;
             t.File(4)[23] ^= 1;
         },
         1},
        {"digest length 21",
         [](History& t) {
             t.File(0)[0] = 21;
             t.File(4)[0] = 21;
         },
         1},
        {"payload length huge",
         [](History& t) {
             // Byte 27 is the top byte of the payload length. The length 24 turns into 0x7f000018,
             // far beyond the 52 bytes of the file, and has to be refused before that much is
             // read.
             t.File(0)[27] = 0x7f;
             t.File(4)[27] = 0x7f;
         },
         1},
        {"digest length negative",
         [](History& t) {
             // Byte 3 is the top byte of the digest length. With its high bit set the signed value
             // is negative, so a check against an upper limit alone would let it through.
             t.File(0)[3] = 0x80;
             t.File(4)[3] = 0xff;
         },
         1},
        {"empty files",
         [](History& t) {
             t.File(0).clear();
             t.File(4).clear();
         },
         1},
        {"wrong secret",
         [](History& t) {
             // These containers are whole and consistent in themselves. They fail only because the
             // digest covers the secret too.
             for (int s = 0; s < 5; ++s) t.File(s) = FileUtil::BuildContainer(Payload(9), "other");
         },
         -1},
        {"all corrupt",
         [](History& t) {
             for (int s = 0; s < 5; ++s) t.File(s)[10] ^= 1;
         },
         -1},
        {"plain file newest",
         [](History& t) {
             t.store.SetNow(t.store.Now() + 1h);
             t.store.Put("playerdata", FileUtil::BuildContainer(Payload(7), kSecret));
         },
         7},
        {"strays newest",
         [](History& t) {
             t.store.SetNow(t.store.Now() + 1h);
             // Stray names that resemble slots: a number above 4, a temporary ending, a leading
             // zero, a negative number and a longer base name. They are an hour newer and hold
             // valid containers, so accepting one would load generation 8 instead of 2.
             for (const char* n :
                  {"playerdata.7", "playerdata.3.tmp", "playerdata.03", "playerdata.-1", "playerdataX.1"})
                 t.store.Put(n, FileUtil::BuildContainer(Payload(8), kSecret));
         },
         2},
    };
    for (const Case& c : cases) {
        History t;
        for (int g = 0; g < 3; ++g) t.SaveGeneration(g);
        c.damage(t);
        if (c.generation < 0) {
            try {
                t.LoadNow();
                ADD_FAILURE() << c.what;
            } catch (const engine::IoError& e) {
                EXPECT_STREQ(e.what(), "File is corrupt along with all redundant files") << c.what;
            }
        } else {
            EXPECT_EQ(t.LoadNow(), Payload(c.generation)) << c.what;
        }
    }
}

TEST_F(FileUtilTest, TruncationAtEveryByteFallsBack) {
    for (int g = 0; g < 2; ++g) SaveGeneration(g);
    // A copy, not a reference, because the loop overwrites slot 3 itself. Cutting both copies of
    // generation 1 to each length from 0 to 51 must bring back generation 0 from slots 0 and 1.
    const Bytes full = File(3);
    for (std::size_t n = 0; n < full.size(); ++n) {
        File(2) = Bytes(full.begin(), full.begin() + n);
        File(3) = Bytes(full.begin(), full.begin() + n);
        EXPECT_EQ(LoadNow(), Payload(0)) << n;
    }
}

TEST_F(FileUtilTest, PlainFileNewestThenTheNextSaveWritesSlotsZeroAndOne) {
    store.Put("playerdata", FileUtil::BuildContainer(Payload(5), kSecret));
    EXPECT_EQ(LoadNow(), Payload(5));
    // The plain file has no slot number to follow, so the rotation begins at slot 0. The save runs
    // 10 s later, which makes the slots newer than the plain file.
    SaveGeneration(6);
    EXPECT_EQ(FileUtil::ReadContainer(File(0), kSecret), Payload(6));
    EXPECT_EQ(FileUtil::ReadContainer(File(1), kSecret), Payload(6));
    EXPECT_EQ(LoadNow(), Payload(6));
}

// Following the newest intact copy puts the new save over the damaged slots 2 and 3. Following the
// newest file instead would use slots 4 and 0 and give up one of the two good copies of generation
// 0.
TEST_F(FileUtilTest, NextCopyFollowsTheNewestIntactOne) {
    for (int g = 0; g < 2; ++g) SaveGeneration(g);  // 0 in slots 0,1; 1 in 2,3
    File(2)[10] ^= 1;
    File(3)[10] ^= 1;  // generation 1 is lost: the next save goes after generation 0's slot 1
    SaveGeneration(2);
    EXPECT_EQ(FileUtil::ReadContainer(File(2), kSecret), Payload(2));
    EXPECT_EQ(FileUtil::ReadContainer(File(3), kSecret), Payload(2));
    EXPECT_EQ(FileUtil::ReadContainer(File(1), kSecret), Payload(0));
}

TEST_F(FileUtilTest, ClockSetBackADayMovesOldTimesBack) {
    for (int g = 0; g < 2; ++g) SaveGeneration(g);
    // The list comes newest first, so before[0] is slot 3 and before[1] is slot 2.
    const auto before = FileUtil::GetFilesForPath(store, kPath, true);
    // The existing copies now lie about a day in the future. Left there they would outrank what is
    // saved next, and a load would return generation 1.
    store.SetNow(store.Now() - 24h);
    SaveGeneration(2);  // 10 s later than a day back
    const auto files = FileUtil::GetFilesForPath(store, kPath, true);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].slot, 0);  // generation 2 in slots 4 and 0, after generation 1's slot 3
    EXPECT_EQ(files[1].slot, 4);
    EXPECT_EQ(files[2].path, before[0].path);
    EXPECT_EQ(files[2].lastWrite, store.Now() - 1min);  // the previously newest, a minute back
    // The whole group is moved by one common shift, so the gaps between old copies, and with them
    // their order, stay as they were.
    EXPECT_EQ(files[3].lastWrite, before[1].lastWrite - (before[0].lastWrite - files[2].lastWrite));
    EXPECT_EQ(LoadNow(), Payload(2));
    SaveGeneration(3);
    EXPECT_EQ(LoadNow(), Payload(3));
    // Generation 3 continues the rotation after slot 0, in slots 1 and 2, and its second copy is
    // the newest.
    EXPECT_EQ(FileUtil::GetFilesForPath(store, kPath, true)[0].slot, 2);
}

TEST_F(FileUtilTest, FailedTimeRepairIsLoggedAndTheSaveGoesOn) {
    for (int g = 0; g < 2; ++g) SaveGeneration(g);
    store.SetNow(store.Now() - 24h);
    store.failSetTimeOf = "/playerdata.0";  // the oldest file: the repair stops there, nothing moves
    SaveGeneration(2);
    EXPECT_TRUE(world.log.Contains("Could not move back the last-write time of \"/playerdata.0\""));
    // The old copies keep their times a day ahead, so generation 2 can load only if at least one
    // of its copies was stamped later than they are.
    EXPECT_EQ(LoadNow(), Payload(2));

    // Nothing can be stamped: the new copies would lie behind the old ones, so the save says so.
    store.failSetTimes = true;
    store.SetNow(store.Now() - 24h);
    // Returning normally here would tell the caller that generation 3 is stored although a load
    // still prefers generation 2. The exception is what reports the difference.
    EXPECT_THROW(SaveGeneration(3), engine::IoError);
    EXPECT_EQ(LoadNow(), Payload(2));
    store.failSetTimes = false;
    store.failSetTimeOf.reset();
    SaveGeneration(4);
    EXPECT_EQ(LoadNow(), Payload(4));
}

// Generation 2 sits in slots 4 and 0, and the save under test goes to slots 1 and 2. Whatever goes
// wrong while it writes, the last complete generation is not in its way.
TEST_F(FileUtilTest, AWriteFailingAtAnyByteLeavesEverySlotAsItWas) {
    for (int g = 0; g < 3; ++g) SaveGeneration(g);
    const std::size_t size = File(0).size();
    for (int mode = 0; mode < 3; ++mode) {
        for (std::size_t n = 0; n <= size; ++n) {
            FaultyFileStore s;
            s.SetNow(store.Now());
            for (int slot = 0; slot < 5; ++slot) {
                const std::string name = "playerdata." + std::to_string(slot);
                s.Put(name, *store.Find(name));
                // The times are copied along with the bytes, because they decide which copy is
                // newest and which slots come next. Without them the rebuilt store would not stand
                // for the same history.
                s.SetLastWriteTime(name, *store.GetLastWriteTime(name));
            }
            const Bytes slots[] = {*s.Find("playerdata.0"), *s.Find("playerdata.1"), *s.Find("playerdata.2"),
                                   *s.Find("playerdata.3"), *s.Find("playerdata.4")};
            if (mode == 0) s.capacity = s.usedBytes() + n;           // the disk fills up
            if (mode == 1) s.shortWrite = 1, s.shortWriteBytes = n;  // the first copy stops short
            if (mode == 2) s.stopAfterSteps = n;                     // the process stops
            s.SetNow(s.Now() + 10s);
            try {
                FileUtil::Save(s, kPath, Payload(3), kSecret);
            } catch (const engine::IoError&) {
            }
            s.Revive();
            const Bytes loaded = FileUtil::Load(s, kPath, kSecret);
            // Both results are allowed, since the save may fail before or after its first copy is
            // complete. Falling back to generation 1 or 0 is not.
            EXPECT_TRUE(loaded == Payload(2) || loaded == Payload(3)) << mode << " " << n;
            for (int slot = 0; slot < 5; ++slot) {
                const Bytes& now = *s.Find("playerdata." + std::to_string(slot));
                // A slot holds its old bytes or a complete new container, and nothing between.
                // ReadContainer runs only when the bytes differ from the old ones.
                EXPECT_TRUE(now == slots[slot] || FileUtil::ReadContainer(now, kSecret) == Payload(3))
                    << "slot " << slot << " mode " << mode << " byte " << n;
            }
        }
    }
}

TEST_F(FileUtilTest, RandomStopsNeverLoseTheLastCompletedSave) {
    // The fixed seed makes each run repeat the same trials, so the trial number in a failure
    // message leads back to the same case.
    std::mt19937 rng(16);
    for (int trial = 0; trial < 10000; ++trial) {
        FaultyFileStore s;
        const int saves = 1 + int(rng() % 7);
        const bool stillClock = rng() % 4 == 0;
        s.stopAfterSteps = rng() % (saves * 200);
        int completed = -1, attempted = -1;
        for (int g = 0; g < saves && !s.stopped(); ++g) {
            if (!stillClock) s.SetNow(s.Now() + std::chrono::seconds(rng() % 20));
            if (rng() % 8 == 0) s.SetNow(s.Now() - 24h);
            attempted = g;
            try {
                FileUtil::Save(s, kPath, Payload(g, 8 + rng() % 40), kSecret);
                // A save counts as completed only if the store was still running when Save
                // returned. The attempted number is set before the call, so it also covers a save
                // that was cut off.
                if (!s.stopped()) completed = g;
            } catch (const engine::IoError&) {
            }
        }
        s.Revive();
        if (completed < 0) {
            // Nothing completed: no file, or the copy of the first save that made it.
            try {
                EXPECT_EQ(FileUtil::Load(s, kPath, kSecret)[0], 0) << trial;
            } catch (const engine::IoError&) {
            }
        } else {
            const Bytes loaded = FileUtil::Load(s, kPath, kSecret);
            ASSERT_FALSE(loaded.empty()) << trial;
            // At most seven saves run, so the first byte is at most 6 * 31 = 186 and the division
            // gives the generation back exactly. The attempted one is accepted as well, because a
            // stop between its two copies leaves the first in place.
            const int g = loaded[0] / 31;
            ASSERT_TRUE(g == completed || g == attempted)
                << "trial " << trial << " loaded " << g << " completed " << completed;
        }
        // The store works on after the stop, temporary files and all.
        s.SetNow(s.Now() + 5s);
        FileUtil::Save(s, kPath, Payload(7), kSecret);
        ASSERT_EQ(FileUtil::Load(s, kPath, kSecret), Payload(7)) << trial;
    }
}

// A saver that remembers its slots between saves leaves the same files, bytes and times, as one that
// reads the folder each time, whatever the clock does and whichever writes and stamps fail.
TEST_F(FileUtilTest, ARememberingSaverWritesWhatAReadingSaverWrites) {
    std::mt19937 rng(15);
    int remembered = 0, saves = 0;
    for (int trial = 0; trial < 400; ++trial) {
        FaultyFileStore reading, remembering;
        FileUtil::SaveSlots slots;
        // Every other trial reads the folder before its first save. The rest start with nothing
        // known, so both ways of beginning are compared.
        if (trial % 2) FileUtil::Survey(remembering, slots, kPath, kSecret);
        for (int g = 0; g < 12; ++g) {
            const int clock = int(rng() % 10);
            // Out of ten draws one sets the clock back a day, one sets it back 30 s, two leave it
            // still and six move it on by 0 to 19 s.
            const auto step = clock == 0   ? -24h
                              : clock == 1 ? -30s
                              : clock < 4  ? 0s
                                           : std::chrono::seconds(rng() % 20);
            const int fault = int(rng() % 12);
            for (FaultyFileStore* s : {&reading, &remembering}) {
                s->SetNow(s->Now() + step);
                if (fault == 0) s->failWrite = s->writes() + 1 + int(g % 2);  // one copy, or the other
                if (fault == 1) s->failSetTimes = true;
                if (fault == 2) s->capacity = s->usedBytes();  // the disk is full
            }
            if (fault == 3) {  // another program puts a newer copy in a slot: the saver is told
                for (FaultyFileStore* s : {&reading, &remembering}) {
                    const std::string name = "playerdata." + std::to_string(g % 5);
                    s->Put(name, FileUtil::BuildContainer(Payload(90 + g), kSecret));
                    s->SetLastWriteTime(name, s->Now() + 1h);  // ahead of every copy in both
                }
                // Needed because the copy was put there without the saver's part. Its remembered
                // slots would otherwise no longer match the folder.
                slots.Forget();
            }
            const Bytes payload = Payload(g, 8 + rng() % 40);
            bool threwReading = false, threwRemembering = false;
            try {
                FileUtil::Save(reading, kPath, payload, kSecret);
            } catch (const engine::IoError&) {
                threwReading = true;
            }
            // Read before the call, because Save itself may change what is known.
            const bool knew = slots.known();
            try {
                FileUtil::Save(remembering, slots, kPath, payload, kSecret);
            } catch (const engine::IoError&) {
                threwRemembering = true;
            }
            remembered += knew;
            ++saves;
            ASSERT_EQ(threwReading, threwRemembering) << "trial " << trial << " save " << g;
            for (FaultyFileStore* s : {&reading, &remembering}) {
                // Faults last for one save only. Leaving them set would carry them into the next
                // round on top of the fault drawn there.
                s->failWrite.reset();
                s->failSetTimes = false;
                s->capacity.reset();
            }
            for (int slot = 0; slot < 5; ++slot) {
                const std::string name = "playerdata." + std::to_string(slot);
                const Bytes* a = reading.Find(name);
                const Bytes* b = remembering.Find(name);
                ASSERT_EQ(a != nullptr, b != nullptr)
                    << "trial " << trial << " save " << g << " slot " << slot;
                if (!a) continue;
                ASSERT_EQ(*a, *b) << "trial " << trial << " save " << g << " slot " << slot;
                ASSERT_EQ(reading.GetLastWriteTime(name), remembering.GetLastWriteTime(name))
                    << "trial " << trial << " save " << g << " slot " << slot;
            }
            // Turns a failed load into an empty optional, so that two stores that both have
            // nothing to load compare as equal.
            auto load = [](const FaultyFileStore& s) -> std::optional<Bytes> {
                try {
                    return FileUtil::Load(s, kPath, kSecret);
                } catch (const std::exception&) {
                    return std::nullopt;  // nothing written yet
                }
            };
            ASSERT_EQ(load(reading), load(remembering)) << "trial " << trial << " save " << g;
        }
    }
    // Guards the test itself: of the 400 * 12 = 4800 saves more than half must start from memory.
    // Otherwise both stores would mostly be read in full and their agreement would say little
    // about remembering.
    EXPECT_GT(remembered, saves / 2) << "most saves go on from the last one";
}

TEST_F(FileUtilTest, ASaverRemembersOnlyWhatItKnowsForCertain) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileStore&, FileUtil::SaveSlots&)> then;  // after one clean save
        bool known;                                                        // after the next save
    };
    // clang-format off
    const Case cases[] = {
        {"a clean save",          [](FaultyFileStore&, FileUtil::SaveSlots&) {},                            true},
        {"a copy not written",    [](FaultyFileStore& s, FileUtil::SaveSlots&) { s.failWrite = s.writes() + 2; }, false},
        {"a copy not stamped",    [](FaultyFileStore& s, FileUtil::SaveSlots&) { s.failSetTimeOf = "/playerdata.3"; }, false},
        {"nothing written",       [](FaultyFileStore& s, FileUtil::SaveSlots&) { s.capacity = s.usedBytes(); }, false},
        {"forgotten, then saved", [](FaultyFileStore&, FileUtil::SaveSlots& m) { m.Forget(); },             true},
        {"a plain file beside",   [](FaultyFileStore& s, FileUtil::SaveSlots& m) {
             s.Put("playerdata", FileUtil::BuildContainer(Payload(5), kSecret));
             // Dated an hour back so that the plain file is not the newest. Its presence alone
             // must keep the saver from remembering, and Forget makes the next save look at the
             // folder and find it.
             s.SetLastWriteTime("playerdata", s.Now() - 1h);
             m.Forget(); },                                                                               false},
    };
    // clang-format on
    for (const Case& c : cases) {
        FaultyFileStore s;
        FileUtil::SaveSlots slots;
        FileUtil::Save(s, slots, kPath, Payload(0), kSecret);
        ASSERT_TRUE(slots.known()) << c.what;
        c.then(s, slots);
        s.SetNow(s.Now() + 10s);
        try {
            FileUtil::Save(s, slots, kPath, Payload(1), kSecret);
        } catch (const engine::IoError&) {
        }
        EXPECT_EQ(slots.known(), c.known) << c.what;
    }

    // The newest copy damaged behind the saver's back is noticed: the save reads the folder and goes on
    // after the newest intact copy, generation 1's first one in slot 2.
    FaultyFileStore s;
    FileUtil::SaveSlots slots;
    for (int g = 0; g < 2; ++g) FileUtil::Save(s, slots, kPath, Payload(g), kSecret);  // slots 2, 3 newest
    s.SetNow(s.Now() + 1h);
    // Going on from memory would put generation 2 in slots 4 and 0. Finding it in 3 and 4 shows
    // that the folder was read again.
    s.Put("playerdata.3", Bytes{1, 2, 3});
    FileUtil::Save(s, slots, kPath, Payload(2), kSecret);
    EXPECT_EQ(FileUtil::ReadContainer(*s.Find("playerdata.3"), kSecret), Payload(2));
    EXPECT_EQ(FileUtil::ReadContainer(*s.Find("playerdata.4"), kSecret), Payload(2));
    EXPECT_EQ(FileUtil::ReadContainer(*s.Find("playerdata.2"), kSecret), Payload(1));
}

TEST_F(FileUtilTest, ListsOnlyTheSlotsOfThePath) {
    const char* names[] = {"playerdata",   "playerdata.0",     "playerdata.4",  "playerdata.5",
                           "playerdata.7", "playerdata.3.tmp", "playerdata.03", "playerdata.-1",
                           "playerdata.x", "playerdataX.3",    "other.1",       "sub/playerdata.1"};
    int t = 0;
    for (const char* n : names) {
        // The clock moves on before each Put, by 5 s or 1 s, so no two files tie and a later name
        // in the list is a newer file.
        store.SetNow(store.Now() + 1s * (t++ % 3 == 0 ? 5 : 1));
        store.Put(n, {1});
    }
    auto slotsOf = [&](bool slotsOnly) {
        std::vector<int> out;
        for (const auto& f : FileUtil::GetFilesForPath(store, kPath, slotsOnly)) out.push_back(f.slot);
        return out;
    };
    // Newest first, with -1 standing for the plain file, which was put first and is therefore
    // last. Slot numbers end at 4, so "playerdata.5" is not listed.
    EXPECT_EQ(slotsOf(false), (std::vector<int>{4, 0, -1}));
    EXPECT_EQ(slotsOf(true), (std::vector<int>{4, 0}));
    EXPECT_EQ(FileUtil::GetFilesForPath(store, "/sub/playerdata", true).size(), 1u);
    EXPECT_TRUE(FileUtil::GetFilesForPath(store, "/none/playerdata", false).empty());
    store.Put("PlayerData", {1});
    // The count rises from three to four: names are matched without regard to case, although the
    // store keeps both spellings as separate files.
    EXPECT_EQ(slotsOf(false).size(), 4u);
}

TEST(FileUtilDictionaryTest, SectionsRoundTripAndRejectHostileCounts) {
    engine::BinaryWriter w;
    const std::map<PropType, std::string> texts = {{PropType::helmet, "3"},
                                                   {PropType::gem, std::string(300, 'g')}};
    const std::map<PropType, int> amounts = {{PropType::chest, -4}, {PropType::flypack, 2}};
    FileUtil::WriteEnumStringDictionary(w, texts);
    FileUtil::WriteEnumIntDictionary(w, amounts);
    engine::BinaryReader r(w.bytes());
    EXPECT_EQ(FileUtil::ReadEnumStringDictionary<PropType>(r), texts);
    EXPECT_EQ(FileUtil::ReadEnumIntDictionary<PropType>(r), amounts);
    // Both sections came from one reader in the order they were written. Nothing left over means
    // each read took exactly its own bytes.
    EXPECT_EQ(r.remaining(), 0u);

    engine::BinaryWriter bad;
    // The value 77 has no name to write, so the writer has to refuse it instead of storing an
    // entry that could not be read back.
    EXPECT_THROW(FileUtil::WriteEnumIntDictionary(bad, std::map<PropType, int>{{PropType(77), 1}}),
                 engine::IoError);

    // Names: the string map keeps exact names only; the int map ignores case, and fails on unknown.
    engine::BinaryWriter mixed;
    mixed.WriteInt32(2);
    mixed.WriteString("Helmet");
    mixed.WriteString("x");
    mixed.WriteString("helmet");
    mixed.WriteString("y");
    mixed.WriteInt32(2);
    mixed.WriteString("FLYPACK");
    mixed.WriteInt32(3);
    mixed.WriteString("nothing");
    mixed.WriteInt32(1);
    engine::BinaryReader m(mixed.bytes());
    // The entry "Helmet" is dropped, but its text must still be consumed, or the next section
    // would start in the wrong place.
    EXPECT_EQ(FileUtil::ReadEnumStringDictionary<PropType>(m),
              (std::map<PropType, std::string>{{PropType::helmet, "y"}}));
    EXPECT_THROW(FileUtil::ReadEnumIntDictionary<PropType>(m), SaveFormatError);

    // The count reads 0x7fffffff, over two thousand million entries, with bytes for a single pair
    // behind it. The read must end in an IoError and not return that one pair.
    const Bytes hostile = {0xff, 0xff, 0xff, 0x7f, 1, 'a', 1, 'b'};
    engine::BinaryReader h(hostile);
    EXPECT_THROW(FileUtil::ReadEnumStringDictionary<PropType>(h), engine::IoError);
    EXPECT_TRUE(FileUtil::ArraysAreEqual(Bytes{1, 2}, Bytes{1, 2}));
    EXPECT_FALSE(FileUtil::ArraysAreEqual(Bytes{1, 2}, Bytes{1, 2, 3}));
    EXPECT_FALSE(FileUtil::ArraysAreEqual(Bytes{1, 2}, Bytes{1, 3}));
}

class FileUtilDataFolderTest : public WorldFixture {};

TEST_F(FileUtilDataFolderTest, SavesAndLoadsOnTheRealDataFolder) {
    const Bytes payload = Payload(4, 16384);
    for (int i = 0; i < 3; ++i) FileUtil::Save(world().files(), kPath, payload, kSecret);
    EXPECT_EQ(FileUtil::Load(world().files(), kPath, kSecret), payload);
    EXPECT_EQ(FileUtil::GetFilesForPath(world().data, kPath, true).size(), 5u);
    // Three saves make six copies in five slots. Listing by prefix also finds exactly five, so no
    // temporary file with that prefix was left behind.
    EXPECT_TRUE(world().data.List("", "playerdata.").size() == 5u);
    // A stand-in store takes the data folder's place.
    auto stand = std::make_shared<FaultyFileStore>();
    world().SetFileStore(stand);
    EXPECT_THROW(FileUtil::Load(world().files(), kPath, kSecret), engine::FileNotFoundError);
    FileUtil::Save(world().files(), kPath, Payload(1), kSecret);
    EXPECT_EQ(stand->fileCount(), 2u);
}

TEST_F(FileUtilDataFolderTest, OnlyALockedFolderIsRemembered) {
    FileUtil::SaveSlots slots;
    FileUtil::Save(world().data, slots, kPath, Payload(0), kSecret);
    EXPECT_FALSE(slots.known()) << "another copy of the game could write an unlocked folder";
    ASSERT_TRUE(world().data.Lock());
    FileUtil::Save(world().data, slots, kPath, Payload(1), kSecret);
    EXPECT_TRUE(slots.known());
    FileUtil::Save(world().data, slots, kPath, Payload(2), kSecret);
    // The same SaveSlots is now used for another path. What it remembers about the first must not
    // steer this save, and both paths must load their own payload afterwards.
    FileUtil::Save(world().data, slots, "/other", Payload(3), kSecret);
    EXPECT_EQ(FileUtil::Load(world().data, kPath, kSecret), Payload(2));
    EXPECT_EQ(FileUtil::Load(world().data, "/other", kSecret), Payload(3));
    const auto files = FileUtil::GetFilesForPath(world().data, kPath, true);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].slot, 5 % 5);  // the third save: slots 4 and 0
    EXPECT_EQ(files[1].slot, 4);
}
