/*
 * Reads the program's global settings from the registry and turns them into checked values and,
 * for the department, into a record. Text values go through ReadText, which finds the project key
 * for the caller's scope, builds the value's path under it and tries the machine root first and,
 * for some values, the user's root after it. Each public reader empties its output first and
 * returns 1 or 0, leaving the reason in `error` through a CCommentCreater named after the reader.
 * RegistryDepartment chains the code and name readers and adds the department to the array only
 * once every step has passed.
 */
#include "SchemeGlobal.h"

#include <cstdlib>

#include "CCommentCreater.h"
#include "CDepartmentArray.h"
#include "CRegionArray.h"
#include "DIRFN.h"
#include "UtilSystem.h"
#include "settings/GlobalSettings.h"

namespace SCHEME::GLOBAL {

namespace {

constexpr char kRegistryError[] = "Ошибка получения значения из реестра.";

/// A text value of the machine root; with `userFallback`, of the user's root when the machine's
/// lacks it.
int ReadText(const char* scope, const char* valueName, bool userFallback, CString& value,
             CString* error) {
    CCommentCreater comment(error, scope);
    const QorDat::Internal::ProjectKey key = QorDat::Internal::DiscoverProjectKey(scope);
    const CString path = QorDat::Internal::GlobalValuePath(key.registryKey, valueName);
    CString machineError;
    if (UTIL::GetRegistryKeyValue(HKEY_LOCAL_MACHINE, path, value, &machineError))
        return 1;
    // The user's root is tried only when the caller asks for it and the project key marks the
    // department as a user one; otherwise a missing machine value is final.
    if (userFallback && key.userDepartment) {
        CString userError;
        if (UTIL::GetRegistryKeyValue(HKEY_CURRENT_USER, path, value, &userError))
            return 1;
    }
    // The error handed back is the machine root's, not the user root's, so the caller sees why the
    // main place failed.
    if (error)
        *error = machineError;
    comment.AddError(kRegistryError);
    return 0;
}

}  // namespace

int GetCheckModulePath(CString& path, CString* error) {
    path.Empty();
    return ReadText("GLOBAL::GetCheckModulePath", "Модули проверки", false, path, error);
}

int GetDepartmentCode(CString& code, CString* error) {
    code.Empty();
    if (!ReadText("GLOBAL::GetDepartmentCode", "Код представительства", true, code, error))
        return 0;
    // Exactly four characters are required because RegistryDepartment takes the first two as the
    // region code, e.g. "7701" gives region 77.
    if (code.GetLength() != 4) {
        CCommentCreater(error, "GLOBAL::GetDepartmentCode")
            .CreateComment("В реестре некорректный код представительства.", 0);
        return 0;
    }
    return 1;
}

int GetDepartmentName(CString& name, CString* error) {
    name.Empty();
    return ReadText("GLOBAL::GetDepartmentName", "Название представительства", true, name, error);
}

int GetInitModulePath(CString& path, CString* error) {
    path.Empty();
    return ReadText("GLOBAL::GetInitModulePath", "Папка настройки", false, path, error);
}

int GetSchemeFileName(CString& path, CString* error) {
    CCommentCreater comment(error, "GLOBAL::GetSchemeFileName");
    path.Empty();
    CString fileName;
    // The file name is read before the folder; if either read fails, `path` stays empty.
    if (!ReadText("GLOBAL::GetSchemeFileName", "Файл схемы тестирования", false, fileName, error)) {
        comment.AddError("Ошибка имени файла.");
        return 0;
    }
    CString folder;
    if (!GetInitModulePath(folder, error)) {
        comment.AddError("Ошибка получения папки настройки.");
        return 0;
    }
    path = DIRFN::IOSlash(folder, 1) + fileName;
    return 1;
}

int GetUseMode(long& mode, CString* error) {
    CCommentCreater comment(error, "GLOBAL::GetUseMode");
    mode = 0;
    // Unlike ReadText, this reads the project key with ReadProjectKey, reports its load error as
    // it stands, and has no user-root fallback.
    const QorDat::Internal::ProjectKey key = QorDat::Internal::ReadProjectKey();
    if (!key.loaded) {
        comment.CreateComment(key.loadError, 0);
        return 0;
    }
    if (key.registryKey.IsEmpty()) {
        comment.CreateComment("Внимание! Настройки проекта не прочитаны! (2)\r\n", 0);
        return 0;
    }
    const CString path =
        QorDat::Internal::GlobalValuePath(key.registryKey, "Внутреннее использование");
    // The mode is a number, not text; on failure it is set back to 0, so the output is 0 whenever
    // 0 is returned.
    if (!UTIL::GetRegistryKeyValue(HKEY_LOCAL_MACHINE, path, mode, error)) {
        mode = 0;
        CString text;
        text.Format("Ошибка получения значения из реестра: '%s'", key.registryKey.GetString());
        comment.AddError(text);
        return 0;
    }
    return 1;
}

// Valid scheme types are 1 to 4 inclusive; 0 and 5 fail.
int IsCorrectSchemeType(const long& code) {
    return code >= 1 && code <= 4 ? 1 : 0;
}

// Valid use modes are 1 to 5 inclusive; IsInnerUseMode picks 3 out of them.
int IsCorrectUseMode(const long& code) {
    return code >= 1 && code <= 5 ? 1 : 0;
}

int IsInnerUseMode(const long& code) {
    return code == 3 ? 1 : 0;
}

// Codes 29, 30, 31, 33 and 34 pass; 32 does not.
int IsExamOral(const long& code) {
    return code == 29 || code == 30 || code == 31 || code == 33 || code == 34 ? 1 : 0;
}

int RegistryDepartment(const CRegionArray& regions, const CCuratorArray& curators,
                       CDepartmentArray& departments, CString* error) {
    CCommentCreater comment(error, "GLOBAL::RegistryDepartment");
    CString code, name;
    if (!GetDepartmentCode(code, error) || !GetDepartmentName(name, error)) {
        comment.AddError("Ошибка в системном реестре. (1)");
        return 0;
    }
    // A department already in the array under this code is left as it is and counts as success, so
    // calling this twice adds one record.
    if (departments.GetByCode(code))
        return 1;
    // The region is the number in the code's first two characters, e.g. "7701" looks up region 77;
    // text that atol cannot read gives 0, which is looked up like any other code.
    const CString regionText = code.Left(2);
    const _smart_ptr_t<CRegion> region = regions.GetByCode(std::atol(regionText.GetString()));
    if (!region) {
        CString text;
        text.Format("Неверный код региона (%s).", regionText.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    CDepartment source;
    source.SetDepartmentCode(code);
    source.SetDepartmentName(name);
    source.SetRegionCode(region->GetRegionCode());
    // The department is built from a local template and only added after its pointers resolve
    // against regions and curators, so a failure leaves the array unchanged.
    _smart_ptr_t<CDepartment> department = CDepartment::Create(source);
    if (!department->InitPointers(regions, curators, error)) {
        comment.AddError("Ошибка инициализации представительства.");
        return 0;
    }
    departments.Add(department);
    return 1;
}

}  // namespace SCHEME::GLOBAL
