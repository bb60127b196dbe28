// What a package file name tells about its package, read against the scheme and the station's
// registry settings.
#include "CCommentCreater.h"
#include "CDepartment.h"
#include "CPackageMacros.h"
#include "CRegion.h"
#include "CReplaceMacros.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "SchemeGlobal.h"
#include "model/ModelTrace.h"
#include "schemedb/PackageName.h"

namespace SCHEME {

using namespace QorDat::Internal;

namespace {

// Puts value into a format that takes exactly one %s argument; used for the messages that quote
// the offending part of a name.
CString Formatted(const char* format, const CString& value) {
    CString text;
    text.Format(format, value.GetString());
    return text;
}

}  // namespace

// Rewrites name in place through the test type's replace interpreter; returns 1 on success and 0
// with a message in *error otherwise. The name must first pass the length check and carry a test
// type code known to the scheme, and the use mode and department code must be readable from the
// registry; any of these failing stops the call before the rewrite is tried.
int CScheme::FileNameTransform(CString& name, CString* error) const {
    CCommentCreater comment(error, "CScheme::FileNameTransform");
    CString message;
    if (!CheckPackageNameLength(name, message)) {
        comment.CreateComment(message, 0);
        return 0;
    }
    const PackageNameParts parts = SplitPackageName(name);
    const auto testType = m_TestTypes->GetByCode(parts.testType);
    if (!testType) {
        comment.CreateComment(Formatted("Неверный код вида тестирования (%s).", parts.testTypeText),
                              0);
        return 0;
    }
    long useMode = 0;
    CString departmentCode;
    // Because of the short-circuit, the department code is read only after the use mode was read;
    // a failure of either gives the same message, numbered (2) to tell it from the other registry
    // checks.
    if (!GLOBAL::GetUseMode(useMode, error) || !GLOBAL::GetDepartmentCode(departmentCode, error)) {
        comment.AddError("Ошибка в системном реестре. (2)");
        return 0;
    }
    if (!testType->GetReplaceInterpreter()->ReplacePackage(name, error)) {
        comment.AddError("Ошибка преобразования имени файла.");
        return 0;
    }
    return 1;
}

// Finds the department, test type, subject and subject sheet that name points at. All four out
// pointers are nulled first and filled in that order, so after a failure the ones already found
// stay set and the rest are null. On success subjectSheet stays null when the name's sheet code
// means no sheet. The pointers come from smart pointers kept in the scheme's arrays. A nonzero
// noTransform takes name as already rewritten and skips FileNameTransform.
int CScheme::FileNameInformation(const CString& name, CDepartment*& department,
                                 CTestType*& testType, CSubject*& subject,
                                 CSubjectSheet*& subjectSheet, int noTransform,
                                 CString* error) const {
    CCommentCreater comment(error, "CScheme::FileNameInformation");
    QOR_DAT_TRACE(Tracing, "Получение информации из имени файла '%s'...\r\n", name.GetString());
    department = nullptr;
    testType = nullptr;
    subject = nullptr;
    subjectSheet = nullptr;
    // The caller's name is const, so the rewrite goes into a copy.
    CString working = name;
    if (!noTransform && !FileNameTransform(working, error)) {
        comment.AddError("Ошибка преобразования имени файла.");
        QOR_DAT_TRACE(Error, "Ошибка преобразования имени файла...\r\n%s\r\n",
                      error ? error->GetString() : "");
        return 0;
    }
    // The codes below are read from the rewritten text, not from the name as given.
    const PackageNameParts parts = SplitPackageName(working);
    const auto foundType = m_TestTypes->GetByCode(parts.testType);
    if (!foundType) {
        comment.CreateComment(Formatted("Неверный код вида тестирования (%s).", parts.testTypeText),
                              0);
        return 0;
    }

    // A department code missing from the scheme is accepted only outside the inner use mode, and
    // only when it is the station's own code from the registry; then a department is built from
    // the registry's code and name and the region code of the name, and kept in the scheme.
    auto foundDepartment = m_Departments->GetByCode(parts.department);
    if (foundDepartment) {
        QOR_DAT_TRACE(Debug, "Указатель на представительство по коду ('%s') получен.\r\n",
                      parts.department.GetString());
    } else {
        long useMode = 0;
        if (!GLOBAL::GetUseMode(useMode, error)) {
            comment.AddError("Ошибка в системном реестре. (4)");
            return 0;
        }
        const CString wrongDepartment =
            Formatted("Неверный код представительства (%s).", parts.department);
        if (GLOBAL::IsInnerUseMode(useMode)) {
            comment.CreateComment(wrongDepartment, 0);
            return 0;
        }
        CString code, registryName;
        if (!GLOBAL::GetDepartmentCode(code, error) ||
            !GLOBAL::GetDepartmentName(registryName, error)) {
            comment.AddError("Ошибка в системном реестре. (5)");
            return 0;
        }
        // Only the installation's own department may stand in for one the scheme lacks: a
        // package of another department is never taken for this one's.
        if (!IsOwnDepartment(parts.department, code)) {
            comment.CreateComment(wrongDepartment, 0);
            return 0;
        }
        // The region must be known to the scheme, since the new department takes its region code
        // from it.
        const auto region = m_Regions->GetByCode(parts.region);
        if (!region) {
            comment.CreateComment(Formatted("Неверный код региона (%s).", parts.regionText), 0);
            return 0;
        }
        CDepartment source;
        source.SetDepartmentCode(code);
        source.SetDepartmentName(registryName);
        source.SetRegionCode(region->GetRegionCode());
        foundDepartment = CDepartment::Create(source);
        // Without a curator 0 the department simply stays without one.
        foundDepartment->InitPointers(*m_Regions, *m_Curators, nullptr);
        // Once added, the same code is found by GetByCode on later calls and this branch is not
        // taken again for it.
        m_Departments->Add(foundDepartment);
    }
    // Department and test type are set before the subject look-up, so a subject or sheet failure
    // still returns these two filled.
    department = foundDepartment.get();
    testType = foundType.get();

    // Subjects are looked up among the found test type's own subjects only.
    const auto foundSubject = foundType->GetSubjects()->GetByCode(parts.subject);
    if (!foundSubject) {
        comment.CreateComment(Formatted("Неверный код предмета (%s).", parts.subjectText), 0);
        return 0;
    }
    subject = foundSubject.get();

    CString sheetCode;
    // The sheet code is read from the rest of the name through the test type's package
    // interpreter, by the field it knows as 'B'.
    if (!foundType->GetPackageInterpreter()->GetData('B', parts.rest, sheetCode, error)) {
        comment.AddError("Ошибка получения кода бланка.");
        return 0;
    }
    // A code meaning no sheet is a success with subjectSheet left null.
    if (IsNoSheetCode(sheetCode))
        return 1;
    // Only the leading number of the sheet code is matched against the subject's sheets, while the
    // message quotes the whole code.
    const auto sheet = foundSubject->GetSheets()->GetByCode(LeadingNumber(sheetCode));
    if (!sheet) {
        comment.CreateComment(Formatted("Неверный код бланка (%s).", sheetCode), 0);
        return 0;
    }
    subjectSheet = sheet.get();
    return 1;
}

// Full check of a package name as this station receives it: length, registry settings, origin
// against the use mode and department code, and then the complete look-up of FileNameInformation
// with the rewrite. Returns 1 only when every step passes.
int CScheme::FileNameCheck(const CString& name, CString* error) const {
    CCommentCreater comment(error, "CScheme::FileNameCheck");
    CString message;
    if (!CheckPackageNameLength(name, message)) {
        comment.CreateComment(message, 0);
        return 0;
    }
    long useMode = 0;
    CString departmentCode;
    if (!GLOBAL::GetUseMode(useMode, error) || !GLOBAL::GetDepartmentCode(departmentCode, error)) {
        comment.AddError("Ошибка в системном реестре. (3)");
        return 0;
    }
    if (!CheckPackageNameOrigin(name, useMode, GLOBAL::IsInnerUseMode(useMode), departmentCode,
                                message)) {
        comment.CreateComment(message, 0);
        return 0;
    }
    CDepartment* department = nullptr;
    CTestType* testType = nullptr;
    CSubject* subject = nullptr;
    CSubjectSheet* subjectSheet = nullptr;
    // The found pointers are discarded; only the success of the look-up matters here, and the
    // rewrite happens on FileNameInformation's own copy of name.
    if (!FileNameInformation(name, department, testType, subject, subjectSheet, 0, error)) {
        comment.AddError("Ошибка получения информации из имени файла.");
        return 0;
    }
    return 1;
}

}  // namespace SCHEME
