#pragma once

// The framework's exceptions: thrown as pointers (`throw new CFileException(...)`), caught as
// `CException*`, turned into text with GetErrorMessage and freed with Delete. Derived classes
// give their text through MessageText.
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

class QOR_PLATFORM_API CException {
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    virtual ~CException();

    /// Copies the message into `buffer` (at most maxChars - 1 characters and a NUL); FALSE, with
    /// an empty buffer, when the exception has no message.
    virtual BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    /// Shows the message through the notifier; returns the answer.
    virtual int ReportError(UINT type = 0x10 /* MB_ICONERROR */, UINT messageId = 0) const;
    /// Frees an exception that was created with new (the default); others are left alone.
    void Delete();

protected:
    /// The whole message; empty when there is none.
    virtual CString MessageText() const { return CString(); }
    BOOL m_bAutoDelete;
};

/// Out of memory.
class QOR_PLATFORM_API CMemoryException : public CException {
protected:
    CString MessageText() const override;
};

/// A caller passed a value the operation cannot take.
class QOR_PLATFORM_API CInvalidArgException : public CException {
protected:
    CString MessageText() const override;
};

/// The operation is not available.
class QOR_PLATFORM_API CNotSupportedException : public CException {
protected:
    CString MessageText() const override;
};

/// An exception that carries its own text (used where the framework raised a message by text).
class QOR_PLATFORM_API CUserException : public CException {
public:
    explicit CUserException(CString text = CString()) : m_text(std::move(text)) {}

protected:
    CString MessageText() const override { return m_text; }

private:
    CString m_text;
};

[[noreturn]] QOR_PLATFORM_API void AfxThrowMemoryException();
[[noreturn]] QOR_PLATFORM_API void AfxThrowInvalidArgException();
[[noreturn]] QOR_PLATFORM_API void AfxThrowNotSupportedException();
