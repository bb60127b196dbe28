#pragma once

#include <string>

#include "CStdioFile.h"
#include "CString.h"
#include "QorUtilExport.h"
#include "TextEncoding.h"
#include "_non_copyable_t.h"

/// The lines of a text file brought from outside, in the system's code page 1251. The file's
/// byte-order mark decides how it is read: without one the bytes are 1251 text as the stations
/// write it (a Ctrl+Z ends it); after a UTF-8 mark, or a UTF-16 one in either byte order (as
/// spreadsheets save "Unicode text"), the text is decoded by the platform's rule for marked text
/// as it is read, and a Ctrl+Z that ends the file ends the text. A line that does not decode, or
/// holds a character 1251 lacks, is refused rather than read as garbage; the lines before it are
/// read.
class QOR_UTIL_API CTextLineReader : public _non_copyable_t {
public:
    /// Bytes of a marked file read at a time.
    static constexpr unsigned kBlockSize = 65536;

    /// Opens the file; throws CFileException when it cannot.
    explicit CTextLineReader(const CString& path);
    ~CTextLineReader() override;

    /// 1 with the next line, its line end left out, in `line`; 0 at the end of the file; -1 when
    /// the line cannot be had in 1251, `reason` then reading "Ошибка в строке N: ...".
    int ReadLine(CString& line, CString& reason);
    /// The number of the line last read, from 1.
    int GetLineNumber() const { return m_nLine; }
    Platform::ByteOrderMark GetByteOrderMark() const { return m_mark; }

private:
    /// Decodes the next block of a marked file onto the text not yet read.
    void ReadBlock();

    CStdioFile m_file;
    Platform::ByteOrderMark m_mark = Platform::ByteOrderMark::None;
    Platform::MarkedTextDecoder m_decoder;
    std::string m_block;    // the bytes of a marked file last read
    std::u16string m_text;  // decoded marked text: the rest of the line being read, and more
    size_t m_next = 0;      // where the next line of m_text starts
    bool m_ended = false;   // the marked file is read to its end, or up to where it broke
    bool m_broken = false;  // m_text stops where the file stopped decoding
    int m_nLine = 0;
};
