/*
 * Compares a program version with the one rt_Settings records for a region and setting name, and
 * writes the program's version there when it is missing or higher. The constructors fix the region
 * and department code. The registry overload reads the version from the project's Global Settings
 * key and hands it to the main overload, which reads, inserts or updates the row and sets
 * isActual. m_RegistryVersion and m_DataBaseVersion keep the compared texts after a call.
 */
#include "CProjectSettings.h"

#include <cstdlib>

#include "CConnectionDB.h"
#include "CGuid.h"
#include "CRecordset.h"
#include "CTime.h"
#include "CVersion.h"
#include "Recordset.h"
#include "UtilSystem.h"
#include "element/ElementRecord.h"
#include "settings/GlobalSettings.h"

namespace {

constexpr char kScope[] = "CProjectSettings::IsActualVersion";

CString Stamp(const char* what) {
    return CTime::GetCurrentTime().Format("%d.%m.%Y %H:%M:%S") + what;
}

}  // namespace

CProjectSettings::CProjectSettings(long regionCode) : m_RegionCode(regionCode) {
    // Example: region 7 gives department "0700".
    m_DepartmentCode.Format("%02d00", int(regionCode));
}

// The region is the number in the first two characters: "7701" gives 77, and a non-digit start
// gives 0.
CProjectSettings::CProjectSettings(const CString& departmentCode)
    : m_RegionCode(std::atol(departmentCode.Left(2).GetString())),
      m_DepartmentCode(departmentCode) {}

CProjectSettings::~CProjectSettings() = default;

int CProjectSettings::IsActualVersion(CConnectionDB& connection, CString settingName,
                                      CVersion& version, int& isActual, CString* error) {
    CCommentCreater comment(error, kScope);
    m_DataBaseVersion.Empty();
    m_RegistryVersion = version.ToShortString();
    CDatabase& database = connection.GetConnection();

    CRecordset recordset(&database);
    // The parameters follow the order of the two placeholders.
    recordset.SetParameters({m_RegionCode, settingName});
    if (!UTIL::OpenTable(&recordset, "[rt_Settings]", CRecordset::forwardOnly,
                         "SELECT SettingID, REGION, SettingCategory, SettingName, SettingValue\n"
                         "FROM rt_Settings\n"
                         "WHERE REGION = ?\n"
                         "  AND SettingName = ?",
                         CRecordset::readOnly, error)) {
        comment.AddError("");
        return 0;
    }
    CString settingId;
    long rowRegion = 0;
    bool found = false;
    // Only the first matching row is read: its ID, region and value (columns 0, 1 and 4).
    if (!QorDat::Internal::Guarded(comment, [&] {
            found = !recordset.IsEOF();
            if (found) {
                Recordset::GetFieldValue(recordset, short(0), settingId);
                Recordset::GetFieldValue(recordset, short(1), rowRegion);
                Recordset::GetFieldValue(recordset, short(4), m_DataBaseVersion);
            }
            recordset.Close();
        }))
        return 0;

    // A version is reported current only once the table says so: a failed write fails the check.
    if (!found) {
        if (!QorDat::Internal::Execute(
                database,
                "INSERT INTO rt_Settings (REGION, SettingCategory, SettingName, SettingValue,\n"
                "                         SettingComment)\n"
                "VALUES (?, 1, ?, ?, ?)",
                {m_RegionCode, settingName, m_RegistryVersion,
                 "Первый запуск " + Stamp(" создана запись")},
                comment))
            return 0;
        // On a first run the row is created with this version, which then counts as current.
        isActual = 1;
        return 1;
    }
    // Example: stored "1.2" and program "1.3" update the row and give 1. Program "1.1" gives 0 and
    // leaves the row alone, and equal versions give 1 with no write.
    const CVersion stored(m_DataBaseVersion, 0);
    if (version > stored) {
        if (!QorDat::Internal::Execute(
                database,
                "UPDATE rt_Settings SET SettingValue = ?, SettingComment = ?\n"
                " WHERE SettingID = ?\n"
                "   AND REGION = ?\n"
                "   AND SettingName = ?",
                {m_RegistryVersion, Stamp(" обновление"), settingId, rowRegion, settingName},
                comment))
            return 0;
        isActual = 1;
    } else {
        isActual = version == stored ? 1 : 0;
    }
    return 1;
}

int CProjectSettings::IsActualVersion(CConnectionDB& connection, CString settingName, int& isActual,
                                      CString* error) {
    CCommentCreater comment(error, kScope);
    m_RegistryVersion.Empty();
    m_DataBaseVersion.Empty();
    // Discovery may show message boxes. An empty key still yields a path, and the registry read
    // below then fails on it.
    const QorDat::Internal::ProjectKey key = QorDat::Internal::DiscoverProjectKey(kScope);
    CString text;
    if (!UTIL::GetRegistryKeyValue(HKEY_LOCAL_MACHINE,
                                   QorDat::Internal::GlobalValuePath(key.registryKey, "Версия"),
                                   text, error)) {
        comment.AddError("Ошибка получения значения из реестра [код: 121]");
        return 0;
    }
    CVersion version(text, 0);
    return IsActualVersion(connection, settingName, version, isActual, error);
}
