/*
 * Keeps a table of text rows read from or written to a delimited file, with a one-character
 * delimiter and no quoting. Load splits each line on every delimiter and then runs _Check over the
 * rows. Save joins the fields back and writes through SaveFileAtomically. The stored file name
 * changes only after a successful load or save.
 */
#include "CFileCSV.h"

#include "CCommentCreater.h"
#include "CException.h"
#include "CFileException.h"
#include "CTextLineReader.h"
#include "SafeSave.h"
#include "UtilErrors.h"
#include "ExceptionText.h"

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

// Clear runs first, so a failed load keeps the rows read so far with an empty file name. With ';',
// "a;;b" gives "a", "", "b", and an empty line gives one empty field.
int CFileCSV::Load(const CString& path, CString* error) {
    CCommentCreater cc(error, "CFileCSV::Load");
    try {
        Clear(m_cDelimiter);
        CTextLineReader file(path);
        CString line, reason;
        for (int read; (read = file.ReadLine(line, reason)) != 0;) {
            if (read < 0) {
                cc.AddError(reason);
                return 0;
            }
            std::vector<CString> row;
            int start = 0;
            for (int at; (at = line.Find(m_cDelimiter, start)) >= 0; start = at + 1)
                row.push_back(line.Mid(start, at - start));
            row.push_back(line.Mid(start));
            m_data.push_back(std::move(row));
        }
        // _Check sees the rows only after the whole file is read; row numbers in the message count
        // from 1.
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

// Each field gets a trailing delimiter and the last one is cut, so {"a","b"} becomes "a;b\r\n". A
// bad field stops the save before anything is written.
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
