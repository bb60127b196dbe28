#pragma once

// The framework's serialisation archive over a CFile: little-endian numbers and length-prefixed
// 1251 texts, buffered, in one direction (load or store). Widths follow Win32: `long` and
// `unsigned long` take 4 bytes like LONG and DWORD; `long long` and `unsigned long long` take 8.
// Note that int64_t and uint64_t are `long` and `unsigned long` on this system: 8-byte fields are
// written as LONGLONG / ULONGLONG (long long), never as int64_t.
//
// Reading is made for outside data: a short or malformed input throws CArchiveException
// (endOfFile, badIndex) and no length read from the input is allocated before it is known to be
// there.
#include <vector>

#include "CArchiveException.h"
#include "CFile.h"
#include "CString.h"
#include "CTime.h"
#include "CTimeSpan.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    /// `buffer` is accepted for the framework's signature; the archive keeps its own.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    /// Closes the archive; an error while writing out the buffer is lost here, so a storing
    /// archive is closed with Close by callers who need to know.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    /// TRUE when a loading archive holds no read-ahead bytes.
    BOOL IsBufferEmpty() const { return m_readPos == m_readEnd; }

    /// The file, brought in step with the archive first: a storing archive writes out its buffer,
    /// a loading one gives back its read-ahead, so the file's position is the archive's.
    CFile* GetFile() const;
    /// Where in the file the next byte read or written by the archive lies, worked out from the
    /// buffer without touching the file (GetFile()->GetPosition() gives back the read-ahead and
    /// costs a seek and a re-read every time). Over a file that cannot tell its position (a
    /// socket), the count of bytes the archive has passed.
    ULONGLONG GetPosition() const {
        if (m_pFile && IsLoading() && m_readPos != m_readEnd)  // the common case, inline
            return m_filePosAfterFill - (m_readEnd - m_readPos);
        return PositionOutsideBuffer();
    }

    /// Bytes a loading archive has left to read (the rest of the file and the read-ahead), without
    /// giving back the read-ahead; FALSE over a file that cannot tell (a socket).
    BOOL GetBytesLeft(ULONGLONG& count) const {
        uint64_t left = 0;
        if (!Remaining(left))
            return FALSE;
        count = left;
        return TRUE;
    }

    /// Reads up to `count` bytes; fewer only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    /// Storing: writes the buffer to the file. Loading: gives back the read-ahead.
    void Flush();
    /// Flushes and lets go of the file (the file stays open).
    void Close();
    /// Lets go of the file without writing the buffer.
    void Abort();

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(char value);
    CArchive& operator<<(bool value);
    CArchive& operator<<(short value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int value);
    CArchive& operator<<(unsigned value);
    /// Throws CArchiveException (badIndex) when the value does not fit in 32 bits.
    CArchive& operator<<(long value);
    CArchive& operator<<(unsigned long value);
    CArchive& operator<<(long long value);
    CArchive& operator<<(unsigned long long value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    /// The length prefix (one byte below 255; 0xFF and 16 bits below 0xFFFE; 0xFF, 0xFFFF and 32
    /// bits otherwise), then the 1251 bytes.
    CArchive& operator<<(const CString& text);
    CArchive& operator<<(const char* text) { return *this << CString(text); }

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(bool& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(unsigned& value);
    CArchive& operator>>(long& value);  // sign-extended from 32 bits
    CArchive& operator>>(unsigned long& value);
    CArchive& operator>>(long long& value);
    CArchive& operator>>(unsigned long long& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    /// Also reads the wide form (0xFF, 0xFFFE, a length prefix counting UTF-16LE characters),
    /// converted to 1251.
    CArchive& operator>>(CString& text);

    /// The file's path, for messages.
    CString m_strFileName;

private:
    void CheckStoring();
    void CheckLoading();
    void Put(const void* data, size_t count);
    void Take(void* data, size_t count);  // all or CArchiveException::endOfFile
    void StoreLength(uint64_t length);
    uint64_t LoadLength(bool& wide);
    /// Bytes known to be left in the input; false when the file cannot tell (a socket).
    bool Remaining(uint64_t& count) const;
    [[noreturn]] void Fail(int cause) const;
    ULONGLONG PositionOutsideBuffer() const;
    /// Notes where the file stands after the archive's own read or write of `count` bytes.
    void Transferred(size_t count) const;

    CFile* m_pFile;
    UINT m_nMode;
    bool m_bSeekable = false;
    mutable std::vector<char> m_buffer;
    mutable size_t m_readPos = 0;
    mutable size_t m_readEnd = 0;
    mutable size_t m_writeEnd = 0;
    // Where the file stood after the archive's last read or write (over a stream: the bytes
    // passed so far): read-ahead is given back only when the caller has not moved the file since.
    mutable ULONGLONG m_filePosAfterFill = 0;
    mutable unsigned m_fileMovesAtFill = 0;
};

/// CTime and CTimeSpan go as 64-bit seconds.
QOR_PLATFORM_API CArchive& operator<<(CArchive& archive, CTime time);
QOR_PLATFORM_API CArchive& operator>>(CArchive& archive, CTime& time);
QOR_PLATFORM_API CArchive& operator<<(CArchive& archive, CTimeSpan span);
QOR_PLATFORM_API CArchive& operator>>(CArchive& archive, CTimeSpan& span);
