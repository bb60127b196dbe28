/*
 * Checks CBase64 Encode and Decode against RFC 4648 vectors plus one binary case. It also pins
 * down the length rules: decode input must be a multiple of four characters, and empty input
 * succeeds with a zero count. Characters outside the alphabet decode as zero bits instead of being
 * skipped.
 */
#include "CBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Cryptography::CBase64;

namespace CBase64Test {
namespace {

constexpr unsigned char kUntouched = 0xEE;

unsigned char* U(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

TEST(CBase64, RfcVectors) {
    struct {
        std::string data, text;
    } cases[] = {{"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {std::string("\xFF\xFE\x00", 3), "//4A"}};
    // Each case is encoded and then decoded back. The count must equal the text or data length,
    // and the next byte must still be the fill byte.
    for (auto& c : cases) {
        std::vector<unsigned char> out(16, kUntouched);
        int count = -1;
        EXPECT_EQ(CBase64::Encode(U(c.data), int(c.data.size()), out.data(), count), 1);
        EXPECT_EQ(count, int(c.text.size()));
        EXPECT_EQ(std::string(out.begin(), out.begin() + count), c.text);
        EXPECT_EQ(out[size_t(count)], kUntouched);

        std::vector<unsigned char> back(16, kUntouched);
        EXPECT_EQ(CBase64::Decode(U(c.text), int(c.text.size()), back.data(), count), 1);
        EXPECT_EQ(count, int(c.data.size()));
        EXPECT_EQ(std::string(back.begin(), back.begin() + count), c.data);
        EXPECT_EQ(back[size_t(count)], kUntouched) << "wrote past count";
    }
}

TEST(CBase64, DecodeLengthRules) {
    std::string five = "Zm9vY";
    unsigned char out[8];
    int count = 7;
    // Five characters is not a multiple of four, so Decode returns 0 and leaves count at its old
    // value, 7.
    EXPECT_EQ(CBase64::Decode(U(five), 5, out, count), 0);
    EXPECT_EQ(count, 7);

    std::string empty;
    EXPECT_EQ(CBase64::Decode(U(empty), 0, out, count), 1);
    EXPECT_EQ(count, 0);

    int encoded = -1;
    EXPECT_EQ(CBase64::Encode(U(empty), 0, out, encoded), 1);
    EXPECT_EQ(encoded, 0);
}

TEST(CBase64, ForeignCharactersCountAsZero) {
    std::string foreign = "Zm9v\n\n\n\n";  // no white space is skipped
    unsigned char out[8];
    int count = 0;
    ASSERT_EQ(CBase64::Decode(U(foreign), 8, out, count), 1);
    // Eight characters give six bytes. The four newlines count as zero bits, so they add three
    // zero bytes after "foo".
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::string(out, out + 3), "foo");
    EXPECT_EQ(std::string(out + 3, out + 6), std::string(3, '\0'));
}

}  // namespace
}  // namespace CBase64Test
