#pragma once

#include "QorUtilExport.h"

namespace Cryptography {

/// Base32 with the RFC 4648 alphabet and no padding, on caller buffers (no size checks, no
/// terminating zero). Results are 1 for success and 0 for failure unless stated.
class QOR_UTIL_API CBase32 {
public:
    CBase32();
    ~CBase32();

    /// Characters for n bytes: n * 8 / 5 rounded up.
    static int GetEncode32Length(int n);
    /// Bytes from n characters: n * 5 / 8 rounded down.
    static int GetDecode32Length(int n);

    /// Writes GetEncode32Length(length) characters; 0 for null buffers or an empty input.
    static int Encode32(unsigned char* data, int length, unsigned char* text);
    /// The same text built bit by bit; `count` gets its length. Always 1.
    static int Encode(unsigned char* data, int length, unsigned char* text, int& count);
    /// Writes GetDecode32Length(length) bytes; a character outside the alphabet counts as 0.
    /// Always 1.
    static int Decode32(unsigned char* text, int length, unsigned char* data);

    /// Replaces each value 0..31 in place by `alphabet[value]`; 0 at the first value above 31.
    static int Map32(unsigned char* values, int length, unsigned char* alphabet);
    /// Replaces each character in place by its index in the 32-character `alphabet` (0 when
    /// absent).
    static int Unmap32(unsigned char* text, int length, unsigned char* alphabet);

protected:
    /// Five bytes to eight alphabet characters.
    static int Encode32Block(unsigned char* five_bytes, unsigned char* eight_characters);
    /// Eight 5-bit values (not characters) to five bytes; 0 at the first value of 32 or more.
    static int Decode32Block(unsigned char* eight_values, unsigned char* five_bytes);
    /// Fills a 256-entry table: 0 everywhere, then the index of each alphabet character.
    static int ReverseMap(unsigned char* alphabet, unsigned char* table);
};

}  // namespace Cryptography
