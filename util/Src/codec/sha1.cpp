// The block-level SHA-1 calls are the only OpenSSL interface that gives a caller-held context of
// fixed size and a single compression step (sha1_process); EVP has neither.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "sha1.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "CException.h"
#include "CFile.h"
#include "DigestFile.h"
#include "HexText.h"

// The OpenSSL SHA_CTX lives inside the byte array of sha1_context. The build fails if it would not
// fit or would need alignment stricter than 16 bytes.
static_assert(sizeof(SHA_CTX) <= sizeof(sha1_context::state), "SHA-1 state does not fit");
static_assert(alignof(SHA_CTX) <= 16, "SHA-1 state alignment");

namespace {

// Every call after sha1_starts reads the context that sha1_starts created by placement new.
// launder makes that object reachable through the raw bytes.
SHA_CTX* State(sha1_context* ctx) {
    return std::launder(reinterpret_cast<SHA_CTX*>(ctx->state));
}

}  // namespace

extern "C" {

void sha1_starts(sha1_context* ctx) {
    // Must run before any update or finish: it creates the SHA_CTX in place and sets the initial
    // state. Calling it again restarts a used context.
    SHA1_Init(new (ctx->state) SHA_CTX);
}

void sha1_update(sha1_context* ctx, const unsigned char* input, int length) {
    // Null input, or a length of 0 or less, leaves the state unchanged.
    if (input && length > 0)
        SHA1_Update(State(ctx), input, static_cast<size_t>(length));
}

void sha1_finish(sha1_context* ctx, unsigned char output[20]) {
    SHA1_Final(output, State(ctx));
}

// Compresses one 64-byte block straight into the state, bypassing the buffering that sha1_update
// does.
void sha1_process(sha1_context* ctx, const unsigned char block[64]) {
    SHA1_Transform(State(ctx), block);
}

void sha1(const unsigned char* input, int length, unsigned char output[20]) {
    sha1_context ctx;
    sha1_starts(&ctx);
    sha1_update(&ctx, input, length);
    sha1_finish(&ctx, output);
    // Wipes the context so no hashed data or intermediate state stays on the stack.
    OPENSSL_cleanse(&ctx, sizeof(ctx));
}

// Returns 0 with the digest, or -118 when the file cannot be opened or read. The callback calls
// SHA1_Update directly because chunk sizes are size_t rather than int.
int sha1_file(const char* path, unsigned char output[20]) {
    sha1_context ctx;
    sha1_starts(&ctx);
    bool read = QorUtil::Internal::Digest::ReadFileChunks(
        CString(path), 1 << 16,
        [&](const unsigned char* chunk, size_t size) { SHA1_Update(State(&ctx), chunk, size); });
    if (!read) {
        OPENSSL_cleanse(&ctx, sizeof(ctx));
        return -118;
    }
    sha1_finish(&ctx, output);
    OPENSSL_cleanse(&ctx, sizeof(ctx));
    return 0;
}

// A read error would leave as the file layer's exception; it is reported as sha1_file does.
int sha1_cfile(CFile* file, CString* text) {
    if (!file || !text)
        return -118;
    // Reads 1 MiB at a time until a read returns less than the buffer size. The hex digest is then
    // appended to text, not assigned.
    std::vector<unsigned char> chunk(1 << 20);
    sha1_context ctx;
    sha1_starts(&ctx);
    try {
        for (;;) {
            const UINT got = file->Read(chunk.data(), static_cast<UINT>(chunk.size()));
            if (got > 0)
                SHA1_Update(State(&ctx), chunk.data(), got);
            if (got < chunk.size())
                break;
        }
    } catch (CException* e) {
        e->Delete();
        OPENSSL_cleanse(&ctx, sizeof(ctx));
        return -118;
    }
    unsigned char digest[20];
    sha1_finish(&ctx, digest);
    sha2str(digest, text);
    return 0;
}

void sha1_hmac_starts(sha1_context* ctx, const unsigned char* key, int key_length) {
    unsigned char digest[20];
    // Keys longer than the 64-byte block are first hashed to 20 bytes, as HMAC requires. Shorter
    // keys are used as they are, and the rest of each pad keeps its constant.
    if (key_length > 64) {
        sha1(key, key_length, digest);
        key = digest;
        key_length = 20;
    }
    // ipad and opad stay in the context, so sha1_hmac_finish and sha1_hmac_reset can work without
    // the key.
    std::memset(ctx->ipad, 0x36, sizeof(ctx->ipad));
    std::memset(ctx->opad, 0x5C, sizeof(ctx->opad));
    for (int i = 0; key && i < key_length; ++i) {
        ctx->ipad[i] ^= key[i];
        ctx->opad[i] ^= key[i];
    }
    sha1_starts(ctx);
    // The inner hash starts with key XOR ipad, and the message follows through sha1_hmac_update.
    sha1_update(ctx, ctx->ipad, 64);
    OPENSSL_cleanse(digest, sizeof(digest));
}

void sha1_hmac_update(sha1_context* ctx, const unsigned char* input, int length) {
    sha1_update(ctx, input, length);
}

void sha1_hmac_finish(sha1_context* ctx, unsigned char output[20]) {
    unsigned char inner[20];
    sha1_finish(ctx, inner);
    // The same context is restarted for the outer hash over key XOR opad followed by the 20-byte
    // inner digest.
    sha1_starts(ctx);
    sha1_update(ctx, ctx->opad, 64);
    sha1_update(ctx, inner, 20);
    sha1_finish(ctx, output);
    OPENSSL_cleanse(inner, sizeof(inner));
}

void sha1_hmac_reset(sha1_context* ctx) {
    // Restarts the inner hash with the stored ipad, so another message can be signed with the same
    // key without calling sha1_hmac_starts again.
    sha1_starts(ctx);
    sha1_update(ctx, ctx->ipad, 64);
}

void sha1_hmac(const unsigned char* key, int key_length, const unsigned char* input, int length,
               unsigned char output[20]) {
    sha1_context ctx;
    sha1_hmac_starts(&ctx, key, key_length);
    sha1_hmac_update(&ctx, input, length);
    sha1_hmac_finish(&ctx, output);
    OPENSSL_cleanse(&ctx, sizeof(ctx));
}

// Appends the 20 bytes as hex to whatever text already holds. Null arguments do nothing.
void sha2str(const unsigned char digest[20], CString* text) {
    if (!text || !digest)
        return;
    *text += Platform::HexText(digest, 20).c_str();
}

}  // extern "C"

