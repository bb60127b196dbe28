/*
 * Implements _com_error's code accessors and message text. ErrorMessage first looks the code up in
 * a fixed table of texts. It then falls back to an "IDispatch error #n" text for codes from
 * 0x80040200 to 0x8004FFFF, and to a hex form for every other code. WCode uses the same range to
 * recover the wCode offset that InvokeHelper folds into an HRESULT.
 */
#include "ComError.h"

namespace {

struct KnownCode {
    HRESULT code;
    const char* text;
};

// The system's texts for the codes automation calls return here.
constexpr KnownCode kKnownCodes[] = {
    {S_OK, "The operation completed successfully."},
    {S_FALSE, "Incorrect function."},
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_ACCESSDENIED, "Access is denied."},
    {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CO_E_CLASSSTRING, "Invalid class string"},
};

// A code inside this range carries its offset from the first value: 0x80040205 stands for #5.
constexpr uint32_t kDispatchErrorFirst = 0x80040200;
constexpr uint32_t kDispatchErrorLast = 0x8004FFFF;

}  // namespace

_com_error::_com_error(HRESULT code, CString description, CString source)
    : m_code(code), m_description(std::move(description)), m_source(std::move(source)) {}

// Returns 0 for any code outside the range.
WORD _com_error::WCode() const {
    uint32_t code = static_cast<uint32_t>(m_code);
    if (code >= kDispatchErrorFirst && code <= kDispatchErrorLast)
        return static_cast<WORD>(code - kDispatchErrorFirst);
    return 0;
}

CString _com_error::ErrorMessage() const {
    // The table is searched first, so a code listed there always gets its table text, even if it
    // lies in the range.
    for (const KnownCode& known : kKnownCodes)
        if (known.code == m_code)
            return known.text;
    CString text;
    uint32_t code = static_cast<uint32_t>(m_code);
    if (code >= kDispatchErrorFirst && code <= kDispatchErrorLast)
        text.Format("IDispatch error #%d", static_cast<int>(code - kDispatchErrorFirst));
    else
        text.Format("Unknown error 0x%0lX", static_cast<unsigned long>(code));
    return text;
}
