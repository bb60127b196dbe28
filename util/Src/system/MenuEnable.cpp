/*
 * Holds per-item show and enable flags unpacked from a hex line that is scrambled with a key and
 * checked by a CRC-32. Init merges a line's items into the table. Show tests bit 1 and Enable bit
 * 2 of an item's flags, and an item never listed is neither shown nor enabled.
 */
#include "MenuEnable.h"

#include <cstdint>
#include <vector>

#include "CSimpleCRC.h"
#include "HexText.h"

MenuEnable::MenuEnable() = default;
MenuEnable::MenuEnable(const MenuEnable& other) = default;
MenuEnable& MenuEnable::operator=(const MenuEnable& other) = default;
MenuEnable::~MenuEnable() = default;

// An empty line is accepted and changes nothing. A line that fails to unpack leaves the earlier
// items untouched.
bool MenuEnable::Init(std::string line, std::string key) {
    if (line.empty())
        return true;
    std::map<long, long> items;
    if (!UnpackLine(line, key, items))
        return false;
    for (const auto& [id, flags] : items)
        m_items[id] = flags;
    return true;
}

bool MenuEnable::UnpackLine(const std::string& line, const std::string& key,
                            std::map<long, long>& items) const {
    // Lines that would make us read past the words or the key are refused outright.
    if (key.empty() || line.size() % 8 != 0)
        return false;
    // Word 0 is the checksum and the rest come in id/flag pairs, so the word count must be odd.
    // For example, a 40-character line is five words: the checksum and two pairs.
    const size_t words = line.size() / 8;
    if (words % 2 != 1)
        return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(words * 4);
    for (size_t w = 0; w < words; ++w) {
        uint32_t value = 0;
        for (size_t i = 0; i < 8; ++i) {
            int digit = Platform::HexDigitValue(line[w * 8 + i]);
            if (digit < 0)
                return false;
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        // Each word is parsed from hex most significant digit first but laid out low byte first;
        // word() below reassembles it the same way.
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<unsigned char>(key[i % key.size()]);
    auto word = [&](size_t w) {
        const unsigned char* p = &bytes[w * 4];
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    };
    // The checksum covers every byte after the first word, taken after unscrambling.
    if (word(0) != CSimpleCRC::GetCrc32(reinterpret_cast<const char*>(bytes.data()) + 4,
                                        static_cast<unsigned>(bytes.size() - 4)))
        return false;
    // Pairs start at word 1; a later pair with the same id overwrites an earlier one.
    for (size_t w = 1; w + 1 < words; w += 2)
        items[static_cast<int32_t>(word(w))] = static_cast<int32_t>(word(w + 1));
    return true;
}

bool MenuEnable::HasFlag(long id, long flag) const {
    // Identifiers are 32-bit words; a wider long must not make 0x80000000 and up look different.
    auto it = m_items.find(static_cast<int32_t>(static_cast<uint32_t>(id)));
    return it != m_items.end() && (it->second & flag) != 0;
}

bool MenuEnable::Show(long id) const {
    return HasFlag(id, 1);
}

bool MenuEnable::Enable(long id) const {
    return HasFlag(id, 2);
}

namespace {

// The high part goes in the upper 16 bits: high=1 and low=5 give 0x10005.
long Combine(long high, long low) {
    return static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | static_cast<uint32_t>(low));
}

}  // namespace

bool MenuEnable::Show(long high, long low) const {
    return Show(Combine(high, low));
}

bool MenuEnable::Enable(long high, long low) const {
    return Enable(Combine(high, low));
}
