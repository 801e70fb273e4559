#pragma once
// The SHA-1 digest that protects each copy of the save file (OpenSSL's EVP interface).
#include <array>
#include <cstdint>
#include <span>

class CheckEncoding {
public:
    using Digest = std::array<std::uint8_t, 20>;
    static Digest ComputeSHA1(std::span<const std::uint8_t> bytes);
    // The digest of `first` followed by `second`, without joining them in memory.
    static Digest ComputeSHA1(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
};
