/*
 * Keeps a file's bytes in one memory block: either a block it allocates and grows itself, or a
 * caller's buffer attached without taking ownership. All methods share m_lpBuffer, m_nBufferSize
 * (capacity), m_nFileSize (logical end) and m_nPosition. Write and SetLength enlarge capacity only
 * through Grow. On its first growth, an attached buffer's contents are copied into an owned block.
 * FreeBlock returns the object to the empty, owned state and is used by the destructor, Attach and
 * Close.
 */
#include "CMemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "CException.h"
#include "CFileException.h"

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) {
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile() {
    FreeBlock();
}

// Frees the block only when this object allocated it, then resets every size to zero.
// m_bOwnsBuffer goes back to true so the next Grow uses realloc on the null pointer.
void CMemFile::FreeBlock() {
    if (m_bOwnsBuffer)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bOwnsBuffer = true;
}

// Any earlier block is released first. The caller's buffer is never freed by this object.
void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes) {
    FreeBlock();
    m_lpBuffer = buffer;
    // A null buffer is treated as zero capacity, whatever size was passed.
    m_nBufferSize = buffer ? bufferSize : 0;
    m_nGrowBytes = growBytes;
    // With growBytes 0 the buffer is fixed, and its whole content counts as file data. A growable
    // buffer starts as an empty file that only uses the space.
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_bOwnsBuffer = false;
}

// Hands back the block without freeing it, leaving the object empty. The caller now owns the block
// whether or not this object allocated it.
BYTE* CMemFile::Detach() {
    BYTE* block = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bOwnsBuffer = true;
    return block;
}

// Fixed buffers (grow step 0) throw as soon as a write or length needs more room.
void CMemFile::Grow(size_t needed) {
    if (needed <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Geometric growth keeps a long run of small writes linear; rounded to the grow step.
    size_t size = std::max(needed, m_nBufferSize + m_nBufferSize / 2);
    // The overflow check comes before rounding, because size + step - 1 could wrap. Example:
    // capacity 1000, step 1024, needed 1200 gives max(1200, 1500) = 1500, which rounds up to 2048.
    size_t step = m_nGrowBytes;
    if (size > std::numeric_limits<size_t>::max() - step)
        AfxThrowMemoryException();
    size = (size + step - 1) / step * step;
    BYTE* block;
    if (m_bOwnsBuffer) {
        block = static_cast<BYTE*>(std::realloc(m_lpBuffer, size));
        if (!block)
            AfxThrowMemoryException();
    } else {
        // The caller's buffer is left alone; from here on the file lives in a block of its own.
        block = static_cast<BYTE*>(std::malloc(size));
        if (!block)
            AfxThrowMemoryException();
        // Only the logical file bytes are copied; capacity past m_nFileSize holds nothing worth
        // keeping.
        if (m_nFileSize)
            std::memcpy(block, m_lpBuffer, m_nFileSize);
        m_bOwnsBuffer = true;
    }
    m_lpBuffer = block;
    m_nBufferSize = size;
}

// Returns 0 at or past the end, including after a seek beyond the file. Otherwise it copies the
// smaller of count and the bytes remaining, and advances the position by that amount.
UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_nPosition >= m_nFileSize || count == 0)
        return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    ++m_nMoves;
    // Grow runs before the gap fill and the copy, since both write up to end. Growth can also move
    // the block.
    size_t end = m_nPosition + count;
    Grow(end);
    if (m_nPosition > m_nFileSize)  // a seek past the end leaves a gap of zeros
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

// An unknown from value maps to base -1 and is rejected. offset < -base rejects any result below
// zero: for example, position 10 with current and -11 throws, while -10 lands on 0.
ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    ++m_nMoves;
    LONGLONG base = from == begin     ? 0
                    : from == current ? static_cast<LONGLONG>(m_nPosition)
                    : from == end     ? static_cast<LONGLONG>(m_nFileSize)
                                      : -1;
    if (base < 0 || offset < -base)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<size_t>(base + offset);
    return m_nPosition;
}

ULONGLONG CMemFile::GetLength() const {
    return m_nFileSize;
}

ULONGLONG CMemFile::GetPosition() const {
    return m_nPosition;
}

// Lengths above half the size_t range throw a memory exception before any allocation.
void CMemFile::SetLength(ULONGLONG newLength) {
    ++m_nMoves;
    if (newLength > std::numeric_limits<size_t>::max() / 2)
        AfxThrowMemoryException();
    size_t n = static_cast<size_t>(newLength);
    Grow(n);
    // Growing the length fills the new bytes with zeros. Shrinking keeps capacity but pulls the
    // position back to the new end.
    if (n > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, n - m_nFileSize);
    m_nFileSize = n;
    if (m_nPosition > n)
        m_nPosition = n;
}

void CMemFile::Flush() {}

// Leaves an empty, owned, unnamed file, so the object can be written to again.
void CMemFile::Close() {
    FreeBlock();
    m_strFileName.Empty();
}

void CMemFile::Abort() {
    Close();
}

// Only the size is filled in; every other status field keeps its default-constructed value.
BOOL CMemFile::GetStatus(CFileStatus& status) const {
    status = CFileStatus();
    status.m_size = m_nFileSize;
    return TRUE;
}
