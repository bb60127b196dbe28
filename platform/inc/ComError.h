#pragma once

// Status codes of automation calls and the error that a failed call raises. The codes keep
// their Windows values, so texts such as "Ошибка (%X) создания объекта %s" read as before.
#include <cstdint>

#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

typedef int32_t HRESULT;
typedef int32_t SCODE;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

enum : HRESULT {
    S_OK = 0,
    S_FALSE = 1,
    E_NOTIMPL = static_cast<HRESULT>(0x80004001),
    E_NOINTERFACE = static_cast<HRESULT>(0x80004002),
    E_POINTER = static_cast<HRESULT>(0x80004003),
    E_ABORT = static_cast<HRESULT>(0x80004004),
    E_FAIL = static_cast<HRESULT>(0x80004005),
    E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF),
    E_ACCESSDENIED = static_cast<HRESULT>(0x80070005),
    E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E),
    E_INVALIDARG = static_cast<HRESULT>(0x80070057),
    DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001),
    DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003),
    DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004),
    DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005),
    DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006),
    DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007),
    DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008),
    DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009),
    DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A),
    DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B),
    DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E),
    DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F),
    REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154),
    CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3),
};

/// The error an automation call raises: its status code, the object's own description and
/// source when it gave them. Thrown by value, as the compiler's COM support does.
class QOR_PLATFORM_API _com_error {
public:
    explicit _com_error(HRESULT code, CString description = CString(), CString source = CString());

    HRESULT Error() const { return m_code; }
    /// The code less 0x80040200 for codes from 0x80040200 to 0x8004FFFF, else 0.
    WORD WCode() const;
    /// The system's text for the code; "IDispatch error #%d" (code less 0x80040200) for codes
    /// from 0x80040200 to 0x8004FFFF without one, "Unknown error 0x%0lX" for any other.
    CString ErrorMessage() const;
    /// What the object said about the failure; empty when it said nothing.
    CString Description() const { return m_description; }
    CString Source() const { return m_source; }

private:
    HRESULT m_code;
    CString m_description;
    CString m_source;
};
