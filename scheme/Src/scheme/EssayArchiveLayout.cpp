/*
 * Looks up, in a scheme, the test type with code 1, its subject with code 1 (or its first subject
 * when none has that code) and that subject's first sheet, and hands each back through a reference
 * parameter. It returns 1 only when a sheet was found. On 0, the out-parameters filled before the
 * chain broke may still point at what was found.
 */
#include "EssayArchiveLayout.h"

#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"

namespace SCHEME {

namespace {

constexpr long kEssayTestTypeCode = 1;
constexpr long kEssaySubjectCode = 1;

}  // namespace

int EssayArchiveLayout(const CScheme& scheme, CTestType*& testType, CSubject*& subject,
                       CSubjectSheet*& subjectSheet) {
    testType = nullptr;
    subject = nullptr;
    subjectSheet = nullptr;
    const auto testTypes = scheme.GetTestTypes();
    if (testTypes)
        testType = testTypes->GetByCode(kEssayTestTypeCode).get();
    const auto subjects = testType ? testType->GetSubjects() : _smart_ptr_t<CSubjectArray>();
    if (!subjects || subjects->Size() == 0)
        return 0;
    subject = subjects->GetByCode(kEssaySubjectCode).get();
    if (!subject)
        subject = subjects->Get(0).get();
    const auto sheets = subject ? subject->GetSheets() : _smart_ptr_t<CSubjectSheetArray>();
    if (sheets && sheets->Size() > 0)
        subjectSheet = sheets->Get(0).get();
    return subjectSheet ? 1 : 0;
}

}  // namespace SCHEME
