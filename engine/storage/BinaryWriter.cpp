/*
 * Appends values to one growing buffer, shifting integers out lowest byte first so the layout does
 * not depend on the machine. Writes go to the end, except that SetInt32At replaces four bytes
 * already there and leaves the size alone.
 */
#include "engine/storage/BinaryWriter.h"

#include <stdexcept>

namespace engine {

void BinaryWriter::WriteUInt32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _bytes.push_back(std::uint8_t(v >> (8 * i)));
}

void BinaryWriter::WriteInt32(std::int32_t v) { WriteUInt32(std::uint32_t(v)); }

void BinaryWriter::SetInt32At(std::size_t offset, std::int32_t v) {
    // Subtracts instead of computing offset + 4, which could wrap around for a huge offset.
    if (offset > _bytes.size() || _bytes.size() - offset < 4)
        throw std::out_of_range("SetInt32At: the four bytes were not written yet");
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) _bytes[offset + std::size_t(i)] = std::uint8_t(u >> (8 * i));
}

void BinaryWriter::WriteInt64(std::int64_t v) {
    const auto u = std::uint64_t(v);
    for (int i = 0; i < 8; ++i) _bytes.push_back(std::uint8_t(u >> (8 * i)));
}

void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too.
    auto v = std::uint32_t(value);
    while (v >= 0x80) {
        _bytes.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    _bytes.push_back(std::uint8_t(v));
}

void BinaryWriter::WriteString(std::string_view text) {
    // The length goes out as a signed 32-bit number, so this is the largest it can hold.
    if (text.size() > 0x7fffffff) throw std::length_error("A string longer than 2 GB cannot be written");
    Write7BitEncodedInt(std::int32_t(text.size()));
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace engine
