#include "CTextLineReader.h"

#include <string>
#include <string_view>

#include "CFileException.h"
#include "CodePage.h"

namespace {

const char kNotInCodePage[] = "символ, которого нет в кодовой странице 1251";

// UTF-16 text in code page 1251; null on success, else why it cannot be had: a character the
// code page lacks is refused rather than lost.
const char* Utf16ToCp1251(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (char16_t c : text) {
        const char b = CodePage::FromUnicode(c, '\0');
        if (b == '\0' && c != 0)
            return kNotInCodePage;
        out += b;
    }
    return nullptr;
}

bool IsUtf16(Platform::ByteOrderMark mark) {
    return mark == Platform::ByteOrderMark::Utf16LE || mark == Platform::ByteOrderMark::Utf16BE;
}

}  // namespace

CTextLineReader::CTextLineReader(const CString& path)
    : m_file(path, CFile::modeRead | CFile::typeText) {
    char head[3];
    const UINT read = m_file.Read(head, sizeof head);
    size_t length = 0;
    m_mark = Platform::FindByteOrderMark(std::string_view(head, read), &length);
    if (IsUtf16(m_mark)) {
        // Text mode would end UTF-16 text at a Ctrl+Z byte and join CR LF bytes across units.
        m_file.Close();
        CFileException e;
        if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary, &e))
            throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    }
    m_file.Seek(static_cast<LONGLONG>(length), CFile::begin);
}

CTextLineReader::~CTextLineReader() = default;

bool CTextLineReader::ReadUtf16Line(std::u16string& line, bool& broken) {
    line.clear();
    broken = false;
    const bool bigEndian = m_mark == Platform::ByteOrderMark::Utf16BE;
    unsigned char unit[2];
    UINT read;
    bool any = false;
    while ((read = m_file.Read(unit, 2)) == 2) {
        any = true;
        const char16_t c =
            bigEndian ? char16_t(unit[0] << 8 | unit[1]) : char16_t(unit[1] << 8 | unit[0]);
        if (c == u'\n')
            break;
        line += c;
    }
    if (read == 1) {
        broken = true;  // half a unit left at the end
        return true;
    }
    if (!line.empty() && line.back() == u'\r')
        line.pop_back();
    return any;
}

int CTextLineReader::ReadLine(CString& line, CString& reason) {
    const char* why = nullptr;
    if (IsUtf16(m_mark)) {
        std::u16string wide;
        bool broken = false;
        if (!ReadUtf16Line(wide, broken)) {
            line.Empty();
            return 0;
        }
        std::string bytes;
        why = broken ? "текст не в кодировке UTF-16, объявленной в начале файла"
                     : Utf16ToCp1251(wide, bytes);
        line = CString(std::move(bytes));
    } else {
        if (!m_file.ReadString(line))
            return 0;
        if (m_mark == Platform::ByteOrderMark::Utf8) {
            std::string bytes;
            why = CodePage::IsValidUtf8(line.str())
                      ? Utf16ToCp1251(CodePage::Utf8ToUtf16(line.str()), bytes)
                      : "текст не в кодировке UTF-8, объявленной в начале файла";
            line = CString(std::move(bytes));
        }
    }
    ++m_nLine;
    if (!why)
        return 1;
    line.Empty();
    reason.Format("Ошибка в строке %d: %s.", m_nLine, why);
    return -1;
}
