/*
 * Reads integers, strings and byte ranges off the front of a borrowed span, with _pos as the only
 * state that changes. Integers are put together lowest byte first, whatever the machine's own
 * order. Fixed-width reads check with Need before they move _pos, so one that throws leaves the
 * position as it was.
 */
#include "engine/storage/BinaryReader.h"

#include "engine/storage/IoError.h"

namespace engine {

void BinaryReader::Need(std::size_t count) const {
    if (count > remaining()) throw IoError("Unable to read beyond the end of the data");
}

std::uint8_t BinaryReader::ReadByte() {
    Need(1);
    return _bytes[_pos++];
}

std::uint32_t BinaryReader::ReadUInt32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(_bytes[_pos + i]) << (8 * i);
    _pos += 4;
    return v;
}

std::int32_t BinaryReader::ReadInt32() { return std::int32_t(ReadUInt32()); }

std::int64_t BinaryReader::ReadInt64() {
    Need(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(_bytes[_pos + i]) << (8 * i);
    _pos += 8;
    return std::int64_t(v);
}

std::int32_t BinaryReader::Read7BitEncodedInt() {
    std::uint32_t v = 0;
    // Five groups of seven bits hold 35, of which 32 are used; FF FF FF FF 0F reads as -1.
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = ReadByte();
        // The fifth byte carries only the top four bits.
        if (shift == 28 && b > 0x0f) throw IoError("Bad 7-bit encoded number");
        v |= std::uint32_t(b & 0x7f) << shift;
        if ((b & 0x80) == 0) return std::int32_t(v);
    }
    throw IoError("Bad 7-bit encoded number");
}

std::string BinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (length < 0) throw IoError("Negative string length");
    // The bounds check inside comes before the string is built, so a false length allocates
    // nothing.
    const auto bytes = ReadBytes(std::size_t(length));
    return std::string(bytes.begin(), bytes.end());
}

std::span<const std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    Need(count);
    const auto out = _bytes.subspan(_pos, count);
    _pos += count;
    return out;
}

std::int32_t BinaryReader::ReadCount(std::size_t minItemBytes) {
    const std::int32_t count = ReadInt32();
    if (count < 0) throw IoError("Negative count");
    // Divides because a multiplication could overflow: with 10 bytes left and 4-byte items, a
    // count of 2 passes and 3 fails.
    if (minItemBytes > 0 && std::size_t(count) > remaining() / minItemBytes)
        throw IoError("Count beyond the end of the data");
    return count;
}

}  // namespace engine
