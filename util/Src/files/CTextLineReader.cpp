#include "CTextLineReader.h"

#include <string>
#include <string_view>

#include "CFileException.h"
#include "CodePage.h"
#include "TextEncoding.h"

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

}  // namespace

CTextLineReader::CTextLineReader(const CString& path)
    : m_file(path, CFile::modeRead | CFile::typeText) {
    char head[3];
    const UINT read = m_file.Read(head, sizeof head);
    m_mark = Platform::FindByteOrderMark(std::string_view(head, read));
    if (m_mark == Platform::ByteOrderMark::None) {
        m_file.Seek(0, CFile::begin);
        return;
    }
    // Text mode would end UTF-16 text at a Ctrl+Z byte and join CR LF bytes across units: marked
    // text is read whole, as it is, and decoded once.
    m_file.Close();
    CFileException e;
    if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    std::string bytes;
    char block[65536];
    for (UINT got; (got = m_file.Read(block, sizeof block)) > 0;)
        bytes.append(block, got);
    m_file.Close();
    m_broken = Platform::DecodeMarkedText(bytes, m_text) == Platform::MarkedText::Broken;
}

CTextLineReader::~CTextLineReader() = default;

int CTextLineReader::ReadLine(CString& line, CString& reason) {
    const char* why = nullptr;
    line.Empty();
    if (m_mark == Platform::ByteOrderMark::None) {
        if (!m_file.ReadString(line))
            return 0;
    } else {
        const size_t end = m_text.find(u'\n', m_next);
        if (end == std::u16string::npos && m_broken) {
            // The line the text stopped decoding in; nothing is read after it.
            why = m_mark == Platform::ByteOrderMark::Utf8
                      ? "текст не в кодировке UTF-8, объявленной в начале файла"
                      : "текст не в кодировке UTF-16, объявленной в начале файла";
            m_broken = false;
            m_next = m_text.size();
        } else {
            if (m_next >= m_text.size())
                return 0;
            std::u16string_view wide = std::u16string_view(m_text).substr(m_next, end - m_next);
            m_next = end == std::u16string::npos ? m_text.size() : end + 1;
            if (!wide.empty() && wide.back() == u'\r')
                wide.remove_suffix(1);
            std::string bytes;
            why = Utf16ToCp1251(wide, bytes);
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
