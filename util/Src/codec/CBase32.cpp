/*
 * Converts between bytes and an unpadded Base32 form over the alphabet A–Z, 2–7. Encode32 works in
 * five-byte blocks through Encode32Block and trims the last block to the letters it needs. Encode
 * walks the input bit by bit and produces the same letters. Decode32 maps letters to 5-bit values
 * through a 256-entry table built by ReverseMap and emits each completed byte. Map32 and Unmap32
 * convert between values and letters in place.
 */
#include "CBase32.h"

#include <cstdint>
#include <cstring>

namespace Cryptography {

namespace {

unsigned char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

}  // namespace

CBase32::CBase32() = default;
CBase32::~CBase32() = default;

int CBase32::GetEncode32Length(int n) {
    if (n <= 0)
        return 0;
    // Gives the letters needed for n bytes, rounding 8n/5 up: n = 1 gives 2, and n = 3 gives 28/5
    // = 5. The 64-bit product keeps 8n from overflowing int.
    return static_cast<int>((static_cast<int64_t>(n) * 8 + 4) / 5);
}

int CBase32::GetDecode32Length(int n) {
    if (n <= 0)
        return 0;
    // Gives the whole bytes held by n letters, rounding 5n/8 down, so the leftover bits of the
    // last letter are dropped: n = 7 gives 4.
    return static_cast<int>(static_cast<int64_t>(n) * 5 / 8);
}

int CBase32::Encode32Block(unsigned char* five_bytes, unsigned char* eight_characters) {
    uint64_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = (bits << 8) | five_bytes[i];
    unsigned char values[8];
    // Peels 5-bit values from the low end of the 40-bit group, filling the last letter first.
    for (int i = 7; i >= 0; --i, bits >>= 5)
        values[i] = static_cast<unsigned char>(bits & 0x1F);
    for (int i = 0; i < 8; ++i) {
        if (values[i] > 31)
            return 0;
        eight_characters[i] = kBase32Alphabet[values[i]];
    }
    return 1;
}

int CBase32::Decode32Block(unsigned char* eight_values, unsigned char* five_bytes) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        if (eight_values[i] >= 32)
            return 0;
        bits = (bits << 5) | eight_values[i];
    }
    for (int i = 4; i >= 0; --i, bits >>= 8)
        five_bytes[i] = static_cast<unsigned char>(bits & 0xFF);
    return 1;
}

int CBase32::ReverseMap(unsigned char* alphabet, unsigned char* table) {
    // Characters not in the alphabet stay 0, so they decode as the value of its first letter. If a
    // letter repeats in the alphabet, its later index wins.
    std::memset(table, 0, 256);
    for (int i = 0; i < 32; ++i)
        table[alphabet[i]] = static_cast<unsigned char>(i);
    return 1;
}

int CBase32::Encode32(unsigned char* data, int length, unsigned char* text) {
    if (!data || !text || length <= 0)
        return 0;
    int whole = length / 5;
    for (int i = 0; i < whole; ++i)
        if (!Encode32Block(data + 5 * i, text + 8 * i))
            return 0;
    int rest = length % 5;
    if (rest) {
        // The tail is zero-filled to a full block, and only GetEncode32Length(rest) letters are
        // copied, so no '=' padding is written. With 2 leftover bytes, 4 letters go out.
        unsigned char block[5] = {};
        unsigned char characters[8];
        std::memcpy(block, data + 5 * whole, static_cast<size_t>(rest));
        if (!Encode32Block(block, characters))
            return 0;
        std::memcpy(text + 8 * whole, characters, static_cast<size_t>(GetEncode32Length(rest)));
    }
    return 1;
}

int CBase32::Encode(unsigned char* data, int length, unsigned char* text, int& count) {
    count = 0;
    if (!data || !text || length <= 0)
        return 1;
    // Null or empty input is not an error here: the call returns 1 with count 0.
    const int64_t bitCount = static_cast<int64_t>(length) * 8;
    for (int64_t first = 0; first < bitCount; first += 5) {
        unsigned value = 0;
        for (int64_t bit = first; bit < first + 5; ++bit) {
            unsigned b = 0;
            if (bit < bitCount)
                b = (data[bit / 8] >> (7 - bit % 8)) & 1;
            value = (value << 1) | b;
        }
        text[count++] = kBase32Alphabet[value];
    }
    return 1;
}

int CBase32::Decode32(unsigned char* text, int length, unsigned char* data) {
    if (!text || !data || length <= 0)
        return 1;
    unsigned char table[256];
    ReverseMap(kBase32Alphabet, table);
    uint32_t bits = 0;
    int pending = 0;
    int written = 0;
    for (int i = 0; i < length; ++i) {
        // The buffer shifts left for each letter and older bits pass out of the top. After pending
        // += 5 it is at most 12, and at most the lowest 12 bits are ever read.
        bits = (bits << 5) | table[text[i]];
        pending += 5;
        if (pending >= 8) {
            pending -= 8;
            // A byte is emitted each time eight bits are pending, and bits left after the last
            // letter are dropped. As a result, length letters yield GetDecode32Length(length)
            // bytes.
            data[written++] = static_cast<unsigned char>((bits >> pending) & 0xFF);
        }
    }
    return 1;
}

int CBase32::Map32(unsigned char* values, int length, unsigned char* alphabet) {
    if (!values || !alphabet || length <= 0)
        return 0;
    for (int i = 0; i < length; ++i) {
        if (values[i] > 31)
            return 0;
        // A value above 31 stops the mapping and returns 0, leaving the earlier values already
        // converted to letters.
        values[i] = alphabet[values[i]];
    }
    return 1;
}

int CBase32::Unmap32(unsigned char* text, int length, unsigned char* alphabet) {
    if (!text || !alphabet || length <= 0)
        return 0;
    unsigned char table[256];
    ReverseMap(alphabet, table);
    for (int i = 0; i < length; ++i)
        text[i] = table[text[i]];
    return 1;
}

}  // namespace Cryptography
