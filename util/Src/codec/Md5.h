#pragma once

#include <cstddef>

namespace QorUtil::Internal::Digest {

/// MD5 of one update of `length` bytes as the system has always computed it: after the whole
/// 64-byte blocks, the leftover bytes are taken from the start of the input instead of from after
/// the blocks. Stored package control sums and password digests depend on it.
void LegacyMd5(const unsigned char* data, size_t length, unsigned char digest[16]);

}  // namespace QorUtil::Internal::Digest
