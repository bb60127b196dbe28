#pragma once

// The columns of the register's tables in the order their loaders read them (the tables are
// created in this order, so "r.*, a.*, s.*" rows line up).
#include "RecordLoading.h"

namespace QorUseLoad::Internal {

inline constexpr const char* kRegionColumns[] = {"REGION", "RegionName"};

inline constexpr const char* kAreaColumns[] = {"REGION", "AreaID", "AreaCode", "AreaName",
                                               "IsDeleted"};

// clang-format off
inline constexpr const char* kSchoolColumns[] = {
    "REGION", "SchoolID", "SchoolCode", "SchoolName", "AreaFK",
    "SchoolKindFK", "SchoolPropertyFK", "TownTypeFK", "TownshipFK", "GovernmentFK",
    "ShortName", "LawAddress", "Address", "DirectorName", "Phones",
    "Faxes", "Mails", "WebSite", "INN", "KPP",
    "OGRN", "OKPO", "OKATO", "OKTMO", "PostIndex",
    "Street", "House", "Building", "IsVillage", "IsPrivate",
    "IsBoarding", "IsSpecial", "IsCorrectional", "IsExamPoint", "StudentCount",
    "GraduateCount", "LicenseNumber", "LicenseDate", "AccreditationNumber", "AccreditationDate",
    "CreateDate", "UpdateDate", "ImportCreateDate", "ImportUpdateDate", "DeleteType",
};
// clang-format on

inline constexpr const char* kDocTypeColumns[] = {"TypeCode", "TypeName"};

// The key of each record: the region code, the area and school identifiers.
inline constexpr ColumnLayout kRegionLayout = Layout(kRegionColumns, 0);
inline constexpr ColumnLayout kAreaLayout = Layout(kAreaColumns, 1);
inline constexpr ColumnLayout kSchoolLayout = Layout(kSchoolColumns, 1);
inline constexpr ColumnLayout kDocTypeLayout = Layout(kDocTypeColumns, 0);

}  // namespace QorUseLoad::Internal
