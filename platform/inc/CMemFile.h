#pragma once

// A file held in memory, as the framework's CMemFile: either a growing block of its own
// (malloc'ed; what Detach hands out is freed with free()) or a caller's buffer laid over.
#include "CFile.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CMemFile : public CFile {
public:
    /// An empty file that grows in steps of `growBytes`.
    explicit CMemFile(UINT growBytes = 1024);
    /// A file over the caller's buffer; see Attach.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    /// Lays the file over the caller's buffer, which stays the caller's. With `growBytes` 0 the
    /// file holds the whole buffer and cannot grow past it (a write beyond throws
    /// CMemoryException); otherwise it starts empty and, when it outgrows the buffer, moves to a
    /// block of its own and leaves the caller's buffer as it was.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    /// Hands the current block to the caller and empties the file. Take GetLength first.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    BOOL GetStatus(CFileStatus& status) const override;

private:
    void Grow(size_t needed);
    void FreeBlock();

    BYTE* m_lpBuffer = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes = 1024;
    bool m_bOwnsBuffer = true;  // the block is ours to realloc and free
};
