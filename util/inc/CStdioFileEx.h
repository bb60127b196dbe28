#pragma once

#include <string>
#include <vector>

#include "CStdioFile.h"
#include "CString.h"
#include "QorUtilExport.h"

/// Open flag asking for UTF-16 text (with its byte-order mark) on writing.
#ifndef CSTDIOFILEEX_UNICODE_TEXT
#define CSTDIOFILEEX_UNICODE_TEXT 0x200000
#endif

/// A text file of lines in UTF-16 LE (found from its byte-order mark on reading) or in a chosen
/// code page (65001: UTF-8), read into and written from the program's 1251 text. Characters the
/// target code page lacks become the filler character. Always opened in binary mode: line ends
/// are the caller's.
class QOR_UTIL_API CStdioFileEx : public CStdioFile {
public:
    CStdioFileEx();
    /// Opens the file; throws CFileException when it cannot.
    CStdioFileEx(const char* path, unsigned flags);
    ~CStdioFileEx() override;

    BOOL Open(LPCTSTR path, UINT flags, CFileException* error = nullptr) override;
    /// Rejects a null path.
    void SetFilePath(LPCTSTR path) override;
    /// Marks the next read or write as the first (a byte-order mark is handled at position 0).
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    void WriteString(LPCTSTR text) override;
    BOOL ReadString(CString& line) override;
    LPTSTR ReadString(LPTSTR buffer, UINT maxChars) override;

    void SetCodePage(unsigned codePage) { m_nFileCodePage = codePage; }
    void SetFillerChar(char filler) { m_cFillerChar = filler; }
    void SetWriteBOM(bool write) { m_bWriteBOM = write; }
    bool IsFileUnicodeText() const { return m_bIsUnicodeText; }
    /// Characters in the file (its byte-order mark left out); 0 when no file is open.
    ULONGLONG GetCharCount();

    /// Whether the file starts with the UTF-16 LE byte-order mark.
    static bool IsFileUnicode(const CString& path);
    /// The ANSI code page of the system's text: 1251.
    static unsigned GetCurrentLocaleCodePage();

    // Conversions; a code page of -1 (or 0) is the ANSI code page, 65001 UTF-8. Counts are in
    // characters without the terminator; 0 on failure or null arguments.
    static unsigned GetUnicodeStringFromMultiByteString(const char* text, wchar_t* buffer,
                                                        unsigned capacity, unsigned codePage);
    static int GetMultiByteStringFromUnicodeString(const wchar_t* text, char* buffer, int capacity,
                                                   unsigned codePage, char filler = '#');
    /// Sizes needed, the terminator included.
    static int GetRequiredUnicodeLengthFromMultiByteString(const char* text, unsigned codePage);
    static int GetRequiredMultiByteLengthForUnicodeString(const wchar_t* text, unsigned codePage);
    /// The same into a buffer that is grown when too small.
    static unsigned GetNewUnicodeStringFromMultiByteString(const char* text,
                                                           std::vector<wchar_t>& buffer,
                                                           unsigned codePage);
    static int GetNewMultiByteStringFromUnicodeString(const wchar_t* text,
                                                      std::vector<char>& buffer, unsigned codePage,
                                                      char filler = '#');

protected:
    unsigned m_nFileCodePage = static_cast<unsigned>(-1);
    bool m_bIsUnicodeText = false;
    unsigned m_nFlags = 0;
    bool m_bFirstReadWrite = true;
    char m_cFillerChar = '#';
    bool m_bWriteBOM = true;

private:
    void SkipByteOrderMark();
};
