/*
 * Converts bytes to standard Base64 text with '=' padding and back. Encode turns each three-byte
 * group, zero-filled at the end, into four letters, then overwrites the surplus final letters with
 * '='. Decode requires a length that is a multiple of four and shortens the output by one byte per
 * trailing '='.
 */
#include "CBase64.h"

#include <cstdint>

namespace Cryptography {

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned ValueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

}  // namespace

CBase64::CBase64() = default;
CBase64::~CBase64() = default;

int CBase64::Encode(unsigned char* data, int length, unsigned char* text, int& count) {
    count = 0;
    if (!data || !text || length <= 0)
        return 1;
    for (int at = 0; at < length; at += 3) {
        uint32_t bits = 0;
        for (int i = 0; i < 3; ++i)
            bits = (bits << 8) | (at + i < length ? data[at + i] : 0);
        for (int k = 0; k < 4; ++k)
            text[count++] = kBase64Alphabet[(bits >> (18 - 6 * k)) & 0x3F];
    }
    // One leftover byte needs two '=' and two leftover bytes need one. For example, length 4 gives
    // 8 letters with the last two replaced.
    static const int padding[3] = {0, 2, 1};
    for (int i = 0; i < padding[length % 3]; ++i)
        text[count - 1 - i] = '=';
    return 1;
}

int CBase64::Decode(unsigned char* text, int length, unsigned char* data, int& count) {
    if (length < 0 || length % 4 != 0)
        return 0;
    count = length / 4 * 3;
    if (length == 0)
        return 1;
    if (!text || !data) {
        count = 0;
        return 0;
    }
    // Each trailing '=' removes one byte from the count. ValueOf reads '=' as 0, and the write
    // loop stops at count, so those zero bits never reach data.
    if (text[length - 1] == '=')
        --count;
    if (text[length - 2] == '=')
        --count;
    int written = 0;
    for (int at = 0; at < length; at += 4) {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits = (bits << 6) | ValueOf(text[at + k]);
        for (int i = 0; i < 3 && written < count; ++i)
            data[written++] = static_cast<unsigned char>((bits >> (16 - 8 * i)) & 0xFF);
    }
    return 1;
}

}  // namespace Cryptography
