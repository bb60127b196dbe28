/*
 * Reads and writes text lines, converting between the file's code page, or UTF-16LE in Unicode
 * mode, and 1251, the fixed in-memory code page. Open forces binary mode and can detect an FF FE
 * mark. Open and Seek set m_bFirstReadWrite, so the first read or write at position 0 skips or
 * writes the byte-order mark. Every conversion goes through UTF-16 in Decode and Encode: 1251 and
 * UTF-8 use CodePage helpers, other code pages use iconv. Static helpers do the same conversions
 * into caller buffers.
 */
#include "CStdioFileEx.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "CException.h"
#include "CFileException.h"
#include "CodePage.h"

namespace {

constexpr unsigned kAnsi = 1251;
constexpr unsigned kUtf8 = 65001;

// -1 and 0 both map to 1251; Normalise(866) stays 866.
unsigned Normalise(unsigned codePage) {
    return (codePage == static_cast<unsigned>(-1) || codePage == 0) ? kAnsi : codePage;
}

// Other single-byte code pages go through iconv, one character at a time where a character
// cannot be had, so that it becomes the filler.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from)
        : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts all of `in`; an input unit that cannot be converted is replaced by `filler`
    // (empty: the conversion fails) and skipped by `skip` bytes.
    bool Run(std::string_view in, std::string& out, const std::string& filler, size_t skip) {
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            // E2BIG only means the 4096-byte buffer filled; it is appended and the loop goes on.
            // Any other error appends the filler and steps over skip bytes. If fewer than skip
            // bytes are left, the conversion fails.
            size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                if (filler.empty() || left < skip)
                    return false;
                out += filler;
                src += skip;
                left -= skip;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

// 866 gives "CP866" for iconv_open.
std::string CodePageName(unsigned codePage) {
    return "CP" + std::to_string(codePage);
}

// Code page bytes to UTF-16; false when the bytes cannot be read in that code page.
bool Decode(std::string_view bytes, unsigned codePage, std::u16string& out) {
    codePage = Normalise(codePage);
    if (codePage == kAnsi) {
        out = CodePage::Cp1251ToUtf16(bytes);
        return true;
    }
    if (codePage == kUtf8) {
        out = CodePage::Utf8ToUtf16(bytes);  // a malformed sequence becomes U+FFFD
        return true;
    }
    Iconv cd("UTF-16LE", CodePageName(codePage));
    std::string raw;
    if (!cd.ok() || !cd.Run(bytes, raw, std::string(), 1))
        return false;
    // raw holds UTF-16LE bytes, two per unit, which are read directly as char16_t.
    out.assign(reinterpret_cast<const char16_t*>(raw.data()), raw.size() / 2);
    return true;
}

// UTF-16 to code page bytes with the filler for what the code page lacks (UTF-8 lacks nothing).
bool Encode(std::u16string_view text, unsigned codePage, char filler, std::string& out) {
    codePage = Normalise(codePage);
    if (codePage == kAnsi) {
        out = CodePage::Utf16ToCp1251(text, filler);
        return true;
    }
    if (codePage == kUtf8) {
        out = CodePage::Utf16ToUtf8(text);
        return true;
    }
    // skip is 2, so each filler replaces exactly one UTF-16 unit.
    Iconv cd(CodePageName(codePage), "UTF-16LE");
    out.clear();
    return cd.ok() &&
           cd.Run(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2),
                  out, std::string(1, filler), 2);
}

// Wide strings go through UTF-8 in both directions.
std::u16string FromWide(const wchar_t* text) {
    return CodePage::Utf8ToUtf16(CodePage::WideToUtf8(text));
}

std::wstring ToWide(const std::u16string& text) {
    return CodePage::Utf8ToWide(CodePage::Utf16ToUtf8(text));
}

}  // namespace

CStdioFileEx::CStdioFileEx() = default;

// A failed Open throws the OS error with the path.
CStdioFileEx::CStdioFileEx(const char* path, unsigned flags) {
    CFileException e;
    if (!Open(path, flags, &e))
        CFileException::ThrowOsError(e.m_lOsError, path);
}

CStdioFileEx::~CStdioFileEx() = default;

