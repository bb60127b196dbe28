#include "Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "CSimpleCRC.h"

namespace {

// Bytes 0, 1, 2, ... of a fixed pattern.
std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

CString StandardMd5Upper(const std::string& bytes) {
    CSimpleCRC crc;
    CString hex =
        crc.CountArrayCRC(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                          static_cast<long>(bytes.size()), CALG_MD5);
    hex.MakeUpper();
    return hex;
}

const char kPrivetUtf8[] = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

}  // namespace

TEST(TextHash, HashSOfShortTextsIsStandardMd5) {
    EXPECT_EQ(Text::HashS(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Text::HashS("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Text::HashS("Ошибка"), "1F9B59F5380E26DF0654A64A18BB80D7");
}

// Stored control sums and password digests were made with an MD5 whose one update takes the
// bytes left after the whole 64-byte blocks from the start of the input; they must still verify.
TEST(TextHash, HashSKeepsTheStoredDigestForm) {
    for (size_t length : {63, 64, 65, 127, 128, 129, 130, 200}) {
        const std::string x = Pattern(length);
        const size_t r = length % 64;
        const std::string rearranged = x.substr(0, length - r) + x.substr(0, r);
        EXPECT_EQ(Text::HashS(CString(x)), StandardMd5Upper(rearranged)) << length;
        EXPECT_EQ(Text::HashS(CString(x)) == StandardMd5Upper(x), r == 0 || length < 64) << length;
    }
    // Worked out apart from this code base, over the same pattern.
    EXPECT_EQ(Text::HashS(CString(Pattern(65))), "89F21C785AE2AF6232F5622012F6783E");
    EXPECT_EQ(Text::HashS(CString(Pattern(130))), "49C7844FF58C57C47FD037BCDF78ED68");
}

// Digests the library gave before its MD5 was replaced by its own, around every block and
// padding boundary; stored package sums were made with them.
// clang-format off
const struct { size_t length; const char* digest; } kStoredDigests[] = {
    {0,    "D41D8CD98F00B204E9800998ECF8427E"},
    {1,    "8666683506AACD900BBD5A74AC4EDF68"},
    {55,   "52C0E574E1198DE5FE3F8F11440DCB1B"},
    {56,   "46C9907FC908EE68B1E7B8E71286A518"},
    {57,   "1C805DD236C35CAB25FCB1BC73802C51"},
    {63,   "A62F6D59E837867693F042F5B8F5A236"},
    {64,   "7160B8FB5E9E4023D549C3971FBAEEAD"},
    {65,   "89F21C785AE2AF6232F5622012F6783E"},
    {119,  "31306638D3D85DC265FBF6F0497FA739"},
    {120,  "CF42970F654215896FA1188331DE6743"},
    {121,  "A0B0C0F91BC3D4A15A149522AA363306"},
    {127,  "5E3E6421812D7E3F18E18A2F57788F96"},
    {128,  "10B2DA1A82F16D99A81A7203FE9F02CB"},
    {129,  "5FA371647C5C7CA8888F9FCB05237835"},
    {191,  "F620637009CFE5058A82F110B6F4CD12"},
    {1000, "8DA9A2056B1145CB480207308941E5F7"},
    {4097, "C7CFB8A6D3D4929F9035E0918250B62D"},
};
// clang-format on

TEST(TextHash, HashSGivesTheDigestsStoredBefore) {
    for (const auto& c : kStoredDigests)
        EXPECT_EQ(Text::HashS(CString(Pattern(c.length))), c.digest) << c.length;
}

// Control sums are taken over texts handed in piece by piece; the cuts must not change them,
// least of all where the leftover bytes are taken from the start of the input.
TEST(TextHash, HashSStreamGivesTheDigestsOfTheWholeText) {
    Text::HashSStream stream;
    for (size_t piece : {1, 3, 7, 63, 64, 65, 100, 5000}) {
        for (const auto& c : kStoredDigests) {
            const std::string bytes = Pattern(c.length);
            stream.Reset();
            for (size_t at = 0; at < bytes.size(); at += piece)
                stream.Add(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(stream.Result(), c.digest) << c.length << " in pieces of " << piece;
        }
    }
    // Uneven pieces, empty ones among them; Result leaves the stream going on.
    const std::string bytes = Pattern(1000);
    stream.Reset();
    size_t at = 0;
    for (size_t piece : {0, 5, 59, 0, 1, 64, 130, 2, 61, 600}) {
        stream.Add(std::string_view(bytes).substr(at, piece));
        at += piece;
        if (at == 129) {
            EXPECT_EQ(stream.Result(), "5FA371647C5C7CA8888F9FCB05237835");
        }
    }
    stream.Add(std::string_view(bytes).substr(at));
    EXPECT_EQ(stream.Result(), "8DA9A2056B1145CB480207308941E5F7");
    stream.Add(CString("Ошибка"));
    EXPECT_EQ(stream.Result(), Text::HashS(CString(bytes) + CString("Ошибка")));
}

TEST(TextHash, HashNIsFnv1a32ZeroExtended) {
    EXPECT_EQ(Text::HashN(""), 2166136261LL);
    EXPECT_EQ(Text::HashN("a"), 0xE40C292CLL);
    EXPECT_EQ(Text::HashN("Ошибка"), 1786093682LL);
    EXPECT_GT(Text::HashN("a"), 0);
}

TEST(TextRange, WritingSortsACopy) {
    struct {
        std::vector<long> numbers;
        const char* text;
    } cases[] = {
        {{7, 1, 2, 3, 5, 6}, "1-3,5-7"},
        {{1, 3}, "1,3"},
        {{}, ""},
        {{4}, "4"},
        {{2, 2, 3}, "2-3"},
        {{-3, -2, 0}, "-3--2,0"},
        // So far apart that their difference overflowed and joined them into one run.
        {{LONG_MAX, LONG_MIN}, "-9223372036854775808,9223372036854775807"},
    };
    for (const auto& c : cases) {
        const std::vector<long> before = c.numbers;
        EXPECT_EQ(Text::Range(c.numbers), c.text);
        EXPECT_EQ(c.numbers, before);
    }
}

TEST(TextRange, Reading) {
    struct {
        const char* text;
        std::vector<long> numbers;
    } cases[] = {
        {"1-3,7", {1, 2, 3, 7}}, {"5-3", {}},           {"", {}},
        {"3,1", {3, 1}},         {" 2 - 4", {2, 3, 4}}, {"1,,3", {1, 0, 3}},
        {"1-3,2", {1, 2, 3, 2}},
    };
    for (const auto& c : cases) {
        std::vector<long> numbers{99};
        EXPECT_TRUE(Text::Range(CString(c.text), numbers)) << c.text;
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
}

// A damaged range text ending at the top of 64 bits once wrapped the count of its numbers, passed
// its reader's guard and was expanded into gigabytes.
TEST(TextRange, ATextStandingForTooManyNumbersIsRefusedNotExpanded) {
    // clang-format off
    struct {
        const char* text;
        bool read;
        size_t count;
    } cases[] = {
        {"1-100000",                                 true,  100000},
        {"7,1-99999",                                true,  100000},
        {"9223372036854775807",                      true,  1},
        {"0-100000",                                 false, 0},
        {"7,1-100000",                               false, 0},
        {"1-9223372036854775807",                    false, 0},
        {"-9223372036854775808-9223372036854775807", false, 0},
        {"1-5,-2147483648-2147483647,3",             false, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<long> numbers{99};
        EXPECT_EQ(Text::Range(CString(c.text), numbers), c.read) << c.text;
        EXPECT_EQ(numbers.size(), c.count) << c.text;
    }
}

TEST(TextConversion, Utf8ToCodePage) {
    CString utf8(kPrivetUtf8), result("stale");
    EXPECT_EQ(Text::MultiByteToUtf8(utf8, result, 1251), 1);
    EXPECT_EQ(result, "Привет");
    result = "stale";
    EXPECT_EQ(Text::MultiByteToUtf8(utf8, result, 0), 1);
    EXPECT_EQ(result, "Привет");

    CString outside("\xE4\xB8\xAD\xE2\x82\xAC");  // a CJK character, then the euro sign
    EXPECT_EQ(Text::MultiByteToUtf8(outside, result, 1251), 1);
    EXPECT_EQ(result, "?\x88");

    CString same(kPrivetUtf8);
    EXPECT_EQ(Text::MultiByteToUtf8(same, result, 65001), 1);
    EXPECT_EQ(result, kPrivetUtf8);

    CString invalid("ab\xFF"), kept("kept");
    EXPECT_EQ(Text::MultiByteToUtf8(invalid, kept, 1251), 0);
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(Text::MultiByteToUtf8(utf8, kept, 866), 0);
    EXPECT_EQ(kept, "kept");

    CString empty;
    EXPECT_EQ(Text::MultiByteToUtf8(empty, result, 1251), 1);
    EXPECT_EQ(result, "");
}

TEST(TextConversion, CodePageToUtf8) {
    CString text("Привет"), result;
    EXPECT_EQ(Text::Utf8ToMultiByte(text, result, 1251), 1);
    EXPECT_EQ(result, kPrivetUtf8);
    CString kept("kept");
    EXPECT_EQ(Text::Utf8ToMultiByte(text, kept, 437), 0);
    EXPECT_EQ(kept, "kept");
}

TEST(TextConversion, Utf8ToUtf16GivesCodePageText) {
    EXPECT_EQ(Text::utf8_to_utf16(kPrivetUtf8), std::string("Привет"));
    EXPECT_EQ(Text::utf8_to_utf16(""), "");
    try {
        Text::utf8_to_utf16("\xC3\x28");
        FAIL() << "no exception";
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "bad conversion");
    }
}
