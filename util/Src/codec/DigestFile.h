#pragma once

// File reading shared by the file digests: a path in code page 1251 (a '\' accepted as '/') read
// in chunks, so a large package attachment is never held in memory whole.
#include <cstddef>
#include <functional>

#include "CString.h"

namespace QorUtil::Internal::Digest {

/// Calls `consume` with each chunk of the file in order; false when the file cannot be opened or
/// a read fails.
bool ReadFileChunks(const CString& path, size_t chunkSize,
                    const std::function<void(const unsigned char*, size_t)>& consume);

}  // namespace QorUtil::Internal::Digest
