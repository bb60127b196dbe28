#include "CFileCSV.h"

#include "CCommentCreater.h"
#include "CException.h"
#include "CFileException.h"
#include "CStdioFile.h"
#include "CodePage.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "ExceptionText.h"

namespace {

// Windows editors and Excel begin a file saved as "UTF-8" with this mark.
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// A line of a file marked as UTF-8, in code page 1251. Null on success, else why the line
// cannot be taken: a character the code page lacks is refused rather than lost.
const char* Utf8LineToCp1251(const CString& line, CString& out) {
    if (!CodePage::IsValidUtf8(line.str()))
        return "текст не в кодировке UTF-8, объявленной в начале файла";
    std::string bytes;
    for (char16_t c : CodePage::Utf8ToUtf16(line.str())) {
        const char b = CodePage::FromUnicode(c, '\0');
        if (b == '\0' && c != 0)
            return "символ, которого нет в кодовой странице 1251";
        bytes += b;
    }
    out = CString(bytes.data(), static_cast<int>(bytes.size()));
    return nullptr;
}

}  // namespace

CFileCSV::CFileCSV(char delimiter) : m_cDelimiter(delimiter) {}

CFileCSV::~CFileCSV() = default;

void CFileCSV::Clear(char delimiter) {
    m_data.clear();
    m_sFileName.Empty();
    m_cDelimiter = delimiter;
}

int CFileCSV::_Check(const std::vector<CString>&, CString*) {
    return 1;
}

int CFileCSV::Load(const CString& path, CString* error) {
    CCommentCreater cc(error, "CFileCSV::Load");
    try {
        Clear(m_cDelimiter);
        CStdioFile file(path, CFile::modeRead | CFile::typeText);
        CString line;
        bool utf8 = false;
        for (int number = 1; file.ReadString(line); ++number) {
            if (number == 1 && line.Left(3) == kUtf8Mark) {
                utf8 = true;
                line = line.Mid(3);
            }
            if (const char* reason = utf8 ? Utf8LineToCp1251(line, line) : nullptr) {
                CString text;
                text.Format("Ошибка в строке %d: %s.", number, reason);
                cc.AddError(text);
                return 0;
            }
            std::vector<CString> row;
            int start = 0;
            for (int at; (at = line.Find(m_cDelimiter, start)) >= 0; start = at + 1)
                row.push_back(line.Mid(start, at - start));
            row.push_back(line.Mid(start));
            m_data.push_back(std::move(row));
        }
        file.Close();
        for (size_t i = 0; i < m_data.size(); ++i) {
            if (!_Check(m_data[i], error)) {
                CString text;
                text.Format("Ошибка в строке %d.", static_cast<int>(i + 1));
                cc.AddError(text);
                return 0;
            }
        }
        m_sFileName = path;
        return 1;
    } catch (CException* e) {
        cc.AddError(QorUtil::Internal::TakeExceptionMessage(e));
        return 0;
    }
}

int CFileCSV::Save(const CString& path, CString* error) {
    CCommentCreater cc(error, "CFileCSV::Save");
    std::string bytes;
    for (size_t i = 0; i < m_data.size(); ++i) {
        CString line;
        for (const CString& field : m_data[i]) {
            // Without quoting such a field would split or break its row when read back.
            if (field.Find(m_cDelimiter) >= 0 || field.FindOneOf("\r\n") >= 0) {
                CString text;
                text.Format("Строка %d: поле '%s' содержит разделитель или перевод строки.",
                            static_cast<int>(i + 1), field.GetString());
                cc.AddError(text);
                return 0;
            }
            line += field;
            line += m_cDelimiter;
        }
        if (!line.IsEmpty())
            line.Truncate(line.GetLength() - 1);
        bytes += line.str();
        bytes += "\r\n";
    }
    CString reason;
    if (!Platform::SaveFileAtomically(path, bytes, &reason)) {
        cc.AddError(reason);
        return 0;
    }
    m_sFileName = path;
    return 1;
}
