/*
 * Builds the message for an archive exception from its cause code and the file name it carries,
 * and throws such exceptions by pointer. The message is chosen from a fixed table with one pair
 * per cause, one variant with the file name and one without.
 */
#include "CArchiveException.h"

#include <iterator>

namespace {

// The withName text is a printf format with one %s, and the withoutName text is used as it stands.
struct ArchiveCauseText {
    const char* withName;  // %s is the file name
    const char* withoutName;
};

// Indexed by cause code.
const ArchiveCauseText kArchiveCauseTexts[] = {
    {"Ошибки при чтении или записи файла '%s' нет.", "Ошибки при чтении или записи данных нет."},
    {"Ошибка при чтении или записи файла '%s'.", "Ошибка при чтении или записи данных."},
    {"Попытка записи в файл '%s', открытый для чтения.",
     "Попытка записи в данные, открытые для чтения."},
    {"Неожиданный конец файла '%s'.", "Неожиданный конец данных."},
    {"Попытка чтения из файла '%s', открытого для записи.",
     "Попытка чтения из данных, открытых для записи."},
    {"Неверный формат файла '%s'.", "Неверный формат данных."},
    {"Неизвестный тип объекта в файле '%s'.", "Неизвестный тип объекта в данных."},
    {"Неподдерживаемая версия данных в файле '%s'.", "Неподдерживаемая версия данных."},
};

}  // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR archiveName)
    : m_cause(cause), m_strFileName(archiveName) {}

// A cause outside the table falls back to the genericException entry, so any code yields some
// text.
CString CArchiveException::MessageText() const {
    int cause = m_cause;
    if (cause < 0 || cause >= static_cast<int>(std::size(kArchiveCauseTexts)))
        cause = genericException;
    const ArchiveCauseText& t = kArchiveCauseTexts[cause];
    CString text;
    // An archive built over a file with no path has an empty name and gets the variant without it.
    if (m_strFileName.IsEmpty())
        text = t.withoutName;
    else
        text.Format(t.withName, m_strFileName.GetString());
    return text;
}

// Thrown as a heap pointer: the catcher must call Delete.
void AfxThrowArchiveException(int cause, LPCTSTR archiveName) {
    throw new CArchiveException(cause, archiveName);
}
