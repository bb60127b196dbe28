/*
 * Encodes bytes as padded Base32 text, turning each five-byte group into eight letters, and
 * decodes such text back. The encoder writes no terminator. The decoder stops at the first
 * character outside the uppercase alphabet, so '=' padding or a terminator ends decoding.
 */
#include "Base32Utils.h"

#include <cstdint>

namespace Cryptography::Base32Utils {

namespace {

const char kBase32Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

int ValueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= '2' && c <= '7')
        return c - '2' + 26;
    return -1;
}

}  // namespace

void base32_encode(const unsigned char* data, int length, unsigned char* text) {
    if (!data || !text)
        return;
    for (int at = 0; at < length; at += 5, text += 8) {
        const int size = length - at < 5 ? length - at : 5;
        uint64_t bits = 0;
        for (int i = 0; i < 5; ++i)
            bits = (bits << 8) | (i < size ? data[at + i] : 0);
        for (int k = 0; k < 8; ++k) {
            // A letter carries data when its first bit falls inside the group's 8*size bits. For
            // one byte, letters 0 and 1 start at bits 0 and 5 (below 8) and letter 2 starts at bit
            // 10, so the group is two letters followed by six '='.
            const bool hasData = 5 * k < 8 * size;
            text[k] = hasData ? kBase32Letters[(bits >> (35 - 5 * k)) & 0x1F] : '=';
        }
    }
}

int base32_decode(const unsigned char* text, unsigned char* data) {
    if (!text || !data)
        return 0;
    int total = 0;
    for (;;) {
        int values = 0;
        uint64_t bits = 0;
        while (values < 8) {
            const int v = ValueOf(text[values]);
            if (v < 0)
                break;
            bits = (bits << 5) | static_cast<unsigned>(v);
            ++values;
        }
        // Only bytes whose eight bits all came from this group are written.
        const int bytes = values * 5 / 8;
        // Left-aligns the values in the 40-bit group so that byte i always sits at shift 32 - 8i.
        // For example, two letters give 10 bits and bytes = 1.
        bits <<= 5 * (8 - values);
        for (int i = 0; i < bytes; ++i)
            data[total + i] = static_cast<unsigned char>((bits >> (32 - 8 * i)) & 0xFF);
        total += bytes;
        // A full group of eight letters yields five bytes and decoding continues. Any shorter
        // group, including an empty one at the end of the text, ends decoding.
        if (bytes < 5)
            return total;
        text += 8;
    }
}

}  // namespace Cryptography::Base32Utils
