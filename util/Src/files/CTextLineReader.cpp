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
    size_t markLength = 0;
    m_mark = Platform::FindByteOrderMark(std::string_view(head, read), &markLength);
    if (m_mark == Platform::ByteOrderMark::None) {
        m_file.Seek(0, CFile::begin);
        return;
    }
    // Text mode would end UTF-16 text at a Ctrl+Z byte and join CR LF bytes across units: marked
    // text is read as it is, block by block, and decoded as it comes.
    m_file.Close();
    CFileException e;
    if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary, &e))
        throw new CFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    m_file.Seek(LONGLONG(markLength), CFile::begin);
    m_decoder = Platform::MarkedTextDecoder(m_mark);
}

CTextLineReader::~CTextLineReader() = default;

void CTextLineReader::ReadBlock() {
    m_text.erase(0, m_next);
    m_next = 0;
    m_block.resize(kBlockSize);
    const UINT got = m_file.Read(m_block.data(), kBlockSize);
    if (got > 0) {
        if (!m_decoder.Add(std::string_view(m_block.data(), got), m_text))
            m_ended = m_broken = true;
        return;
    }
    m_ended = true;
    m_broken = !m_decoder.Finish();
    // A Ctrl+Z that ends the file (DOS tools append one) ends the text, as in unmarked text.
    if (!m_broken && !m_text.empty() && m_text.back() == u'\x1A')
        m_text.pop_back();
}

int CTextLineReader::ReadLine(CString& line, CString& reason) {
    const char* why = nullptr;
    line.Empty();
    if (m_mark == Platform::ByteOrderMark::None) {
        if (!m_file.ReadString(line))
            return 0;
    } else {
        size_t end = m_text.find(u'\n', m_next);
        while (end == std::u16string::npos && !m_ended) {
            // The part already searched moves to the front with the line.
            const size_t searched = m_text.size() - m_next;
            ReadBlock();
            end = m_text.find(u'\n', searched);
        }
        if (end == std::u16string::npos && m_broken) {
            // The line the text stopped decoding in; nothing is read after it.
            why = Platform::BrokenTextMessage(
                m_mark, "текст не в кодировке UTF-8, объявленной в начале файла",
                "текст не в кодировке UTF-16, объявленной в начале файла");
            m_broken = false;
            m_text.clear();
            m_next = 0;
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
