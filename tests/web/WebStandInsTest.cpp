// The browser build's stand-ins for library pieces its toolchain lacks (web/include): they must give
// the same answers as the desktop's libraries, or saves and tables would differ between the two.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "web/include/laneway_web_compat.h"
#include "web/include/openssl/evp.h"

namespace {

// Returns the digest as 40 lowercase hex digits. The piece count must not be zero, since the text
// length is divided by it.
std::string Sha1Hex(const std::string& text, std::size_t pieces = 1) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EXPECT_EQ(EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr), 1);
    // Fed in several pieces, so the block boundary logic is crossed at odd places.
    const std::size_t step = text.size() / pieces + 1;
    // For 64 bytes in 7 pieces the step is 64 / 7 + 1 = 10, giving six updates of 10 bytes and one
    // of 4. One piece makes the step longer than the text, so it goes in whole. An empty text
    // skips the loop and tests a digest finished without any update.
    for (std::size_t at = 0; at < text.size(); at += step)
        EVP_DigestUpdate(ctx, text.data() + at, std::min(step, text.size() - at));
    unsigned char out[20];
    unsigned int size = 0;
    EXPECT_EQ(EVP_DigestFinal_ex(ctx, out, &size), 1);
    EVP_MD_CTX_free(ctx);
    EXPECT_EQ(size, 20u);
    std::string hex;
    // Room for two digits and the terminating null; the zero padding in the format keeps a byte of
    // 9 as "09".
    char two[3];
    for (unsigned char b : out) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// SHA-1 works in 64-byte blocks and appends one marker byte and an 8-byte length. So 55 bytes just
// fill a block (55 + 1 + 8 = 64), 56 and 63 push the length into a second one, and 64 leave the
// padding a block of its own.
TEST(WebSha1Test, MatchesKnownDigestsAtEveryPaddingBoundary) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // clang-format off
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Sha1Hex(c.text), c.digest) << c.text.size() << " bytes";
        EXPECT_EQ(Sha1Hex(c.text, 7), c.digest) << c.text.size() << " bytes in pieces";
    }
}

std::string Text(float v, bool standIn) {
    char buffer[64];
    const auto r = standIn ? laneway_web::to_chars(buffer, buffer + sizeof buffer, v)
                           : std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating null, so the returned pointer marks the end of the text.
    return std::string(buffer, r.ptr);
}

TEST(WebCharconvTest, FloatsAreWrittenAsTheFullLibraryWritesThem) {
    // clang-format off
    const float tricky[] = {0.f, -0.f, 1.f, 100.f, 0.1f, 2.5f, -7.25f, 1e6f, 1e7f, 123456789.f, 1e16f,
                            1e-5f, 0.0001f, 3.4e38f, 1e-45f, 12345.678f, 1.f / 3.f};
    // clang-format on
    for (float v : tricky) EXPECT_EQ(Text(v, true), Text(v, false)) << v;
    // The fixed seed lets a failure come back on the next run.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = random();
        float v;
        // Copying raw bits reaches the whole range of exponents, tiny denormal values included,
        // which plain arithmetic on random numbers would seldom do.
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        // Odd rounds use an everyday quotient between 0 and 99999 instead, since random bits
        // mostly give very large or very small values.
        if (i % 2) v = float(random() % 100000) / float(1 + random() % 1000);
        ASSERT_EQ(Text(v, true), Text(v, false)) << v;
    }
}

TEST(WebCharconvTest, FloatsAreReadAsTheFullLibraryReadsThem) {
    struct Case {
        const char* text;
        bool ok;
        // Characters consumed: "7.5x" stops after 3, at the x. It is compared only for the texts
        // that parse.
        std::size_t used;
    };
    // clang-format off
    const Case cases[] = {
        {"1.5", true, 3}, {"-0.25", true, 5}, {"3e2", true, 3}, {"7.5x", true, 3}, {"1e-45", true, 5},
        {"", false, 0}, {"+1", false, 0}, {" 1", false, 0}, {"abc", false, 0}, {"1e99", false, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // No case reads as -1, so a parser that reports success without storing a value is caught.
        float ours = -1, theirs = -1;
        const auto a = laneway_web::from_chars(c.text, end, ours);
        const auto b = std::from_chars(c.text, end, theirs);
        EXPECT_EQ(a.ec == std::errc(), c.ok) << c.text;
        // Comparing the codes themselves also tells a malformed text such as "abc" from one out of
        // float range such as "1e99".
        EXPECT_EQ(a.ec, b.ec) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<std::size_t>(a.ptr - c.text), c.used) << c.text;
            EXPECT_EQ(a.ptr, b.ptr) << c.text;
            EXPECT_EQ(ours, theirs) << c.text;
        }
    }
}

}  // namespace
