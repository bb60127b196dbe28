#pragma once

// What a package's file name says the package holds, read through the scheme.
#include "CString.h"

class CCommentCreater;
namespace SCHEME {
class CDepartment;
class CScheme;
class CSubject;
class CSubjectSheet;
class CTestType;
}  // namespace SCHEME

namespace QorDat::Internal {

struct PackageLayout {
    SCHEME::CDepartment* department = nullptr;
    SCHEME::CTestType* testType = nullptr;
    SCHEME::CSubject* subject = nullptr;
    SCHEME::CSubjectSheet* subjectSheet = nullptr;
};

/// Fills `layout` from the package name; a department already in `layout` stands where the name
/// gives none. On failure `comment` says why: `badName` follows the scheme's own text when the
/// scheme cannot read the name.
int ReadPackageLayout(const SCHEME::CScheme* scheme, const CString& name, PackageLayout& layout,
                      const char* badName, CCommentCreater& comment, CString* error);

}  // namespace QorDat::Internal
