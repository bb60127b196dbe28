/*
 * Holds the file exception's cause, system error number and file name, maps errno values to
 * causes, and builds the message from a table indexed by cause. Throwing goes through heap
 * pointers, as with the other exceptions.
 */
#include "CFileException.h"

#include <cerrno>
#include <iterator>

namespace {

// The withName text is a printf format with one %s, and the withoutName text is used as it stands.
struct FileCauseText {
    const char* withName;  // %s is the file name
    const char* withoutName;
};

// Indexed by cause code.
const FileCauseText kFileCauseTexts[] = {
    {"Ошибки при работе с файлом '%s' нет.", "Ошибки при работе с файлом нет."},
    {"Ошибка при работе с файлом '%s'.", "Ошибка при работе с файлом."},
    {"Файл '%s' не найден.", "Файл не найден."},
    {"Путь к файлу '%s' не найден.", "Путь к файлу не найден."},
    {"Слишком много открытых файлов, файл '%s' не открыт.", "Слишком много открытых файлов."},
    {"Нет доступа к файлу '%s'.", "Нет доступа к файлу."},
    {"Файл '%s' не открыт.", "Файл не открыт."},
    {"Нельзя удалить текущую папку '%s'.", "Нельзя удалить текущую папку."},
    {"Папка переполнена, файл '%s' не создан.", "Папка переполнена."},
    {"Ошибка перемещения по файлу '%s'.", "Ошибка перемещения по файлу."},
    {"Ошибка ввода-вывода при работе с файлом '%s'.", "Ошибка ввода-вывода при работе с файлом."},
    {"Файл '%s' занят другим процессом.", "Файл занят другим процессом."},
    {"Участок файла '%s' заблокирован.", "Участок файла заблокирован."},
    {"Недостаточно места на диске для файла '%s'.", "Недостаточно места на диске."},
    {"Достигнут конец файла '%s'.", "Достигнут конец файла."},
};

}  // namespace

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// -1 marks the system error as unset; MessageText adds a system code only when it is above zero.
void CFileException::ResetCause() {
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

// Maps several errno values onto one cause; any value not listed becomes genericException.
int CFileException::ErrnoToException(int e) {
    switch (e) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        case EIO:
            return hardIO;
        case ETXTBSY:
        case EBUSY:
            return sharingViolation;
        case EDEADLK:
        case ENOLCK:
            return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        default:
            return genericException;
    }
}

void CFileException::ThrowErrno(int errnoValue, LPCTSTR fileName) {
    throw new CFileException(ErrnoToException(errnoValue), errnoValue, fileName);
}

// The system error here is an errno value, so this is the same as ThrowErrno.
void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    ThrowErrno(osError, fileName);
}

CString CFileException::MessageText() const {
    int cause = m_cause;
    // A cause outside the table falls back to the genericException entry.
    if (cause < 0 || cause >= static_cast<int>(std::size(kFileCauseTexts)))
        cause = genericException;
    const FileCauseText& t = kFileCauseTexts[cause];
    CString text;
    if (m_strFileName.IsEmpty())
        text = t.withoutName;
    else
        text.Format(t.withName, m_strFileName.GetString());
    // Without a better cause the system's number is the only clue left for support.
    if (cause == genericException && m_lOsError > 0)
        text.AppendFormat(" Код ошибки системы: %d.", static_cast<int>(m_lOsError));
    return text;
}

// Thrown as a heap pointer: the catcher must call Delete.
void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}
