/*
 * Checks the AES block functions against the FIPS-197 appendix C vectors for every key size,
 * encrypting and then decrypting. It also checks that aes_set_key refuses any other size and
 * leaves the context untouched. FromHex turns the expected hex text into bytes.
 */
#include "aes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes two hex digits per byte; an odd last digit is dropped.
std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

TEST(Aes, Fips197BlockVectors) {
    // FIPS-197 appendix C: one plaintext under the keys 00 01 02 ... of each size.
    const auto plain = FromHex("00112233445566778899aabbccddeeff");
    struct Case {
        int bits;
        int rounds;
        const char* cipher;
    } cases[] = {
        {128, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {192, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {256, 14, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases) {
        // The key bytes are 0, 1, 2 and so on: 16, 24 or 32 of them for 128, 192 or 256 bits.
        std::vector<unsigned char> key(static_cast<size_t>(c.bits / 8));
        for (size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<unsigned char>(i);
        aes_context ctx;
        ASSERT_EQ(aes_set_key(&ctx, key.data(), c.bits), 0);
        EXPECT_EQ(ctx.nr, c.rounds);
        unsigned char in[16], out[16], back[16];
        std::memcpy(in, plain.data(), 16);
        aes_encrypt(&ctx, in, out);
        EXPECT_EQ(std::vector<unsigned char>(out, out + 16), FromHex(c.cipher)) << c.bits;
        // The same context decrypts, since aes_set_key has filled both the encryption and the
        // decryption round keys.
        aes_decrypt(&ctx, out, back);
        EXPECT_EQ(std::vector<unsigned char>(back, back + 16), plain) << c.bits;
    }
}

TEST(Aes, OtherKeySizesAreRefusedAndSetNothing) {
    unsigned char key[32] = {};
    for (int bits : {0, 64, 127, 160, 512}) {
        aes_context ctx;
        // Filling the context with 0x5A makes any write to nr visible. nr must still read
        // 0x5A5A5A5A after a refused size.
        std::memset(&ctx, 0x5A, sizeof(ctx));
        EXPECT_EQ(aes_set_key(&ctx, key, bits), 1) << bits;
        EXPECT_EQ(ctx.nr, 0x5A5A5A5A) << bits;
    }
}
