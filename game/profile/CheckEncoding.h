#pragma once
// The SHA-1 digest that protects each copy of the save file.
#include <array>
#include <cstdint>
#include <span>

#include "engine/storage/Sha1.h"

class CheckEncoding {
public:
    using Digest = engine::Sha1Digest;
    static Digest ComputeSHA1(std::span<const std::uint8_t> bytes);
    // The digest of `first` followed by `second`, without joining them in memory.
    static Digest ComputeSHA1(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
};
