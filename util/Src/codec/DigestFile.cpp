/*
 * Opens a file by its converted disk path and feeds it to a callback in fixed-size chunks, so
 * digests never hold the whole file in memory.
 */
#include "DigestFile.h"
#include "PathOnDisk.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CodePage.h"

namespace QorUtil::Internal::Digest {

bool ReadFileChunks(const CString& path, size_t chunkSize,
                    const std::function<void(const unsigned char*, size_t)>& consume) {
    if (path.IsEmpty())
        return false;
    std::string native = Platform::ToDiskPath(path.str());
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(native.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::vector<unsigned char> buffer(chunkSize);
    for (;;) {
        size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0)
            consume(buffer.data(), got);
        // A short read means end of file or an error, and ferror tells the two apart. A file whose
        // size is an exact multiple of chunkSize ends with one empty read.
        if (got < buffer.size())
            return std::ferror(file.get()) == 0;
    }
}

}  // namespace QorUtil::Internal::Digest
