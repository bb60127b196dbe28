#pragma once

// SHA-1 (FIPS 180-1) and HMAC-SHA-1 (RFC 2104) with a caller-held context, as plain C functions.
#include "CString.h"
#include "QorUtilExport.h"

class CFile;

/// State of one SHA-1 computation and the padded HMAC keys. A plain value: it may live on the
/// stack and be copied to fork a computation.
struct sha1_context {
    alignas(16) unsigned char state[128];
    unsigned char ipad[64];
    unsigned char opad[64];
};

extern "C" {

QOR_UTIL_API void sha1_starts(sha1_context* ctx);
QOR_UTIL_API void sha1_update(sha1_context* ctx, const unsigned char* input, int length);
QOR_UTIL_API void sha1_finish(sha1_context* ctx, unsigned char output[20]);
/// Runs the compression function on one 64-byte block without counting it in the length.
QOR_UTIL_API void sha1_process(sha1_context* ctx, const unsigned char block[64]);

/// One-shot digest.
QOR_UTIL_API void sha1(const unsigned char* input, int length, unsigned char output[20]);
/// Digest of a file (path in code page 1251); 0, or -118 when it cannot be opened or read.
QOR_UTIL_API int sha1_file(const char* path, unsigned char output[20]);
/// Digest of an open file from its current position to its end, appended to `text` as 40
/// upper-case hex digits; 0, or -118 with nothing appended when the file cannot be read.
QOR_UTIL_API int sha1_cfile(CFile* file, CString* text);

/// A key longer than 64 bytes is replaced by its SHA-1.
QOR_UTIL_API void sha1_hmac_starts(sha1_context* ctx, const unsigned char* key, int key_length);
QOR_UTIL_API void sha1_hmac_update(sha1_context* ctx, const unsigned char* input, int length);
QOR_UTIL_API void sha1_hmac_finish(sha1_context* ctx, unsigned char output[20]);
/// Starts a new message under the same key.
QOR_UTIL_API void sha1_hmac_reset(sha1_context* ctx);
QOR_UTIL_API void sha1_hmac(const unsigned char* key, int key_length, const unsigned char* input,
                            int length, unsigned char output[20]);

/// Checks the FIPS 180-1 and RFC 2202 vectors; 0 when all pass, 1 at the first failure. With
/// `verbose` set each test is reported on the standard output.
QOR_UTIL_API int sha1_self_test(int verbose);

/// Appends the digest to `text` as 40 upper-case hex digits.
QOR_UTIL_API void sha2str(const unsigned char digest[20], CString* text);

}  // extern "C"
