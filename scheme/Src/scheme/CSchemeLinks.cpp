// Resolving a loaded scheme's cross references and binding its check functions; the scheme forms
// of the dictionary and sheet elements' linking, which take what they need from the scheme.
#include <exception>

#include "CCommentCreater.h"
#include "CScheme.h"
#include "DIRFN.h"
#include "Logging.h"
#include "QorDatConstants.h"
#include "SchemeGlobal.h"
#include "model/ModelTrace.h"

namespace SCHEME {

// Links the arrays in a fixed order: check types, test types, exams, fields, rules, sheets,
// regions, curators, departments. The first failure stops the rest, and the arrays after it stay
// unlinked.
int CScheme::InitPointers(CString* error) {
    CCommentCreater comment(error, "CScheme::InitPointers");
    QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__, "До инициализации схемы");
    QOR_DAT_TRACE(Tracing, "Инициализация схемы...\r\n");
    // Adds the step's text to the error and, when an error string is given, logs all of it; it
    // always returns 0.
    const auto fail = [&](const char* text) {
        comment.AddError(text);
        if (error)
            QOR_DAT_TRACE(Error, "%s", error->GetString());
        return 0;
    };
    try {
        if (!m_CheckTypes->InitPointers(*this, error))
            return fail("Ошибка инициализации перечня типов проверки для задания!");
        if (!m_TestTypes->InitTestTypeArray(*this, error))
            return fail("Ошибка инициализации перечня видов тестирования!");
        if (!m_Exams->InitExamArray(*this, error))
            return fail("Ошибка инициализации данных по экзаменам!");
        if (!m_Fields->InitPointers(*this, error))
            return fail("Ошибка инициализации данных по полям!");
        if (!m_Rules->InitPointers(*this, error))
            return fail("Ошибка инициализации данных по правилам!");
        if (!m_Sheets->InitPointers(*this, error))
            return fail("Ошибка инициализации данных по бланкам!");
        if (!m_Regions->InitPointers(*this, error))
            return fail("Ошибка инициализации данных о регионах!");
        if (!m_Curators->InitPointers(*this, error))
            return fail("Ошибка инициализации данных о кураторах!");
        if (!m_Departments->InitPointers(*this, error))
            return fail("Ошибка инициализации данных о представительствах!");
    } catch (const std::exception& e) {
        // A look-up past an array's end: the scheme does not hang together.
        return fail(e.what());
    }
    // Exam dates enter the cache only after every array has linked.
    m_Cache->AddDatesFromExams(m_Exams.get());
    QOR_DAT_TRACE(Tracing, "Инициализация схемы успешна!\r\n");
    QorUtilLibrary::Logging::LogMemoryInfo(QorDat::ModuleName, __LINE__,
                                           "Инициализация схемы завершена");
    return 1;
}

int CScheme::InitFunctions(const CString& folder, CString* error) {
    CCommentCreater comment(error, "CScheme::InitFunctions");
    CString path = folder;
    // An empty folder falls back to the check-module path from GLOBAL.
    if (path.IsEmpty() && !GLOBAL::GetCheckModulePath(path, error)) {
        comment.AddError("Ошибка получения папки с модулями проверки.");
        if (error)
            QOR_DAT_TRACE(Error, "%s", error->GetString());
        return 0;
    }
    // The path goes through DIRFN::IOSlash before the check types bind their functions from it.
    path = DIRFN::IOSlash(path, 1);
    if (!m_CheckTypes->InitFunction(path, error)) {
        comment.AddError("Ошибка инициализации функций проверки.");
        return 0;
    }
    return 1;
}

// The sheet array links against the scheme's fields and rules.
int CSheetArray::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetFields(), *scheme.GetRules(), error);
}

// These scheme forms only pick the needed arrays out of the scheme and call the overloads that
// take them, so the scheme's arrays must exist.
int CSheet::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetSheets(), *scheme.GetFields(), *scheme.GetRules(), error);
}

int CSheetFieldArray::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetSheets(), *scheme.GetFields(), error);
}

int CSheetField::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetSheets(), *scheme.GetFields(), error);
}

int CSheetRuleArray::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetSheets(), *scheme.GetRules(), error);
}

int CSheetRule::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetSheets(), *scheme.GetRules(), error);
}

// Conformities resolve sheets through the sheet array's Finder rather than through the array
// itself.
int CSheetConformityArray::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(scheme.GetSheets()->Finder(), error);
}

int CSheetConformity::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(scheme.GetSheets()->Finder(), error);
}

// Departments link against the scheme's regions and curators.
int CDepartmentArray::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetRegions(), *scheme.GetCurators(), error);
}

int CDepartment::InitPointers(const CScheme& scheme, CString* error) {
    return InitPointers(*scheme.GetRegions(), *scheme.GetCurators(), error);
}

namespace GLOBAL {

// Passes the scheme's regions, curators and departments to the overload that takes the arrays.
int RegistryDepartment(CScheme& scheme, CString* error) {
    return RegistryDepartment(*scheme.GetRegions(), *scheme.GetCurators(), *scheme.GetDepartments(),
                              error);
}

}  // namespace GLOBAL

}  // namespace SCHEME
