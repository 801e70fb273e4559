#pragma once
// SHA-1 through OpenSSL's EVP interface: the save file's check and the asset cache's freshness test.
#include <array>
#include <cstdint>
#include <span>

namespace engine {

using Sha1Digest = std::array<std::uint8_t, 20>;
// The digest of `first` followed by `second`, without joining them in memory; throws
// std::runtime_error when the library offers no SHA-1.
Sha1Digest Sha1(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second = {});

}  // namespace engine
