/*
 * Tests MenuEnable, which reads a hex line carrying a CRC-32 and pairs of words, each pair a menu
 * identifier and its flags, scrambled with a key. Show and Enable then answer per identifier,
 * either as one value or as high and low 16-bit halves. MakeLine builds such lines with a CRC
 * written here, so checksum, key and layout errors can all be produced on purpose.
 */
#include "MenuEnable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Bitwise CRC-32 of the zip format, independent of the library's.
uint32_t ReferenceCrc32(const std::vector<unsigned char>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds a menu line the way its issuer does: checksum word, pairs, scrambled with the key.
std::string MakeLine(const std::vector<uint32_t>& pairs, const std::string& key,
                     bool breakChecksum = false) {
    // The first four bytes are kept for the checksum, which covers only the pair bytes after them.
    std::vector<unsigned char> bytes(4, 0);
    for (uint32_t w : pairs)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(w >> (8 * b)));
    uint32_t crc = ReferenceCrc32(bytes, 4) ^ (breakChecksum ? 1u : 0u);
    for (int b = 0; b < 4; ++b)
        bytes[b] = static_cast<unsigned char>(crc >> (8 * b));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<unsigned char>(key[i % key.size()]);
    std::string line;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Each group of four bytes is read little-endian and printed most significant first. For
        // example, bytes 01 02 03 04 become "04030201".
        uint32_t w = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                     static_cast<uint32_t>(bytes[i + 3]) << 24;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", w);
        line += hex;
    }
    return line;
}

}  // namespace

TEST(MenuEnable, ReferenceCrcMatchesTheZipCheckValue) {
    const std::string text = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for "123456789".
    EXPECT_EQ(ReferenceCrc32(std::vector<unsigned char>(text.begin(), text.end()), 0), 0xCBF43926u);
}

TEST(MenuEnable, UnpacksShownAndEnabledItems) {
    const std::string key = "Ключ-7";
    MenuEnable menu;
    // In these pairs, flags 1 means shown only, 2 enabled only and 3 both. Identifier 300 is
    // absent, so it is neither shown nor enabled.
    ASSERT_TRUE(menu.Init(MakeLine({100, 1, 200, 2, 65538, 3}, key), key));
    struct {
        long id;
        bool show, enable;
    } cases[] = {{100, true, false}, {200, false, true}, {65538, true, true}, {300, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(menu.Show(c.id), c.show) << c.id;
        EXPECT_EQ(menu.Enable(c.id), c.enable) << c.id;
    }
    // Enable(1, 2) puts 1 in the high half and 2 in the low half, giving 65538.
    EXPECT_TRUE(menu.Enable(1, 2));  // (1 << 16) | 2 == 65538
    EXPECT_TRUE(menu.Show(1, 2));

    // A second line overwrites what it names and keeps the rest; lower-case digits are fine.
    std::string second = MakeLine({100, 2}, key);
    for (char& c : second)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Identifier 100 becomes enabled but not shown, while 200 and 65538 keep their earlier flags.
    ASSERT_TRUE(menu.Init(second, key));
    EXPECT_FALSE(menu.Show(100));
    EXPECT_TRUE(menu.Enable(100));
    EXPECT_TRUE(menu.Enable(200));

    MenuEnable copy(menu);
    EXPECT_TRUE(copy.Enable(65538));
}

TEST(MenuEnable, IdentifiersWithTheTopBitSetAreFound) {
    const std::string key = "k";
    MenuEnable menu;
    ASSERT_TRUE(menu.Init(MakeLine({0x8001000Au, 3}, key), key));
    EXPECT_TRUE(menu.Enable(0x8001, 0x000A));
    // Identifier 0x8001000A is found both from its unsigned value and from the sign-extended
    // 32-bit value.
    EXPECT_TRUE(menu.Show(static_cast<long>(0x8001000Au)));
    EXPECT_TRUE(menu.Show(static_cast<long>(static_cast<int32_t>(0x8001000Au))));
}

TEST(MenuEnable, RefusedLinesChangeNothing) {
    const std::string key = "k3y";
    const std::string good = MakeLine({7, 3}, key);
    struct {
        const char* what;
        std::string line, key;
    } cases[] = {
        {"checksum does not hold", MakeLine({7, 3}, key, true), key},
        {"wrong key", good, "other"},
        {"length not a multiple of eight", good.substr(0, good.size() - 1), key},
        {"odd number of words after the checksum", MakeLine({7, 3, 9}, key), key},
        {"empty key", good, ""},
        {"not a hex digit", "G" + good.substr(1), key},
    };
    for (const auto& c : cases) {
        MenuEnable menu;
        // Each refused line leaves the fresh menu with no entries.
        EXPECT_FALSE(menu.Init(c.line, c.key)) << c.what;
        EXPECT_FALSE(menu.Show(7)) << c.what;
        EXPECT_FALSE(menu.Enable(7)) << c.what;
    }
    MenuEnable menu;
    // An empty line is accepted and adds nothing.
    EXPECT_TRUE(menu.Init("", key));
    EXPECT_FALSE(menu.Show(7));
}