// The custom Unicode flag and text mode are removed and binary is forced, so CR/LF bytes reach
// ReadString unchanged. On opens without write or create, a leading FF FE also turns on Unicode
// mode, and the position goes back to 0.
BOOL CStdioFileEx::Open(LPCTSTR path, UINT flags, CFileException* error) {
    m_bIsUnicodeText = (flags & CSTDIOFILEEX_UNICODE_TEXT) != 0;
    flags = (flags & ~(CSTDIOFILEEX_UNICODE_TEXT | typeText)) | typeBinary;
    m_nFlags = flags;
    if (!CStdioFile::Open(path, flags, error))
        return FALSE;
    if (!(flags & (modeWrite | modeReadWrite | modeCreate))) {
        unsigned char mark[2] = {0, 0};
        if (CStdioFile::Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
            m_bIsUnicodeText = true;
        CStdioFile::Seek(0, begin);
    }
    m_bFirstReadWrite = true;
    return TRUE;
}

void CStdioFileEx::SetFilePath(LPCTSTR path) {
    if (!path)
        AfxThrowInvalidArgException();
    CStdioFile::SetFilePath(path);
}

// Every seek re-enables mark handling, so seeking back to 0 skips or writes the mark again.
ULONGLONG CStdioFileEx::Seek(LONGLONG offset, UINT from) {
    m_bFirstReadWrite = true;
    return CStdioFile::Seek(offset, from);
}

// Only the first access at position 0 looks for a mark. Unicode files skip FF FE, files with code
// page 65001 skip EF BB BF, and anything else is rewound.
void CStdioFileEx::SkipByteOrderMark() {
    const bool atStart = m_bFirstReadWrite && GetPosition() == 0;
    m_bFirstReadWrite = false;
    if (!atStart)
        return;
    if (m_bIsUnicodeText) {
        unsigned char mark[2];
        if (CStdioFile::Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
            return;
        CStdioFile::Seek(0, begin);
    } else if (m_nFileCodePage == kUtf8) {
        // Only a real mark goes: a file written without one keeps its first characters.
        unsigned char mark[3];
        if (CStdioFile::Read(mark, 3) == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
            return;
        CStdioFile::Seek(0, begin);
    }
}

// Returns FALSE only when no byte could be read. A last line without a newline still returns TRUE,
// and a trailing '\r' is dropped. In Unicode mode the bytes 41 00 0A 00 give "A", which is then
// encoded into the file's code page. Otherwise bytes are converted from the file code page to 1251
// when the two differ. A failed conversion yields an empty line and still TRUE.
BOOL CStdioFileEx::ReadString(CString& line) {
    line.Empty();
    SkipByteOrderMark();
    std::string text;
    bool any = false;
    if (m_bIsUnicodeText) {
        std::u16string wide;
        unsigned char unit[2];
        while (CStdioFile::Read(unit, 2) == 2) {
            any = true;
            const char16_t c = static_cast<char16_t>(unit[0] | unit[1] << 8);
            if (c == u'\n')
                break;
            wide += c;
        }
        if (!any)
            return FALSE;
        if (!wide.empty() && wide.back() == u'\r')
            wide.pop_back();
        if (!Encode(wide, m_nFileCodePage, m_cFillerChar, text))
            text.clear();
    } else {
        char c;
        while (CStdioFile::Read(&c, 1) == 1) {
            any = true;
            if (c == '\n')
                break;
            text += c;
        }
        if (!any)
            return FALSE;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const unsigned codePage = Normalise(m_nFileCodePage);
        if (codePage != GetCurrentLocaleCodePage()) {
            std::u16string wide;
            std::string ansi;
            if (Decode(text, codePage, wide) &&
                Encode(wide, GetCurrentLocaleCodePage(), m_cFillerChar, ansi))
                text = std::move(ansi);
            else
                text.clear();
        }
    }
    line = CString(std::move(text));
    return TRUE;
}

// Passes straight to the base class, with no mark handling or conversion.
LPTSTR CStdioFileEx::ReadString(LPTSTR buffer, UINT maxChars) {
    return CStdioFile::ReadString(buffer, maxChars);
}

// Unicode text is decoded as file-code-page bytes and written low byte first, so 'A' becomes 41
// 00. Otherwise 1251 text is converted to the file code page unless the two are equal. No line
// break is added, and a failed conversion writes nothing and reports nothing.
void CStdioFileEx::WriteString(LPCTSTR text) {
    if (!text)
        AfxThrowInvalidArgException();
    const bool atStart = m_bFirstReadWrite && GetPosition() == 0;
    m_bFirstReadWrite = false;
    const bool unicode = m_bIsUnicodeText;
    if (atStart && m_bWriteBOM) {
        if (unicode)
            CStdioFile::Write("\xFF\xFE", 2);
        else if (m_nFileCodePage == kUtf8)
            CStdioFile::Write("\xEF\xBB\xBF", 3);
    }
    const std::string_view bytes(text);
    if (unicode) {
        std::u16string wide;
        if (!Decode(bytes, m_nFileCodePage, wide))
            return;
        std::string out;
        out.reserve(wide.size() * 2);
        for (char16_t c : wide) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        CStdioFile::Write(out.data(), static_cast<UINT>(out.size()));
        return;
    }
    const unsigned codePage = Normalise(m_nFileCodePage);
    if (codePage == GetCurrentLocaleCodePage()) {
        CStdioFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    std::u16string wide;
    std::string out;
    if (!Decode(bytes, GetCurrentLocaleCodePage(), wide) ||
        !Encode(wide, codePage, m_cFillerChar, out))
        return;
    CStdioFile::Write(out.data(), static_cast<UINT>(out.size()));
}

// The Unicode count assumes a 2-byte mark, so a 10-byte file gives (10-2)/2 = 4; other files count
// bytes.
ULONGLONG CStdioFileEx::GetCharCount() {
    if (m_hFile == hFileNull)
        return 0;
    ULONGLONG length = GetLength();
    if (m_bIsUnicodeText)
        return length >= 2 ? (length - 2) / 2 : 0;
    return length;
}

// Opens its own handle. A failed open or read gives false, as does any first pair other than FF
// FE.
bool CStdioFileEx::IsFileUnicode(const CString& path) {
    CFile file;
    CFileException e;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &e))
        return false;
    unsigned char mark[2] = {0, 0};
    try {
        const UINT read = file.Read(mark, 2);
        return read == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    } catch (CException* ex) {
        ex->Delete();
        return false;
    }
}

unsigned CStdioFileEx::GetCurrentLocaleCodePage() {
    return kAnsi;
}

// capacity includes the terminator, so a 5-character result needs 6. Returns 0 on failure or on a
// buffer that is too small. Empty input also returns 0, after writing only the terminator.
unsigned CStdioFileEx::GetUnicodeStringFromMultiByteString(const char* text, wchar_t* buffer,
                                                           unsigned capacity, unsigned codePage) {
    std::u16string wide;
    if (!text || !buffer || capacity == 0 || !Decode(text, codePage, wide))
        return 0;
    const std::wstring result = ToWide(wide);
    if (result.size() + 1 > capacity)
        return 0;
    std::wmemcpy(buffer, result.c_str(), result.size() + 1);
    return static_cast<unsigned>(result.size());
}

// capacity includes the terminator. Returns the byte count without it, or 0 on failure or on a
// buffer that is too small.
int CStdioFileEx::GetMultiByteStringFromUnicodeString(const wchar_t* text, char* buffer,
                                                      int capacity, unsigned codePage,
                                                      char filler) {
    std::string bytes;
    if (!text || !buffer || capacity <= 0 || !Encode(FromWide(text), codePage, filler, bytes) ||
        bytes.size() + 1 > static_cast<size_t>(capacity))
        return 0;
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return static_cast<int>(bytes.size());
}

// The count includes the terminator; 0 means failure.
int CStdioFileEx::GetRequiredUnicodeLengthFromMultiByteString(const char* text, unsigned codePage) {
    std::u16string wide;
    if (!text || !Decode(text, codePage, wide))
        return 0;
    return static_cast<int>(ToWide(wide).size() + 1);
}

int CStdioFileEx::GetRequiredMultiByteLengthForUnicodeString(const wchar_t* text,
                                                             unsigned codePage) {
    std::string bytes;
    // Measures with '#' as the filler.
    if (!text || !Encode(FromWide(text), codePage, '#', bytes))
        return 0;
    return static_cast<int>(bytes.size() + 1);
}

// Converts twice, once to measure and once to fill. The buffer grows to the needed size and never
// shrinks.
unsigned CStdioFileEx::GetNewUnicodeStringFromMultiByteString(const char* text,
                                                              std::vector<wchar_t>& buffer,
                                                              unsigned codePage) {
    const int needed = GetRequiredUnicodeLengthFromMultiByteString(text, codePage);
    if (needed <= 0)
        return 0;
    if (buffer.size() < static_cast<size_t>(needed))
        buffer.resize(static_cast<size_t>(needed));
    return GetUnicodeStringFromMultiByteString(text, buffer.data(),
                                               static_cast<unsigned>(buffer.size()), codePage);
}

// Converts once, grows the buffer to the byte count plus one without ever shrinking it, and
// returns the count without the terminator.
int CStdioFileEx::GetNewMultiByteStringFromUnicodeString(const wchar_t* text,
                                                         std::vector<char>& buffer,
                                                         unsigned codePage, char filler) {
    std::string bytes;
    if (!text || !Encode(FromWide(text), codePage, filler, bytes))
        return 0;
    if (buffer.size() < bytes.size() + 1)
        buffer.resize(bytes.size() + 1);
    std::memcpy(buffer.data(), bytes.c_str(), bytes.size() + 1);
    return static_cast<int>(bytes.size());
}
