#pragma once

#include "CString.h"
#include "QorDatExport.h"

class CConnectionDB;
class CVersion;

/// The program version of a region as recorded in the settings table rt_Settings: the check
/// records a first version and raises an older one, and tells whether the program is current.
class QOR_DAT_API CProjectSettings {
public:
    /// Department code "%02d00".
    explicit CProjectSettings(long regionCode);
    /// Region code from the first two characters.
    explicit CProjectSettings(const CString& departmentCode);
    CProjectSettings(const CProjectSettings& other) = default;
    CProjectSettings& operator=(const CProjectSettings& other) = default;
    ~CProjectSettings();

    /// Compares `version` with the version stored under `settingName` for this region: no row
    /// records it (current); an older row is raised to it (current); an equal row is current; a
    /// newer row means this program is out of date. 1 when the check was made (the result in
    /// `isActual`), 0 when it could not be, a failed write included.
    int IsActualVersion(CConnectionDB& connection, CString settingName, CVersion& version,
                        int& isActual, CString* error);
    /// The same with the program version of the registry's "Версия" value.
    int IsActualVersion(CConnectionDB& connection, CString settingName, int& isActual,
                        CString* error);

    long GetRegionCode() const { return m_RegionCode; }
    CString GetDepartmentCode() const { return m_DepartmentCode; }
    CString RegistryVersion() const { return m_RegistryVersion; }
    CString DataBaseVersion() const { return m_DataBaseVersion; }

private:
    long m_RegionCode = 0;
    CString m_DepartmentCode;
    CString m_RegistryVersion;
    CString m_DataBaseVersion;
};
