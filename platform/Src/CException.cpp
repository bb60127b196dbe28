/*
 * Base behaviour shared by the exceptions: turning MessageText into a caller's buffer or a message
 * box, and self-deletion. The fixed-message exception types and their throw helpers are also here,
 * and every helper throws a heap pointer that its catcher releases with Delete.
 */
#include "CException.h"

#include <algorithm>
#include <cstring>

#include "Notifier.h"

CException::~CException() = default;

// Sets any help context to 0 and returns TRUE only if a message exists.
BOOL CException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    CString text = MessageText();
    // With no buffer, or a zero size, nothing is written and only the existence of a message is
    // reported.
    if (!buffer || maxChars == 0)
        return !text.IsEmpty();
    // Copies at most maxChars - 1 characters so the terminator always fits; e.g. maxChars 10 and a
    // 25-character message keeps 9.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), maxChars - 1);
    std::memcpy(buffer, text.GetString(), n);
    buffer[n] = '\0';
    return text.IsEmpty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, UINT /*messageId*/) const {
    CString text = MessageText();
    // A message box always has text, even for an exception without a message of its own.
    if (text.IsEmpty())
        text = "Произошла неизвестная ошибка.";
    return AfxMessageBox(text, type);
}

void CException::Delete() {
    // An exception whose m_bAutoDelete is cleared is left for its owner to free.
    if (m_bAutoDelete)
        delete this;
}

CString CMemoryException::MessageText() const {
    return "Недостаточно памяти.";
}
CString CInvalidArgException::MessageText() const {
    return "Недопустимый аргумент.";
}
CString CNotSupportedException::MessageText() const {
    return "Операция не поддерживается.";
}

void AfxThrowMemoryException() {
    throw new CMemoryException();
}
void AfxThrowInvalidArgException() {
    throw new CInvalidArgException();
}
void AfxThrowNotSupportedException() {
    throw new CNotSupportedException();
}
