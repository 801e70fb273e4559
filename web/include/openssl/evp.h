#pragma once
// The browser build's stand-in for the one corner of OpenSSL the game uses: a SHA-1 digest through
// the EVP calls (new, init, update, final, free). The browser toolchain has no OpenSSL, and SHA-1
// is small enough to write out from its definition (FIPS 180-4). The profile's check sums are
// SHA-1, so the page reads and writes the same saves as the desktop game.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

struct laneway_evp_md {
    int size = 20;
};
using EVP_MD = laneway_evp_md;

struct EVP_MD_CTX {
    std::uint32_t h[5];
    std::uint64_t length;  // bytes hashed so far
    unsigned char block[64];
    std::size_t used;  // bytes waiting in block
};

namespace laneway_sha1 {

inline std::uint32_t Rotate(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline void Compress(EVP_MD_CTX& c, const unsigned char* p) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 |
               std::uint32_t(p[4 * i + 2]) << 8 | std::uint32_t(p[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = c.h[0], b = c.h[1], d = c.h[3], e = c.h[4], cc = c.h[2];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & cc) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ cc ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & cc) | (b & d) | (cc & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ cc ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = cc;
        cc = Rotate(b, 30);
        b = a;
        a = t;
    }
    c.h[0] += a;
    c.h[1] += b;
    c.h[2] += cc;
    c.h[3] += d;
    c.h[4] += e;
}

}  // namespace laneway_sha1

inline const EVP_MD* EVP_sha1() {
    static const EVP_MD md;
    return &md;
}

inline EVP_MD_CTX* EVP_MD_CTX_new() { return std::make_unique<EVP_MD_CTX>().release(); }

inline void EVP_MD_CTX_free(EVP_MD_CTX* c) { std::unique_ptr<EVP_MD_CTX> owned(c); }

inline int EVP_DigestInit_ex(EVP_MD_CTX* c, const EVP_MD* md, void*) {
    if (!c || md != EVP_sha1()) return 0;
    c->h[0] = 0x67452301;
    c->h[1] = 0xEFCDAB89;
    c->h[2] = 0x98BADCFE;
    c->h[3] = 0x10325476;
    c->h[4] = 0xC3D2E1F0;
    c->length = 0;
    c->used = 0;
    return 1;
}

inline int EVP_DigestUpdate(EVP_MD_CTX* c, const void* data, std::size_t size) {
    if (!c) return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    c->length += size;
    while (size > 0) {
        const std::size_t take = size < 64 - c->used ? size : 64 - c->used;
        std::memcpy(c->block + c->used, p, take);
        c->used += take;
        p += take;
        size -= take;
        if (c->used == 64) {
            laneway_sha1::Compress(*c, c->block);
            c->used = 0;
        }
    }
    return 1;
}

inline int EVP_DigestFinal_ex(EVP_MD_CTX* c, unsigned char* out, unsigned int* size) {
    if (!c) return 0;
    const std::uint64_t bits = c->length * 8;
    const unsigned char one = 0x80, zero = 0;
    EVP_DigestUpdate(c, &one, 1);
    while (c->used != 56) EVP_DigestUpdate(c, &zero, 1);
    unsigned char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    EVP_DigestUpdate(c, tail, 8);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(c->h[i] >> (24 - 8 * j));
    }
    if (size) *size = 20;
    return 1;
}
