#pragma once

// The pattern a test type gives the part of a package file name after its fixed prefix, and the
// fields read from and written into a name by it.
//
// A macro is a row of groups, each one letter repeated: "[SSS]" is a fixed field of three
// characters at that position, "{I}" a variable field running from the dash before it to the next
// dash or the end of the name. Groups are separated by dashes or follow each other directly; all
// fixed groups come first. Letters: B, S, A, D, I, E.
//
//   CPackageMacros macros;
//   macros.Init("[SSS]-[EE]-{I}", &error);        // kept as "SSS-EE-{I}"
//   macros.GetData('I', "123-45-6789", value, &error);   // value "6789"
#include "CString.h"
#include "QorDatExport.h"
#include "_non_copyable_t.h"

namespace SCHEME {

class QOR_DAT_API CPackageMacros : public _non_copyable_t {
public:
    /// Characters of a package file name before the part the macro describes.
    static constexpr int StaticLength = 8;

    CPackageMacros() = default;
    ~CPackageMacros() override;

    /// The macro as kept: without its square brackets.
    CString GetMacros() const { return m_macros; }

    /// Checks the macro and keeps it; 0 with the reason (replacing the error text) and the kept
    /// macro unchanged when it is malformed.
    int Init(const CString& macro, CString* err);
    /// 1 when the name has the dashes the macro asks for. No message.
    int VerifyPackage(const CString& name) const;
    /// The field of `letter` (case matters) in `name`; empty and 1 for a letter the macro lacks.
    int GetData(const char& letter, const CString& name, CString& value, CString* err) const;
    /// Writes `value` into the field of `letter`; a fixed field takes only a value of its width.
    /// The name is left as it was on failure.
    int SetData(const char& letter, CString& name, const CString& value, CString* err) const;

private:
    CString m_macros;
};

}  // namespace SCHEME
