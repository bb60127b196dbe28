/*
 * Checks the two Base32 codecs against the RFC 4648 vectors. CBase32 writes unpadded text and
 * reads it back. Base32Utils writes the padded form, and its decoder returns the number of bytes
 * it wrote. Every output buffer is prefilled with kUntouched, so each test can see that nothing
 * was written past the expected end. The Blocks subclass makes CBase32's protected block helpers
 * and its reverse table public, so they can be called directly.
 */
#include "CBase32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base32Utils.h"

using Cryptography::CBase32;
namespace B32 = Cryptography::Base32Utils;

namespace {

// Fill byte for output buffers. Finding it right after the expected text shows that the codec
// stopped there.
constexpr unsigned char kUntouched = 0xEE;

// Gives the codec calls, which take unsigned char pointers, a writable view of a string's bytes.
// The string must outlive the pointer.
unsigned char* U(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// RFC 4648 section 10 with the padded forms; the unpadded family drops the "=".
struct RfcCase {
    std::string data;
    std::string padded;
};
const RfcCase kRfc[] = {
    {"f", "MY======"},
    {"fo", "MZXQ===="},
    {"foo", "MZXW6==="},
    {"foob", "MZXW6YQ="},
    {"fooba", "MZXW6YTB"},
    {"foobar", "MZXW6YTBOI======"},
    {"foobarfoob", "MZXW6YTBOJTG633C"},
};

// Cuts at the first '='. For "MY======" it keeps "MY". When there is no '=', find gives npos and
// substr keeps the whole text, as for "MZXW6YTB".
std::string Unpadded(const std::string& padded) {
    return padded.substr(0, padded.find('='));
}

// Opens the protected block helpers for testing.
struct Blocks : CBase32 {
    using CBase32::Decode32Block;
    using CBase32::Encode32Block;
    using CBase32::ReverseMap;
};

}  // namespace

// Encoded length rounds up 8n/5 and decoded length rounds down 5n/8. For n = 4 that gives 32/5
// rounded up to 7. For n = 3 it gives 15/8 rounded down to 1. For n = 8 it gives 13 and 5.
TEST(CBase32, LengthsRoundAsStated) {
    struct {
        int n, encoded, decoded;
    } cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 1}, {3, 5, 1}, {4, 7, 2}, {5, 8, 3}, {8, 13, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(CBase32::GetEncode32Length(c.n), c.encoded) << c.n;
        EXPECT_EQ(CBase32::GetDecode32Length(c.n), c.decoded) << c.n;
    }
}

// Both encoders must give the same text, count and untouched tail. Decode32 must then restore
// exactly the input bytes and leave the byte after them alone.
TEST(CBase32, RfcVectorsWithoutPadding) {
    for (auto c : kRfc) {
        const std::string expected = Unpadded(c.padded);
        // 32 bytes hold the longest vector, 16 characters, with the fill byte still after it.
        std::vector<unsigned char> out(32, kUntouched);
        ASSERT_EQ(CBase32::Encode32(U(c.data), int(c.data.size()), out.data()), 1);
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(expected.size())), expected);
        EXPECT_EQ(out[expected.size()], kUntouched) << "wrote past the text";

        std::vector<unsigned char> bitwise(32, kUntouched);
        // Starts at -1 so that a count left unset is caught.
        int count = -1;
        EXPECT_EQ(CBase32::Encode(U(c.data), int(c.data.size()), bitwise.data(), count), 1);
        EXPECT_EQ(count, int(expected.size()));
        // Comparing the whole vectors also checks that both encoders left the same tail bytes.
        EXPECT_EQ(bitwise, out);

        std::string text = expected;
        std::vector<unsigned char> back(32, kUntouched);
        EXPECT_EQ(CBase32::Decode32(U(text), int(text.size()), back.data()), 1);
        EXPECT_EQ(std::string(back.begin(), back.begin() + long(c.data.size())), c.data);
        EXPECT_EQ(back[c.data.size()], kUntouched);
    }
}

