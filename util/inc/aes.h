#pragma once

// AES (FIPS-197) on single 16-byte blocks; no chaining mode.
#include "QorUtilExport.h"

/// Expanded encryption and decryption round keys and the number of rounds (10, 12 or 14).
struct aes_context {
    alignas(16) unsigned char erk[256];
    alignas(16) unsigned char drk[256];
    int nr;
};

extern "C" {

/// 0 for 128, 192 or 256 bits; 1 for any other size, leaving the context untouched.
QOR_UTIL_API int aes_set_key(aes_context* ctx, unsigned char* key, int bits);
QOR_UTIL_API void aes_encrypt(const aes_context* ctx, unsigned char input[16],
                              unsigned char output[16]);
QOR_UTIL_API void aes_decrypt(const aes_context* ctx, unsigned char input[16],
                              unsigned char output[16]);

}  // extern "C"
