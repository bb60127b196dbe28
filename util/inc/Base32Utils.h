#pragma once

// Base32 with the RFC 4648 alphabet and "=" padding, on caller buffers (no size checks, no
// terminating zero written).
#include "QorUtilExport.h"

namespace Cryptography::Base32Utils {

/// Writes 8 characters per group of up to 5 bytes; characters that carry no data are "=".
QOR_UTIL_API void base32_encode(const unsigned char* data, int length, unsigned char* text);
/// Decodes the zero-terminated `text` in groups of 8 characters and returns the number of bytes
/// written. A group ends at its first character that is not A-Z or 2-7; decoding goes on only
/// after a whole group.
QOR_UTIL_API int base32_decode(const unsigned char* text, unsigned char* data);

}  // namespace Cryptography::Base32Utils
