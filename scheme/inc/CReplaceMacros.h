#pragma once

// The rewrite a test type applies to whole package file names: each character of the macro that
// is not '?' replaces the name's character at the same position ("??????3" sets the seventh).
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"

namespace SCHEME {

class QOR_DAT_API CReplaceMacros : public _non_copyable_t {
public:
    CReplaceMacros() = default;
    ~CReplaceMacros() override;

    CString GetMacros() const { return m_macros; }

    /// Keeps the macro when it holds only '-', '?' and digits; otherwise 0 with the reason.
    int Init(const CString& macro, CString* err);
    /// Rewrites the name in place; 0 when it is shorter than the macro (the name unchanged).
    int ReplacePackage(CString& name, CString* err) const;

private:
    CString m_macros;
};

}  // namespace SCHEME
