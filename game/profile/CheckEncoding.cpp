/*
 * Forwards to the engine's SHA-1; the two-span form depends on order, so writer and reader must
 * pass secret before payload.
 */
#include "game/profile/CheckEncoding.h"

#include "engine/storage/Sha1.h"

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const std::uint8_t> bytes) {
    return engine::Sha1(bytes);
}

CheckEncoding::Digest CheckEncoding::ComputeSHA1(std::span<const std::uint8_t> first,
                                                 std::span<const std::uint8_t> second) {
    return engine::Sha1(first, second);
}
