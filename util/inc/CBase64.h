#pragma once

#include "QorUtilExport.h"

namespace Cryptography {

/// Base64 of RFC 4648 with "=" padding and no line breaks, on caller buffers (no size checks, no
/// terminating zero).
class QOR_UTIL_API CBase64 {
public:
    CBase64();
    ~CBase64();

    /// `count` = (length + 2) / 3 * 4 characters written. Always 1.
    static int Encode(unsigned char* data, int length, unsigned char* text, int& count);
    /// 0 when `length` is not a multiple of 4. Otherwise `count` = length / 4 * 3 less one for
    /// each of the last two characters that is "=", that many bytes written, and 1. "=" and
    /// characters outside the alphabet count as 0; white space is not skipped.
    static int Decode(unsigned char* text, int length, unsigned char* data, int& count);
};

}  // namespace Cryptography
