#pragma once
// How a package file name is read: the department (0-3, its first two characters the region),
// the subject (4-5), the test type (6) and, from 8 on, the part the test type's package-name
// macros read the sheet code from. Numbers are read as far as they are digits; a position past
// the end reads as nothing.
#include "CString.h"
#include "QorDatExport.h"

namespace QorDat::Internal {

/// Shortest package name the rules accept.
constexpr int MinPackageNameLength = 8;

struct PackageNameParts {
    CString department;
    long region = 0;
    long subject = 0;
    long testType = 0;
    /// The characters of positions 0-1, 4-5 and 6, for the messages.
    CString regionText;
    CString subjectText;
    CString testTypeText;
    /// From position 8 on.
    CString rest;
};

QOR_DAT_API PackageNameParts SplitPackageName(const CString& name);

/// The length rule: 0 with its message in `message` for a name shorter than 8 characters.
QOR_DAT_API int CheckPackageNameLength(const CString& name, CString& message);

/// The station's own rules for a name it opens: outside the inner use mode the name must carry
/// the registry department's region and, in use mode 1, its processing point. 0 with the message
/// in `message` when it does not.
QOR_DAT_API int CheckPackageNameOrigin(const CString& name, long useMode, int innerUseMode,
                                       const CString& departmentCode, CString& message);

/// The decimal number the text begins with; 0 without a leading digit.
QOR_DAT_API long LeadingNumber(const CString& text);

/// Sheet codes that name no subject sheet.
QOR_DAT_API bool IsNoSheetCode(const CString& code);

/// Whether a department the scheme lacks may stand for the installation's own: only when the
/// name carries the registry's department code, never for another department's package.
QOR_DAT_API bool IsOwnDepartment(const CString& nameDepartment, const CString& registryDepartment);

}  // namespace QorDat::Internal