// Encode32 returns 0 for a zero length or a null pointer. Encode instead treats empty input as
// success, with a zero count, and writes nothing.
TEST(CBase32, EmptyOrNullInput) {
    unsigned char out[4] = {kUntouched};
    unsigned char data[1] = {'f'};
    EXPECT_EQ(CBase32::Encode32(data, 0, out), 0);
    EXPECT_EQ(CBase32::Encode32(nullptr, 1, out), 0);
    EXPECT_EQ(CBase32::Encode32(data, 1, nullptr), 0);
    int count = -1;
    EXPECT_EQ(CBase32::Encode(data, 0, out, count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out[0], kUntouched);
}

// M is 12 (01100) and A is 0, so the first eight bits are 01100000, which is 0x60. '?' giving the
// same byte shows that a character outside the alphabet reads as value 0.
TEST(CBase32, ForeignCharacterDecodesAsZero) {
    std::string withForeign = "M?";  // '?' reads as 'A'
    std::string withA = "MA";
    unsigned char a = 0, b = 0;
    CBase32::Decode32(U(withForeign), 2, &a);
    CBase32::Decode32(U(withA), 2, &b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, 0x60);
}

// Map32 replaces each value 0..31 in place with its alphabet character, and Unmap32 turns it back.
// With this alphabet, 10 maps to 'A' and 31 to 'Z'.
TEST(CBase32, MapAndUnmapWithAnotherAlphabet) {
    unsigned char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    unsigned char values[] = {0, 9, 10, 31};
    ASSERT_EQ(CBase32::Map32(values, 4, alphabet), 1);
    EXPECT_EQ(std::string(values, values + 4), "09AZ");
    ASSERT_EQ(CBase32::Unmap32(values, 4, alphabet), 1);
    EXPECT_EQ(std::vector<unsigned char>(values, values + 4),
              (std::vector<unsigned char>{0, 9, 10, 31}));

    // 32 does not fit in five bits, so Map32 returns 0 part way through.
    unsigned char stopped[] = {1, 32, 2};
    EXPECT_EQ(CBase32::Map32(stopped, 3, alphabet), 0);
    EXPECT_EQ(stopped[0], '1');  // replaced before the bad value
    EXPECT_EQ(stopped[2], 2);    // not reached

    // Unmap32 still succeeds on a character missing from the alphabet and stores 0 for it.
    unsigned char foreign[] = {'I', 'Z'};  // 'I' is not in this alphabet
    EXPECT_EQ(CBase32::Unmap32(foreign, 2, alphabet), 1);
    EXPECT_EQ(foreign[0], 0);
    EXPECT_EQ(foreign[1], 31);
    // A zero length or a null buffer makes either call return 0.
    EXPECT_EQ(CBase32::Map32(values, 0, alphabet), 0);
    EXPECT_EQ(CBase32::Unmap32(nullptr, 2, alphabet), 0);
}

// Decode32Block packs eight 5-bit values into five bytes, and Encode32Block turns five bytes back
// into eight characters. Both sides hold the same 40 bits.
TEST(CBase32, BlockHelpers) {
    unsigned char values[8] = {12, 25, 23, 22, 30, 24, 19, 1};  // MZXW6YTB
    unsigned char bytes[5];
    ASSERT_EQ(Blocks::Decode32Block(values, bytes), 1);
    EXPECT_EQ(std::string(bytes, bytes + 5), "fooba");
    unsigned char characters[8];
    ASSERT_EQ(Blocks::Encode32Block(bytes, characters), 1);
    EXPECT_EQ(std::string(characters, characters + 8), "MZXW6YTB");
    // One value out of range makes the whole block decode fail.
    values[3] = 32;
    EXPECT_EQ(Blocks::Decode32Block(values, bytes), 0);

    unsigned char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    unsigned char table[256];
    Blocks::ReverseMap(alphabet, table);
    EXPECT_EQ(table['A'], 0);
    EXPECT_EQ(table['7'], 31);
    // 'a' reads as 0 in the table, the same value as 'A'.
    EXPECT_EQ(table['a'], 0);
}

// base32_decode takes no length. It reads up to the string's terminating zero and returns the
// number of bytes it wrote.
TEST(Base32Utils, RfcVectorsWithPadding) {
    for (auto c : kRfc) {
        std::vector<unsigned char> out(32, kUntouched);
        B32::base32_encode(U(c.data), int(c.data.size()), out.data());
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(c.padded.size())), c.padded);
        EXPECT_EQ(out[c.padded.size()], kUntouched);

        std::vector<unsigned char> back(32, kUntouched);
        EXPECT_EQ(B32::base32_decode(U(c.padded), back.data()), int(c.data.size())) << c.padded;
        EXPECT_EQ(std::string(back.begin(), back.begin() + long(c.data.size())), c.data);
        EXPECT_EQ(back[c.data.size()], kUntouched) << "wrote a partial byte";
    }
}

// Decoding stops at the first lower-case character, at the terminating zero, or at a group cut
// short by '='. The bytes decoded before that point are kept. A trailing "MY" of two characters
// still yields one byte, and "MZXW6" of five characters yields three.
TEST(Base32Utils, DecodeStopsAtTheFirstForeignCharacter) {
    struct {
        std::string text;
        int bytes;
        std::string data;
    } cases[] = {
        {"", 0, ""},
        {"MZXW6YTBmzxw6ytb", 5, "fooba"},  // lower case ends the second group at once
        {"MZXW6YTBMY", 6, "foobaf"},       // the terminating zero ends it
        {"MZXW6=TBMZXW6YTB", 3, "foo"},    // a short group ends the decoding
    };
    for (auto& c : cases) {
        std::vector<unsigned char> out(16, kUntouched);
        EXPECT_EQ(B32::base32_decode(U(c.text), out.data()), c.bytes) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.begin() + c.bytes), c.data) << c.text;
        // The byte right after the decoded ones must stay untouched.
        EXPECT_EQ(out[size_t(c.bytes)], kUntouched) << c.text;
    }
}
