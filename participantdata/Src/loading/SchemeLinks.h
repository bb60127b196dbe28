#pragma once

// The scheme elements a record's codes name. A code the scheme does not know leaves its
// pointer null: the dialogs then show the code, as they do for a record of another region.

#include "CDepartmentArray.h"
#include "CRegionArray.h"
#include "CScheme.h"
#include "CSubjectArray.h"
#include "CString.h"
#include "CTestType.h"
#include "CTestTypeArray.h"

namespace QorUseLoad::Internal {

struct SchemeLinks {
    const SCHEME::CRegion* region = nullptr;
    const SCHEME::CDepartment* department = nullptr;
    const SCHEME::CTestType* testType = nullptr;
    const SCHEME::CSubject* subject = nullptr;
};

inline SchemeLinks LinkScheme(const SCHEME::CScheme& scheme, long regionCode,
                              const CString& departmentCode, long testTypeCode, long subjectCode) {
    SchemeLinks links;
    if (scheme.GetRegions())
        links.region = scheme.GetRegions()->GetByCode(regionCode).get();
    if (scheme.GetDepartments())
        links.department = scheme.GetDepartments()->GetByCode(departmentCode).get();
    if (scheme.GetTestTypes())
        links.testType = scheme.GetTestTypes()->GetByCode(testTypeCode).get();
    if (links.testType && links.testType->GetSubjects())
        links.subject = links.testType->GetSubjects()->GetByCode(subjectCode).get();
    return links;
}

}  // namespace QorUseLoad::Internal
