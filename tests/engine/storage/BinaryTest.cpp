/*
 * Pins down the byte format shared by BinaryWriter and BinaryReader: fixed-size integers with the
 * low byte first, and strings as a byte length followed by their bytes. The length is a varint, 7
 * bits to a byte from the low end, with the top bit set while more follow. Nothing in the data
 * says what comes next, so values must be read in the order they were written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/BinaryReader.h"
#include "engine/storage/BinaryWriter.h"
#include "engine/storage/IoError.h"

using engine::BinaryReader;
using engine::BinaryWriter;
using Bytes = std::vector<std::uint8_t>;

TEST(BinaryTest, WritesLittleEndianAndVarintLengths) {
    BinaryWriter w;
    w.WriteInt32(1);
    w.WriteInt32(-2);
    w.WriteInt64(0x0102030405060708);
    w.WriteString("ab");
    w.WriteString(std::string(200, 'x'));  // 200 = 0xC8: two length bytes, 0xC8 0x01
    const Bytes& b = w.bytes();
    // The value -2 is fe ff ff ff in two's complement. For 200 the low seven bits are 0x48, which
    // becomes 0xC8 with the top bit set, and the rest, 200 >> 7, is 1.
    const Bytes head = {1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 8, 7, 6, 5, 4, 3, 2, 1, 2, 'a', 'b', 0xc8, 0x01};
    ASSERT_EQ(b.size(), head.size() + 200);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + head.size()), head);
}

TEST(BinaryTest, RoundTripsEveryKind) {
    // Lengths on both sides of each step in prefix size: 127 is the last that fits one byte, 128
    // takes two and 20000 takes three.
    const std::vector<std::string> texts = {
        "", "a", std::string(127, 'y'), std::string(128, 'z'), std::string(20000, 'w'), "Grüße, 世界"};
    // Far more than 64 bytes are written, so the number given here must not limit the output.
    BinaryWriter w(64);
    for (const auto& t : texts) w.WriteString(t);
    w.WriteInt32(INT32_MIN);
    w.WriteInt64(INT64_MIN);
    // A negative number is encoded as its 32-bit pattern, which takes all five bytes: ff ff ff ff
    // 0f.
    w.Write7BitEncodedInt(-1);
    w.WriteBoolean(true);
    BinaryReader r(w.bytes());
    for (const auto& t : texts) EXPECT_EQ(r.ReadString(), t);
    EXPECT_EQ(r.ReadInt32(), INT32_MIN);
    EXPECT_EQ(r.ReadInt64(), INT64_MIN);
    EXPECT_EQ(r.Read7BitEncodedInt(), -1);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.remaining(), 0u);
}

// Damaged or hostile input: every case must raise IoError, never read out of bounds or allocate
// what the data cannot hold.
TEST(BinaryTest, BoundsEveryRead) {
    struct Case {
        const char* what;
        Bytes bytes;
        int op;  // 0 string, 1 int32, 2 int64, 3 count of 4-byte items
    };
    // Four varint bytes carry 28 bits, so the fifth may add only four more. There 07 gives 2^31-1,
    // 0f gives -1, and 10 would set a 33rd bit. The count 00 00 00 10 is 268435456 items of 4
    // bytes, with only 4 bytes left.
    const Case cases[] = {
        {"empty int", {}, 1},
        {"short int", {1, 2, 3}, 1},
        {"short long", {1, 2, 3, 4, 5, 6, 7}, 2},
        {"string longer than the data", {5, 'a', 'b'}, 0},
        {"length 2^31-1", {0xff, 0xff, 0xff, 0xff, 0x07}, 0},
        {"negative length", {0xff, 0xff, 0xff, 0xff, 0x0f}, 0},
        {"varint of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 0},
        {"fifth varint byte too big", {0x80, 0x80, 0x80, 0x80, 0x10}, 0},
        {"varint cut short", {0x80, 0x80}, 0},
        {"count beyond the data", {0x00, 0x00, 0x00, 0x10, 1, 2, 3, 4}, 3},
        {"negative count", {0xff, 0xff, 0xff, 0xff}, 3},
    };
    for (const Case& c : cases) {
        BinaryReader r(c.bytes);
        EXPECT_THROW(
            {
                if (c.op == 0) r.ReadString();
                if (c.op == 1) r.ReadInt32();
                if (c.op == 2) r.ReadInt64();
                if (c.op == 3) r.ReadCount(4);
            },
            engine::IoError)
            << c.what;
    }
}

TEST(BinaryTest, CountThatFitsIsAccepted) {
    // Two items of 4 bytes need 8, and exactly 8 follow: the largest count this data allows.
    const Bytes b = {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    BinaryReader r(b);
    EXPECT_EQ(r.ReadCount(4), 2);
}
