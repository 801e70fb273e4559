#pragma once
// Reads what BinaryWriter writes, from a byte range it does not own. Every read is bounded by the
// bytes left: reading past the end, a varint longer than five bytes, or a string or count that
// promises more bytes than remain raises IoError, so a damaged or hostile file can neither crash
// the reader nor make it allocate more than the file's own size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::int32_t Read7BitEncodedInt();
    std::string ReadString();
    // The next `count` bytes, still owned by the source.
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    // A signed 32-bit count of items that take at least `minItemBytes` each: an error when it is
    // negative or the items cannot fit in the bytes left.
    std::int32_t ReadCount(std::size_t minItemBytes = 1);

    std::size_t position() const { return _pos; }
    std::size_t remaining() const { return _bytes.size() - _pos; }

private:
    void Need(std::size_t count) const;
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

}  // namespace engine
