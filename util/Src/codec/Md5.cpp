// Only the block-level MD5 calls give a caller-held context of fixed size and a single
// compression step, which the leftover-bytes rule needs for its own last blocks; EVP has neither.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "Md5.h"

#include <algorithm>
#include <cstring>

namespace QorUtil::Internal::Digest {

void LegacyMd5Stream::Reset() {
    MD5_Init(&m_context);
    m_length = 0;
}

void LegacyMd5Stream::Add(const unsigned char* data, size_t length) {
    if (length == 0)
        return;
    if (m_length < sizeof m_head) {
        const size_t take = std::min<size_t>(length, sizeof m_head - size_t(m_length));
        std::memcpy(m_head + m_length, data, take);
    }
    m_length += length;
    MD5_Update(&m_context, data, length);
}

void LegacyMd5Stream::Finish(unsigned char digest[16]) const {
    MD5_CTX context = m_context;
    const size_t rest = size_t(m_length % 64);
    // The leftover bytes come from the start of the input; the padding counts all L bytes.
    unsigned char tail[128] = {};
    if (rest)
        std::memcpy(tail, m_head, rest);
    tail[rest] = 0x80;
    const size_t tailLength = rest < 56 ? 64 : 128;
    const uint64_t bits = m_length * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    MD5_Transform(&context, tail);
    if (tailLength == 128)
        MD5_Transform(&context, tail + 64);
    const MD5_LONG state[4] = {context.A, context.B, context.C, context.D};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(state[i] >> (8 * j));
}

void LegacyMd5(const unsigned char* data, size_t length, unsigned char digest[16]) {
    LegacyMd5Stream stream;
    stream.Add(data, length);
    stream.Finish(digest);
}

}  // namespace QorUtil::Internal::Digest
