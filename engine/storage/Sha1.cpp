/*
 * Hashes two byte ranges as one message by feeding them in turn to a single OpenSSL digest
 * context, and turns a failure at any step into one exception.
 */
#include "engine/storage/Sha1.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {

Sha1Digest Sha1(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Sha1Digest out{};
    unsigned int size = 0;
    // The chain stops at the first failed step, so a null context never reaches the digest calls.
    const bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx.get(), first.data(), first.size()) == 1 &&
                    EVP_DigestUpdate(ctx.get(), second.data(), second.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx.get(), out.data(), &size) == 1 && size == out.size();
    if (!ok) throw std::runtime_error("SHA-1 is not available");
    return out;
}

}  // namespace engine
