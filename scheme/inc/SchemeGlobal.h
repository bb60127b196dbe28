#pragma once

// The installation's global settings as the scheme library reads them: values of the
// "Global Settings" key under the project's registry key, which the options file settings.xml
// beside this library names anew at every call, and the code checks that go with them.
#include "CString.h"
#include "QorDatExport.h"

class CDatabase;

namespace SCHEME {

class CScheme;
class CRegionArray;
class CDepartmentArray;
class CCuratorArray;

namespace GLOBAL {

/// The option of settings.xml that lets the department code and name be taken from the user's
/// own registry root when the machine root lacks them ("1" allows it). The machine root is the
/// authority: a user cannot override what it holds.
inline constexpr char UserDepartmentOption[] = "user_department";

/// Folder of the answer-check plug-in libraries.
QOR_DAT_API int GetCheckModulePath(CString& path, CString* error);
/// The 4-character department code; a value of another length is refused (the value read is
/// left in `code`).
QOR_DAT_API int GetDepartmentCode(CString& code, CString* error);
QOR_DAT_API int GetDepartmentName(CString& name, CString* error);
/// The settings folder.
QOR_DAT_API int GetInitModulePath(CString& path, CString* error);
/// The scheme file: its registry name below the settings folder.
QOR_DAT_API int GetSchemeFileName(CString& path, CString* error);
/// The use mode (1 to 5); 0 on failure.
QOR_DAT_API int GetUseMode(long& mode, CString* error);

/// 1 for a scheme contents kind 1 to 4.
QOR_DAT_API int IsCorrectSchemeType(const long& code);
/// 1 for a use mode 1 to 5.
QOR_DAT_API int IsCorrectUseMode(const long& code);
/// 1 for the inner use mode 3 (scheme and data from the database).
QOR_DAT_API int IsInnerUseMode(const long& code);
/// 1 for the subject codes of oral exams.
QOR_DAT_API int IsExamOral(const long& code);

/// Makes sure `departments` holds the registry's department, creating it in its region (taken
/// from `regions`) when missing.
QOR_DAT_API int RegistryDepartment(const CRegionArray& regions, const CCuratorArray& curators,
                                   CDepartmentArray& departments, CString* error);
/// The same over the scheme's own dictionaries.
QOR_DAT_API int RegistryDepartment(CScheme& scheme, CString* error);

/// Fills the scheme with the stored version of the highest ID (cross references left
/// unresolved). 1 on success; 0 with the error text, also when no version is stored.
QOR_DAT_API int LoadScheme(CScheme& scheme, CDatabase& database, CString* error);

}  // namespace GLOBAL
}  // namespace SCHEME
