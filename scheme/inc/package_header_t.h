#pragma once

#include <vector>

#include "CString.h"
#include "CVersion.h"
#include "QorEdition.h"
#include "WinTypes.h"

/// The header of a package of forms, as the package files store it.
struct package_header_t {
    /// Test kind (ProjectType::Codes).
    LONG ProjectType = 2;
    /// Library version number of the writer, compared with the versions the scheme supports.
    LONG LibraryVersion = QorEdition::ReleaseNumber;
    LONG ReservedNumber = 1;
    /// Kind of forms; the sheet code of the package's subject sheet.
    LONG PackageKind = 6;
    LONG PackageSubKind = 2;
    LONG RegionCode = 0;
    CString PackageName;
    CString DepartmentCode;
    LONG TestTypeCode = 0;
    LONG SubjectCode = 0;
    /// Code of the exam point.
    LONG StationCode = 0;
    /// In packages by school (sub-kind 1) the code of the school's municipality.
    CString AuditoriumCode = "0000";
    /// yyyy.mm.dd
    CString ExamDate = "0000.00.00";
    LONG Condition = 10;
    /// Version of the program that wrote the package.
    CVersion Version{2, 0, 0, 0};
    /// Program versions the package declares itself fit for.
    std::vector<CVersion> SupportedVersions{CVersion(14, 0, 0, 0)};
    LONG ReservedCode = 0;
    /// Control sum stored in the file.
    CString CRC;
    /// Control sum computed from the forms.
    CString RealCRC;
    LONG ReservedFlag = 1;
};
