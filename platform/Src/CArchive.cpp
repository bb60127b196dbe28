/*
 * Serializes values to and from a CFile through one internal buffer. Numbers go out little-endian
 * at fixed widths, and texts go out as a variable-width length prefix followed by their bytes.
 * Loading reads ahead into the buffer, and storing collects bytes until Flush or Close writes
 * them. The position reported is the file position at the last transfer adjusted by what is still
 * buffered; the file's m_nMoves counter shows whether someone else moved the file meanwhile. A
 * file that cannot report its position is treated as a stream, and only the archive's own byte
 * count tracks its place.
 */
#include "CArchive.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "CException.h"
#include "CodePage.h"

namespace {

// Floor for the buffer size, so a zero or negative size from the caller still gives a usable
// buffer.
const size_t kMinBuffer = 128;
// Without a length to check against (a socket), a long text is taken in steps of this size, so a
// lying length costs no more memory than the bytes that really arrive.
const size_t kChunk = 64 * 1024;

// Writes the lowest byte first, e.g. 0x1234 as uint16_t becomes 34 12.
template <class U>
void ToLittleEndian(U value, unsigned char* out) {
    for (size_t i = 0; i < sizeof(U); ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Each byte is widened to U before the shift, so the shifted value is computed in U's width rather
// than in the type the byte would be promoted to.
template <class U>
U FromLittleEndian(const unsigned char* in) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return value;
}

}  // namespace

// The last argument is ignored; the archive always owns its buffer.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* /*buffer*/)
    : m_pFile(file), m_nMode(mode) {
    if (!file)
        AfxThrowInvalidArgException();
    // Kept so archive exceptions can name the file after the archive stops holding it.
    m_strFileName = file->GetFilePath();
    m_buffer.resize(bufferSize > static_cast<int>(kMinBuffer) ? static_cast<size_t>(bufferSize)
                                                              : kMinBuffer);
    // A socket file cannot tell its length or position; such data goes without either.
    try {
        // The file's position and move count become the baseline that Transferred and
        // PositionOutsideBuffer compare against.
        m_filePosAfterFill = file->GetPosition();
        m_fileMovesAtFill = file->m_nMoves;
        // Called only for its exception: a loading archive also needs the length for Remaining,
        // and a file that cannot give it is treated as a stream.
        if (IsLoading())
            file->GetLength();
        // Reached only when none of the calls above threw; the flag stays false for a stream.
        m_bSeekable = true;
    } catch (CException* e) {
        e->Delete();
        m_filePosAfterFill = 0;
    }
}

CArchive::~CArchive() {
    // With bNoFlushOnDelete, or after Close or Abort, buffered output is dropped without writing.
    if (!m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    // A destructor must not throw, so any failure of the final flush is swallowed here.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CArchive::Fail(int cause) const {
    AfxThrowArchiveException(cause, m_strFileName);
}

// A closed archive reports genericException before any mode mismatch is checked.
void CArchive::CheckStoring() {
    if (!m_pFile)
        Fail(CArchiveException::genericException);
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
}

void CArchive::CheckLoading() {
    if (!m_pFile)
        Fail(CArchiveException::genericException);
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
}

// Flushing first puts the file where the archive's logical position is, so the caller can use it
// directly.
CFile* CArchive::GetFile() const {
    if (m_pFile)
        const_cast<CArchive*>(this)->Flush();
    return m_pFile;
}

// Refreshes the baseline after each transfer of the archive's own, so the file's move count seen
// afterwards includes its own writes.
void CArchive::Transferred(size_t count) const {
    if (m_bSeekable) {
        m_filePosAfterFill = m_pFile->GetPosition();
        m_fileMovesAtFill = m_pFile->m_nMoves;
    } else {
        // A stream has no position to ask for, so the bytes moved are counted from zero.
        m_filePosAfterFill += count;
    }
}

// Returns the logical position: the file position after the last transfer, plus bytes waiting to
// be written, or minus bytes read ahead but not yet consumed.
ULONGLONG CArchive::PositionOutsideBuffer() const {
    if (!m_pFile)
        Fail(CArchiveException::genericException);
    // While unread read-ahead remains, a move by the caller is not taken into account, because
    // those bytes will still be handed out first.
    if (m_bSeekable && m_pFile->m_nMoves != m_fileMovesAtFill &&
        (IsStoring() || m_readPos == m_readEnd)) {
        // The caller moved the file: what comes next is read from or written to where it stands.
        // Unread read-ahead is still served first, so it keeps its own place.
        m_filePosAfterFill = m_pFile->GetPosition();
        m_fileMovesAtFill = m_pFile->m_nMoves;
    }
    if (IsStoring())
        return m_filePosAfterFill + m_writeEnd;
    // Example: a fill of 128 bytes leaves the file at 128; after 28 bytes are consumed, 100 remain
    // unread, so the position is 28.
    return m_filePosAfterFill - (m_readEnd - m_readPos);
}

void CArchive::Flush() {
    if (!m_pFile)
        return;
    // For loading, flushing gives up the read-ahead and seeks the file back over it, so the file
    // stands at the logical position.
    if (IsLoading()) {
        size_t unread = m_readEnd - m_readPos;
        m_readPos = m_readEnd = 0;
        // The seek back is done only when the file is still where the last fill left it; if the
        // caller moved it, seeking would land somewhere unrelated.
        if (unread && m_bSeekable && m_pFile->m_nMoves == m_fileMovesAtFill &&
            m_pFile->GetPosition() == m_filePosAfterFill) {
            m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
            m_filePosAfterFill -= unread;
            m_fileMovesAtFill = m_pFile->m_nMoves;
        }
    } else if (m_writeEnd) {
        size_t n = m_writeEnd;
        m_writeEnd = 0;  // what failed once is not written again by a later flush
        // The buffer is emptied before the write, so an exception leaves nothing pending.
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
        Transferred(n);
    }
}

void CArchive::Close() {
    if (!m_pFile)
        return;
    // The archive is detached even when the final flush throws, so the destructor does not try
    // again; the exception still reaches the caller.
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Discards both read-ahead and pending output without touching the file.
void CArchive::Abort() {
    m_pFile = nullptr;
    m_readPos = m_readEnd = m_writeEnd = 0;
}

// Performs no mode check itself; callers run CheckStoring first.
void CArchive::Put(const void* data, size_t count) {
    const char* p = static_cast<const char*>(data);
    if (count == 0)
        return;
    // Example with a 128-byte buffer holding 100 bytes: 50 more do not fit, so the 100 are flushed
    // and the 50 are buffered.
    if (count > m_buffer.size() - m_writeEnd) {
        Flush();
        // A block at least as large as the whole buffer skips it and is written straight after the
        // flush, which keeps the byte order.
        if (count >= m_buffer.size()) {
            m_pFile->Write(p, static_cast<UINT>(count));
            Transferred(count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_writeEnd, p, count);
    m_writeEnd += count;
}

// Returns fewer than count bytes only when the file ends; it throws only for the file's own
// errors.
UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // Unread read-ahead is always handed out before the file is read again, which keeps the
        // bytes in order.
        if (m_readPos == m_readEnd) {
            UINT left = count - done;
            // With the buffer empty, a request at least as large as the buffer is read directly
            // into the caller's memory.
            if (left >= m_buffer.size()) {  // large reads go straight to the caller
                UINT n = m_pFile->Read(out + done, left);
                Transferred(n);
                if (n == 0)
                    break;
                done += n;
                continue;
            }
            m_readPos = 0;
            m_readEnd = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            Transferred(m_readEnd);
            // A fill of zero bytes means end of file, so the loop stops with the count obtained so
            // far.
            if (m_readEnd == 0)
                break;
        }
        size_t n = std::min<size_t>(count - done, m_readEnd - m_readPos);
        std::memcpy(out + done, m_buffer.data() + m_readPos, n);
        m_readPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

// Unlike Read, a short result is an error: it throws endOfFile.
void CArchive::Take(void* data, size_t count) {
    if (Read(data, static_cast<UINT>(count)) != count)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
    CheckStoring();
    Put(buffer, count);
}

// Returns false for a stream, whose remaining size cannot be known; otherwise it counts the file
// bytes past its position plus the unread read-ahead.
bool CArchive::Remaining(uint64_t& count) const {
    if (!m_bSeekable)
        return false;
    ULONGLONG pos = m_pFile->GetPosition();
    ULONGLONG length = m_pFile->GetLength();
    count = (length > pos ? length - pos : 0) + (m_readEnd - m_readPos);
    return true;
}

// Defines a storing operator that converts the value to the unsigned type of its field width and
// writes it little-endian.
#define QOR_STORE(Type, Unsigned, expr)          \
    CArchive& CArchive::operator<<(Type value) { \
        CheckStoring();                          \
        unsigned char bytes[sizeof(Unsigned)];   \
        ToLittleEndian<Unsigned>((expr), bytes); \
        Put(bytes, sizeof bytes);                \
        return *this;                            \
    }

// Field widths: one byte for BYTE, char and bool; two for short and WORD; four for int and
// unsigned; eight for the long long types.
QOR_STORE(BYTE, uint8_t, value)
QOR_STORE(char, uint8_t, static_cast<uint8_t>(value))
QOR_STORE(bool, uint8_t, value ? 1 : 0)
QOR_STORE(short, uint16_t, static_cast<uint16_t>(value))
QOR_STORE(WORD, uint16_t, value)
QOR_STORE(int, uint32_t, static_cast<uint32_t>(value))
QOR_STORE(unsigned, uint32_t, value)
QOR_STORE(long long, uint64_t, static_cast<uint64_t>(value))
QOR_STORE(unsigned long long, uint64_t, value)
#undef QOR_STORE

CArchive& CArchive::operator<<(long value) {
    // A long field is 32-bit signed and is read back sign-extended: anything wider would come
    // back as another number without a word.
    if (value < INT32_MIN || value > INT32_MAX) {
        // The mode is checked first, so a loading archive reports writeOnly rather than badIndex.
        CheckStoring();
        Fail(CArchiveException::badIndex);
    }
    return *this << static_cast<int>(static_cast<uint32_t>(value));
}

CArchive& CArchive::operator<<(unsigned long value) {
    // The unsigned long field is 32 bits wide, and larger values fail rather than being cut off.
    if (value > UINT32_MAX) {
        CheckStoring();
        Fail(CArchiveException::badIndex);
    }
    return *this << static_cast<unsigned>(value);
}

// The IEEE bit pattern is stored as a 32-bit integer, which keeps it exact and little-endian.
CArchive& CArchive::operator<<(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return *this << static_cast<unsigned>(bits);
}

CArchive& CArchive::operator<<(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return *this << static_cast<unsigned long long>(bits);
}

// Defines a loading operator that takes exactly the field width, throwing endOfFile if it is
// short, and converts from the little-endian unsigned value.
#define QOR_LOAD(Type, Unsigned)                                      \
    CArchive& CArchive::operator>>(Type& value) {                     \
        CheckLoading();                                               \
        unsigned char bytes[sizeof(Unsigned)];                        \
        Take(bytes, sizeof bytes);                                    \
        value = static_cast<Type>(FromLittleEndian<Unsigned>(bytes)); \
        return *this;                                                 \
    }

QOR_LOAD(BYTE, uint8_t)
QOR_LOAD(char, uint8_t)
QOR_LOAD(short, uint16_t)
QOR_LOAD(WORD, uint16_t)
QOR_LOAD(int, uint32_t)
QOR_LOAD(unsigned, uint32_t)
QOR_LOAD(long long, uint64_t)
QOR_LOAD(unsigned long long, uint64_t)
#undef QOR_LOAD

CArchive& CArchive::operator>>(bool& value) {
    // Any nonzero byte loads as true, not only the 1 that storing writes.
    BYTE b;
    *this >> b;
    value = b != 0;
    return *this;
}

CArchive& CArchive::operator>>(long& value) {
    int v;
    *this >> v;
    // The 32-bit field is sign-extended, matching the range check made when storing.
    value = v;
    return *this;
}

CArchive& CArchive::operator>>(unsigned long& value) {
    unsigned v;
    *this >> v;
    value = v;
    return *this;
}

CArchive& CArchive::operator>>(float& value) {
    unsigned bits;
    *this >> bits;
    uint32_t b = bits;
    // The bits are copied back unchanged, so NaN payloads and negative zero survive a round trip.
    std::memcpy(&value, &b, sizeof value);
    return *this;
}

CArchive& CArchive::operator>>(double& value) {
    unsigned long long bits;
    *this >> bits;
    uint64_t b = bits;
    std::memcpy(&value, &b, sizeof value);
    return *this;
}

// Length prefix: one byte below 0xFF; otherwise 0xFF and a WORD below 0xFFFE; then 0xFFFF and a
// 32-bit value below 0xFFFFFFFF; otherwise that marker and a 64-bit value.
void CArchive::StoreLength(uint64_t length) {
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
        return;
    }
    *this << static_cast<BYTE>(0xFF);
    // A WORD of 0xFFFE marks wide text on loading, so storing never writes 0xFFFE itself. Example:
    // 300 gives FF 2C 01, and 70000 gives FF FF FF followed by its four bytes.
    if (length < 0xFFFE) {
        *this << static_cast<WORD>(length);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (length < 0xFFFFFFFF) {
        *this << static_cast<unsigned>(length);
        return;
    }
    *this << static_cast<unsigned>(0xFFFFFFFF);
    *this << static_cast<unsigned long long>(length);
}

// Reads the prefix that StoreLength writes and also accepts the wide-text marker, reporting it
// through wide.
uint64_t CArchive::LoadLength(bool& wide) {
    wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    // After the marker, the length starts again from a single byte, so short wide texts also cost
    // only one more byte.
    if (w == 0xFFFE) {  // wide text: the length follows again and counts UTF-16 characters
        wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    unsigned dw;
    *this >> dw;
    if (dw < 0xFFFFFFFF)
        return dw;
    unsigned long long qw;
    *this >> qw;
    return qw;
}

// Stores the length in bytes followed by the raw bytes with no terminator; storing never produces
// the wide form.
CArchive& CArchive::operator<<(const CString& text) {
    CheckStoring();
    StoreLength(static_cast<uint64_t>(text.GetLength()));
    Put(text.GetString(), static_cast<size_t>(text.GetLength()));
    return *this;
}

// Loads either form of the prefix; wide text is decoded from UTF-16 little-endian and converted
// through CodePage::Utf16ToCp1251.
CArchive& CArchive::operator>>(CString& text) {
    CheckLoading();
    bool wide;
    uint64_t length = LoadLength(wide);
    // Guards the doubling below against 64-bit overflow.
    if (wide && length > UINT64_MAX / 2)
        Fail(CArchiveException::badIndex);
    uint64_t bytes = wide ? length * 2 : length;
    if (bytes > static_cast<uint64_t>(INT_MAX))  // more than any text can hold
        Fail(CArchiveException::badIndex);
    uint64_t left;
    // On a seekable file, a length larger than what is left fails at once, before any memory is
    // allocated for it.
    if (bytes > m_readEnd - m_readPos && Remaining(left) && bytes > left)
        Fail(CArchiveException::endOfFile);

    std::string data;
    // A seekable file has already passed the check above, so its size is allocated in one step.
    if (m_bSeekable) {
        data.resize(static_cast<size_t>(bytes));
        Take(data.data(), data.size());
    } else {
        // On a stream, memory grows only as bytes actually arrive, kChunk at a time, until Take
        // throws at the real end.
        while (data.size() < bytes) {
            size_t at = data.size();
            size_t step = static_cast<size_t>(std::min<uint64_t>(bytes - at, kChunk));
            data.resize(at + step);
            Take(data.data() + at, step);
        }
    }
    if (wide) {
        // Two bytes make one UTF-16 unit, so the byte count read above is exactly 2 × length.
        std::u16string chars(static_cast<size_t>(length), u'\0');
        for (size_t i = 0; i < chars.size(); ++i)
            chars[i] = FromLittleEndian<char16_t>(
                reinterpret_cast<const unsigned char*>(data.data()) + 2 * i);
        text = CodePage::Utf16ToCp1251(chars);
    } else {
        text = std::move(data);
    }
    return *this;
}

// A time is stored as a signed 64-bit count taken from GetTime, and a span likewise from
// GetTimeSpan.
CArchive& operator<<(CArchive& archive, CTime time) {
    return archive << static_cast<long long>(time.GetTime());
}

CArchive& operator>>(CArchive& archive, CTime& time) {
    long long value;
    archive >> value;
    time = CTime(static_cast<time_t>(value));
    return archive;
}

CArchive& operator<<(CArchive& archive, CTimeSpan span) {
    return archive << static_cast<long long>(span.GetTimeSpan());
}

CArchive& operator>>(CArchive& archive, CTimeSpan& span) {
    long long value;
    archive >> value;
    span = CTimeSpan(static_cast<time_t>(value));
    return archive;
}
