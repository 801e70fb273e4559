#pragma once
// Writes little-endian binary data into a growing byte buffer: fixed-width integers and strings as a
// 7-bit varint byte count followed by the UTF-8 bytes (7 bits per byte, least significant group
// first, the high bit set on every byte but the last). The save file's payload uses this layout.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class BinaryWriter {
public:
    explicit BinaryWriter(std::size_t initialCapacity = 0) { _bytes.reserve(initialCapacity); }

    void WriteByte(std::uint8_t v) { _bytes.push_back(v); }
    void WriteBoolean(bool v) { _bytes.push_back(v ? 1 : 0); }
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteInt64(std::int64_t v);
    // The value's 32 bits as an unsigned varint (a negative value takes five bytes).
    void Write7BitEncodedInt(std::int32_t v);
    void WriteString(std::string_view text);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    // Overwrites four bytes written earlier with a 32-bit value (a count known only at the end).
    void SetInt32At(std::size_t offset, std::int32_t v);
    // Empties the buffer and keeps its room, so a writer kept between uses stops growing.
    void Clear() { _bytes.clear(); }
    void Reserve(std::size_t capacity) { _bytes.reserve(capacity); }

    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    std::size_t size() const { return _bytes.size(); }
    // Hands the buffer over and leaves the writer empty.
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