namespace {

// Describes one known-answer case. An empty key means plain SHA-1, and compared is the number of
// leading digest bytes checked, which is 12 for the truncation case.
struct Vector {
    std::vector<unsigned char> key;
    std::vector<unsigned char> data;
    const char* digest;  // hex
    int compared;        // bytes of the digest that count
};

std::vector<unsigned char> Bytes(const char* text) {
    return std::vector<unsigned char>(text, text + std::strlen(text));
}

std::vector<unsigned char> Repeat(unsigned char value, size_t count) {
    return std::vector<unsigned char>(count, value);
}

bool Matches(const unsigned char* digest, const char* hex, int count) {
    CString text;
    sha2str(digest, &text);
    // Compares the first 2*count hex characters, two per digest byte, against the expected text.
    return std::strncmp(text.GetString(), hex, static_cast<size_t>(count) * 2) == 0;
}

std::vector<Vector> Sha1Vectors() {
    return {
        {{}, Bytes("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D", 20},
        {{},
         Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1",
         20},
        {{}, Repeat('a', 1000000), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", 20},
    };
}

std::vector<Vector> HmacVectors() {
    std::vector<unsigned char> counting;
    // Builds key bytes 1 through 25. b is an unsigned char, so the loop ends at 26 without
    // wrapping.
    for (unsigned char b = 1; b <= 25; ++b)
        counting.push_back(b);
    return {
        {Repeat(0x0B, 20), Bytes("Hi There"), "B617318655057264E28BC0B6FB378C8EF146BE00", 20},
        {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
         "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79", 20},
        {Repeat(0xAA, 20), Repeat(0xDD, 50), "125D7342B9AC11CD91A39AF48AA17B4F63F175D3", 20},
        {counting, Repeat(0xCD, 50), "4C9007F4026250C6BC8414F9BF50C86C2D7235DA", 20},
        {Repeat(0x0C, 20), Bytes("Test With Truncation"),
         "4C1A03424B55E07FE7F27BE1D58BB9324A9A5A04", 12},
        {Repeat(0xAA, 80), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "AA4AE5E15272D00E95705637CE8A3B55ED402112", 20},
        {Repeat(0xAA, 80),
         Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "E8E99D0F45237D786D6BBAA7965C7808BBFF1A91", 20},
    };
}

}  // namespace

// Runs the SHA-1 cases and then the HMAC cases, returning 1 at the first mismatch and 0 when all
// pass. With verbose set, each case prints its number and result.
extern "C" int sha1_self_test(int verbose) {
    unsigned char digest[20];
    int number = 0;
    for (const Vector& v : Sha1Vectors()) {
        if (verbose)
            std::printf("  SHA-1 test #%d: ", ++number);
        // The one-million-byte case goes through a single sha1 call, covering many full blocks.
        sha1(v.data.data(), static_cast<int>(v.data.size()), digest);
        if (!Matches(digest, v.digest, v.compared)) {
            if (verbose)
                std::printf("failed\n");
            return 1;
        }
        if (verbose)
            std::printf("passed\n");
    }
    if (verbose)
        std::printf("\n");
    number = 0;
    for (const Vector& v : HmacVectors()) {
        if (verbose)
            std::printf("  HMAC-SHA-1 test #%d: ", ++number);
        sha1_hmac(v.key.data(), static_cast<int>(v.key.size()), v.data.data(),
                  static_cast<int>(v.data.size()), digest);
        if (!Matches(digest, v.digest, v.compared)) {
            if (verbose)
                std::printf("failed\n");
            return 1;
        }
        if (verbose)
            std::printf("passed\n");
    }
    if (verbose)
        std::printf("\n");
    return 0;
}
