/*
 * Builds, collects and throws the bridge's error messages. _wr_xml_error holds a list of message
 * lines, started with one and extended through Add or Append. _prepare_error_string gives a line
 * the form of text, optional description, then the function and file names. Raise builds such a
 * line from a description or an HRESULT and always throws; DescribeFailure maps codes to texts and
 * FailureOfErrno maps errno values to codes.
 */
#include "_wr_xml_error.h"

#include <cerrno>

#include "DomInternal.h"

_wr_xml_error::_wr_xml_error(const CString& message) : m_aMessages{message} {}

void _wr_xml_error::Add(const CString& message) {
    m_aMessages.push_back(message);
}

CString _wr_xml_error::GetAt(int index) const {
    // An index out of range gives an empty string instead of failing.
    if (index < 0 || index >= GetSize())
        return CString();
    return m_aMessages[static_cast<size_t>(index)];
}

CString _prepare_error_string(const char* text, const char* description, const char* function,
                              const char* file) {
    // The description (the parser's own text) is set off by a space like the text before it.
    const bool described = description && *description;
    // Null pieces become empty strings. Example: text Load failed with an empty description gives
    // Load failed, a single space, then the function and file part; with description bad tag it
    // reads Load failed bad tag and then the same part.
    CString message;
    message.Format("%s %s%s(функция: \"%s\", файл: \"%s\")", text ? text : "",
                   described ? description : "", described ? " " : "", function ? function : "",
                   file ? file : "");
    return message;
}

namespace DomBridge::Internal {

CString DescribeFailure(HRESULT code) {
    // The texts the system gives for the codes the bridge raises.
    static const struct {
        HRESULT code;
        const char* text;
    } kTexts[] = {
        {kFail, "Неопознанная ошибка"},
        {kPointer, "Недопустимый указатель"},
        {kNoInterface, "Интерфейс не поддерживается"},
        {kInvalidArg, "Параметр задан неверно."},
        {kOutOfMemory, "Недостаточно памяти для завершения операции."},
        {kFileNotFound, "Не удается найти указанный файл."},
        {kAccessDenied, "Отказано в доступе."},
        {kDiskFull, "Недостаточно места на диске."},
        {kCrc, "Ошибка в данных (CRC)."},
        {kFileTooLarge, "Размер файла превышает установленное ограничение."},
        {kPasswordNeeded, "Файл зашифрован: для его чтения нужен пароль."},
    };
    for (const auto& entry : kTexts)
        if (entry.code == code)
            return entry.text;
    CString text;
    // Codes in this range are shown as their offset from 0x80040200, e.g. 0x80040205 gives
    // IDispatch error #5; any other unknown code is shown in hex.
    if (code >= 0x80040200 && code <= 0x8004FFFF)
        text.Format("IDispatch error #%d", static_cast<int>(code - 0x80040200));
    else
        text.Format("Unknown error 0x%0lX", static_cast<unsigned long>(code));
    return text;
}

HRESULT FailureOfErrno(int error) {
    // Several errno values fold into one code; any value not listed gives kFail.
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kAccessDenied;
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case ENOMEM:
            return kOutOfMemory;
        default:
            return kFail;
    }
}

void Raise(const CString& text, const CString& description, const char* function) {
    // Always throws; the file named in the message is kSourceFile, not the caller's file.
    throw _wr_xml_error(_prepare_error_string(text, description, function, kSourceFile));
}

void Raise(const CString& text, HRESULT code, const char* function) {
    Raise(text, DescribeFailure(code), function);
}

void Append(_wr_xml_error& error, const CString& text, const char* function) {
    // With an empty description, no extra space goes before the function part.
    error.Add(_prepare_error_string(text, "", function, kSourceFile));
}

}  // namespace DomBridge::Internal
