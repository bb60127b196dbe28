/*
 * Buffers reads and writes over CFile, with optional text mode. In text mode, CR LF reads as LF,
 * LF writes as CR LF, and a Ctrl-Z byte ends reading. Read-ahead lives in m_buffer between
 * m_readPos and m_readEnd, and unwritten output lives in m_pending. Reading flushes m_pending
 * before refilling, and writing first seeks back over unread read-ahead (DropRead), so the two
 * buffers are kept from holding data at once. GetPosition and GetLength combine the CFile values
 * with both buffers so callers see the logical file.
 */
#include "CStdioFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CException.h"
#include "CFileException.h"

namespace {
const size_t kBufferSize = 4096;
const char kCtrlZ = 0x1A;
}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
    CFileException e;
    // The caller gets a heap-allocated copy of the error, matching the CException* handlers used
    // elsewhere.
    if (!Open(fileName, openFlags, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
    if (m_hFile == hFileNull)
        return;
    // A destructor must not throw, so a failed final flush is deleted and the pending data is
    // lost.
    try {
        FlushWrite();
    } catch (CException* e) {
        e->Delete();
    }
}

void CStdioFile::ResetBuffers() {
    m_readPos = m_readEnd = 0;
    m_pending.clear();
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    if (m_hFile != hFileNull)
        Abort();
    ResetBuffers();
    // Text mode is the default; only typeBinary turns it off. Both type flags are stripped before
    // CFile::Open sees them.
    m_text = !(openFlags & typeBinary);
    return CFile::Open(fileName, openFlags & ~(typeText | typeBinary), error);
}

// Returns the next byte without consuming it, or -1 at end of file. The unsigned cast keeps byte
// 0xFF distinct from -1.
int CStdioFile::PeekByte() {
    if (m_readPos == m_readEnd) {
        FlushWrite();
        if (m_buffer.size() < kBufferSize)
            m_buffer.resize(kBufferSize);
        m_readPos = 0;
        m_readEnd = CFile::Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        if (m_readEnd == 0)
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_readPos]);
}

// Ctrl-Z is not consumed, so every later read in text mode stops at it again.
int CStdioFile::GetChar() {
    int c = PeekByte();
    if (c < 0 || (m_text && c == kCtrlZ))
        return -1;
    ++m_readPos;
    // m_readPos advances before the peek, so a CR at the end of the buffer can still pair with an
    // LF from the next refill. A lone CR is returned unchanged.
    if (m_text && c == '\r' && PeekByte() == '\n') {
        ++m_readPos;
        return '\n';
    }
    return c;
}

void CStdioFile::FlushWrite() {
    if (m_pending.empty())
        return;
    std::string data;
    data.swap(m_pending);  // a failed write is not retried by the next flush
    CFile::Write(data.data(), static_cast<UINT>(data.size()));
}

// The OS position is ahead of the logical one by the unread bytes. Seeking back makes the next
// CFile write or seek start at the logical position.
void CStdioFile::DropRead() {
    if (m_readPos == m_readEnd)
        return;
    LONGLONG unread = static_cast<LONGLONG>(m_readEnd - m_readPos);
    m_readPos = m_readEnd = 0;
    CFile::Seek(-unread, current);
}

// The trailing LF is dropped, and a CR LF counts as one LF in text mode. Returns FALSE only when
// end of file is hit before any character, so an empty line still returns TRUE.
BOOL CStdioFile::ReadString(CString& line) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    std::string text;
    bool any = false;
    for (int c; (c = GetChar()) >= 0;) {
        any = true;
        if (c == '\n')
            break;
        text += static_cast<char>(c);
    }
    line = std::move(text);
    return any ? TRUE : FALSE;
}

// Keeps the LF and stores at most maxChars - 1 characters plus the terminator. Returns nullptr
// only when nothing was read and there was room for a character.
LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxChars) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (!buffer || maxChars == 0)
        AfxThrowInvalidArgException();
    UINT n = 0;
    while (n + 1 < maxChars) {
        int c = GetChar();
        if (c < 0)
            break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    return n == 0 && maxChars > 1 ? nullptr : buffer;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    char* out = static_cast<char*>(buffer);
    UINT n = 0;
    if (m_text) {
        for (int c; n < count && (c = GetChar()) >= 0;)
            out[n++] = static_cast<char>(c);
        return n;
    }
    // In binary mode, buffered bytes are used first. A remainder of 4096 bytes or more goes
    // straight to CFile: with 100 bytes buffered, a 10000-byte request copies 100 and reads 9900
    // directly.
    FlushWrite();
    size_t buffered = std::min<size_t>(count, m_readEnd - m_readPos);
    if (buffered)
        std::memcpy(out, m_buffer.data() + m_readPos, buffered);
    m_readPos += buffered;
    n = static_cast<UINT>(buffered);
    if (n < count) {
        if (count - n >= kBufferSize)  // large reads skip the buffer
            return n + CFile::Read(out + n, count - n);
        for (int c; n < count && (c = GetChar()) >= 0;)
            out[n++] = static_cast<char>(c);
    }
    return n;
}

void CStdioFile::Write(const void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Unread read-ahead is dropped first, so the bytes land at the position the caller sees.
    DropRead();
    ++m_nMoves;
    const char* in = static_cast<const char*>(buffer);
    if (m_text) {
        for (UINT i = 0; i < count; ++i) {
            if (in[i] == '\n')
                m_pending += '\r';
            m_pending += in[i];
        }
    } else {
        m_pending.append(in, count);
    }
    // Output collects in m_pending until it reaches 4096 bytes, then it is written in one call.
    if (m_pending.size() >= kBufferSize)
        FlushWrite();
}

void CStdioFile::WriteString(LPCTSTR text) {
    if (!text)
        AfxThrowInvalidArgException();
    Write(text, static_cast<UINT>(std::strlen(text)));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    FlushWrite();
    DropRead();
    return CFile::Seek(offset, from);
}

// Example: OS position 100, 50 pending bytes and a file length of 120 report 150.
ULONGLONG CStdioFile::GetLength() const {
    ULONGLONG length = CFile::GetLength();
    // Text still waiting in the buffer belongs to the file as its users see it.
    ULONGLONG end = CFile::GetPosition() + m_pending.size();
    return end > length ? end : length;
}

ULONGLONG CStdioFile::GetPosition() const {
    ULONGLONG pos = CFile::GetPosition();
    // Subtracts read-ahead not yet consumed and adds output not yet written. At most one of the
    // two is non-zero.
    return pos - (m_readEnd - m_readPos) + m_pending.size();
}

void CStdioFile::SetLength(ULONGLONG newLength) {
    FlushWrite();
    DropRead();
    CFile::SetLength(newLength);
}

void CStdioFile::Flush() {
    if (m_hFile != hFileNull)
        FlushWrite();
}

// If the final flush throws, the handle is still aborted before the exception is rethrown, so the
// file is not left open.
void CStdioFile::Close() {
    if (m_hFile == hFileNull)
        return;
    try {
        FlushWrite();
    } catch (CException*) {
        ResetBuffers();
        CFile::Abort();
        throw;
    }
    ResetBuffers();
    CFile::Close();
}

void CStdioFile::Abort() {
    ResetBuffers();
    CFile::Abort();
}
