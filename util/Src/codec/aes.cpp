// The block-level AES calls keep the expanded keys in a caller-held context of fixed size, which
// is what this interface promises; EVP would allocate a cipher context per key.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "aes.h"

#include <openssl/aes.h>

#include <new>

static_assert(sizeof(AES_KEY) <= sizeof(aes_context::erk), "AES key schedule does not fit");
static_assert(alignof(AES_KEY) <= 16, "AES key schedule alignment");

namespace {

const AES_KEY* Schedule(const unsigned char* storage) {
    return std::launder(reinterpret_cast<const AES_KEY*>(storage));
}

}  // namespace

extern "C" {

int aes_set_key(aes_context* ctx, unsigned char* key, int bits) {
    if (!ctx || !key || (bits != 128 && bits != 192 && bits != 256))
        return 1;
    AES_KEY* enc = new (ctx->erk) AES_KEY;
    AES_KEY* dec = new (ctx->drk) AES_KEY;
    if (AES_set_encrypt_key(key, bits, enc) != 0 || AES_set_decrypt_key(key, bits, dec) != 0)
        return 1;
    ctx->nr = bits / 32 + 6;
    return 0;
}

void aes_encrypt(const aes_context* ctx, unsigned char input[16], unsigned char output[16]) {
    AES_encrypt(input, output, Schedule(ctx->erk));
}

void aes_decrypt(const aes_context* ctx, unsigned char input[16], unsigned char output[16]) {
    AES_decrypt(input, output, Schedule(ctx->drk));
}

}  // extern "C"
