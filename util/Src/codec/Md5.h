#pragma once

#include <openssl/md5.h>

#include <cstddef>
#include <cstdint>

namespace QorUtil::Internal::Digest {

/// MD5 of one update of `length` bytes as the system has always computed it: after the whole
/// 64-byte blocks, the leftover bytes are taken from the start of the input instead of from after
/// the blocks. Stored package control sums and password digests depend on it.
void LegacyMd5(const unsigned char* data, size_t length, unsigned char digest[16]);

/// The same digest over input handed in piece by piece: the digest of all pieces joined, without
/// joining them. Keeps the first bytes of the input for the leftover-bytes rule.
class LegacyMd5Stream {
public:
    LegacyMd5Stream() { Reset(); }
    void Reset();
    void Add(const unsigned char* data, size_t length);
    /// The digest of everything added since the last Reset; the stream is not changed.
    void Finish(unsigned char digest[16]) const;

private:
    MD5_CTX m_context;         // the whole blocks compressed, the incomplete one held
    unsigned char m_head[64];  // the first bytes of the input
    uint64_t m_length;
};

}  // namespace QorUtil::Internal::Digest
