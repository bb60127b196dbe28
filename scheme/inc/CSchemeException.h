#pragma once

// The failure of a scheme file element reader. The reader that catches a framework exception
// wraps it in this one; each enclosing reader puts its own context line in front as the exception
// travels outward, and the loader turns the whole into the error text. Created with new, thrown
// by pointer, freed by the catcher with Delete().
#include "CException.h"
#include "CString.h"
#include "QorDatExport.h"
#include "WinTypes.h"

namespace SCHEME {

class QOR_DAT_API CSchemeException : public CException {
public:
    /// Keeps the text of `cause` (which is not deleted here), the position the reader began the
    /// element at, and a first context line.
    CSchemeException(CException* cause, DWORD positionLow, DWORD positionHigh, CString context);
    ~CSchemeException() override;

    /// Puts one more context line in front of the context.
    void AddMessage(CString line);
    /// The text of the exception that caused this one.
    CString GetMessage() const { return m_message; }
    /// The context lines, outermost first, then the cause's text.
    CString GetFullMessage() const;
    /// The position the thrower passed.
    ULONGLONG GetPosition() const {
        return (static_cast<ULONGLONG>(m_positionHigh) << 32) | m_positionLow;
    }

protected:
    CString MessageText() const override { return GetFullMessage(); }

private:
    CString m_message;
    CString m_context;
    DWORD m_positionLow;
    DWORD m_positionHigh;
};

}  // namespace SCHEME
