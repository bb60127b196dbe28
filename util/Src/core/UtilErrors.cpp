/*
 * Builds the Russian error texts the library hands back: messages taken from a CException, from
 * errno through strerror_r, and for failed file opens and null pointers. GetShellExecError turns a
 * ShellExecute-style result code into a text, returning 1 for codes above 32 and 0 with a text
 * otherwise. ShellExecCodeFromErrno maps an errno value onto those codes, so both paths share the
 * same texts.
 */
#include "UtilErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "CodePage.h"

namespace UTIL {

namespace {
// Buffer sizes the callers' texts were measured against: one byte is kept for the terminator.
constexpr UINT kExceptionBuffer = 4500;
constexpr int kSystemMessageBuffer = 2550;
}  // namespace

CString GetExceptionMessage(CException* exception) {
    if (!exception)
        return CString();
    std::vector<char> buffer(kExceptionBuffer, '\0');
    exception->GetErrorMessage(buffer.data(), kExceptionBuffer);
    // Forcing the last byte to NUL keeps the CString constructor inside the buffer even when the
    // message filled it completely.
    buffer.back() = '\0';
    return CString(buffer.data());
}

CString GetNullPointerMessage(CString className) {
    return "Указатель на класс " + className + " равен NULL.";
}

CString QORGetLastErrorText() {
    // errno is read first, before any further library call can change it.
    const int code = errno;
    char buffer[kSystemMessageBuffer] = {};
    // The GNU form may hand back a static text instead of filling the buffer.
    const char* message = strerror_r(code, buffer, sizeof buffer);
    std::string text = message ? message : "";
    // Under a Russian locale the system's texts come as UTF-8; ours are 1251.
    if (CodePage::IsValidUtf8(text))
        text = CodePage::Utf8ToCp1251(text);
    // The system text is cut to 2549 bytes, and the formatted result is cut again, so the answer
    // never exceeds 2549 characters however long the text.
    if (text.size() > kSystemMessageBuffer - 1)
        text.resize(kSystemMessageBuffer - 1);
    CString result;
    result.Format("(Код: %u) '%s'", static_cast<unsigned>(code), text.c_str());
    result.Truncate(std::min(result.GetLength(), kSystemMessageBuffer - 1));
    return result;
}

CString GetOpenFileErrorMessage(CString path, int forWriting) {
    return "Ошибка открытия файла '" + path + (forWriting ? "' для записи." : "' для чтения.");
}

int GetShellExecError(int code, CString& text) {
    // Results above 32 mean success. Among 0 to 32, only the listed codes have their own text, so
    // 1 or 4 gets the default "(2)" text.
    if (code > 32)
        return 1;
    if (code < 0) {
        text = "Неизвестная ошибка ShellExecute!\n";
        return 0;
    }
    switch (code) {
        case 0:
            text = "Недостаточно памяти!\n";
            break;
        case 2:
            text = "Указанный файл не найден.\n";
            break;
        case 3:
            text = "Указанный путь не найден.\n";
            break;
        case 5:
            text = "Отказано в доступе к файлу.\n";
            break;
        case 8:
            text = "Недостаточно памяти для завершения операции!\n";
            break;
        case 11:
            text = "Ошибка формата exe файла.\n";
            break;
        case 26:
            text = "Нарушение обмена!\n";
            break;
        case 27:
            text = "Неверная ассоциация имени файла.\n";
            break;
        case 28:
            text = "Тайм-аут при обработке DDE транзакции!\n";
            break;
        case 29:
            text = "Ошибка DDE транзакции!\n";
            break;
        case 30:
            text = "Обрабатывается другая DDE транзакция!\n";
            break;
        case 31:
            text = "Нету приложения ассоциирующегося с расширением или ошибка печати.\n";
            break;
        case 32:
            text = "Указанная библиотека не найдена!\n";
            break;
        default:
            text = "Неизвестная ошибка ShellExecute!(2)\n";
            break;
    }
    return 0;
}

int GetShellExecError(HINSTANCE code, CString& text) {
    const INT_PTR value = reinterpret_cast<INT_PTR>(code);
    // Test the whole handle value: a success handle need not fit in an int.
    if (value > 32)
        return 1;
    return GetShellExecError(static_cast<int>(value), text);
}

// Gives the ShellExecute-style code for an errno value. 0 becomes 33, a success code; ENOENT
// becomes 2, which GetShellExecError reports as file not found; an unlisted errno becomes -1,
// which it reports as an unknown error.
int ShellExecCodeFromErrno(int error) {
    switch (error) {
        case 0:
            return 33;
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EACCES:
        case EPERM:
            return 5;
        case ENOMEM:
        case E2BIG:
            return 8;
        case ENOEXEC:
            return 11;
        case ETXTBSY:
            return 26;
        case ELIBACC:
        case ELIBBAD:
            return 32;
        default:
            return -1;
    }
}

}  // namespace UTIL
