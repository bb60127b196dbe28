/*
 * Column-name lists for the participant, human test, marks and answer rows. `Layout` turns each
 * list into a `ColumnLayout`; the participant list is built with 1 and the other three with 0. The
 * loaders read fields strictly in these orders, so moving a name here needs the same move in the
 * code that reads the row.
 */
#pragma once

// The columns the participant and result loaders read, in their order (the tables' own order,
// selected by name).
#include "RecordLoading.h"

namespace QorUseLoad::Internal {

// clang-format off
inline constexpr const char* kParticipantColumns[] = {
    "REGION", "ParticipantID", "ParticipantCode", "Surname", "Name",
    "SecondName", "DocumentSeries", "DocumentNumber", "DocumentHash", "DocumentTypeCode",
    "Sex", "SchoolClass", "BirthDay", "DeleteType", "GraduateCategoryCode",
    "SchoolRegistration", "Snils", "SchoolNumber", "PhoneNumber", "SchoolOutCode",
    "FinishRegion", "OlkAccapted", "HasForeignEducation", "AutonomicSchool", "HasDisabilities",
    "IsRefugee", "CompositionPassed", "CompositionFailed", "IsApproved", "OrderOfDismission",
    "IsFromExUkraine", "MedalPretender", "PropertyMedal",
};

// `_LoadHumanTest` reads the trailing Reserve1 to Reserve10 columns into `m_Reserves` with a loop
// over `ReserveAmount`, not one by one.
inline constexpr const char* kHumanTestColumns[] = {
    "HumanTestID", "REGION", "ParticipantFK", "SubjectCode", "PackageFK",
    "FileName", "DepartmentCode", "TestTypeCode", "WaveCode", "ExamDate",
    "StationCode", "AuditoriumCode", "VariantCode", "ProcessCondition", "ReplicationCondition",
    "HumanTestOld", "ExamID", "Reserve1", "Reserve2", "Reserve3",
    "Reserve4", "Reserve5", "Reserve6", "Reserve7", "Reserve8",
    "Reserve9", "Reserve10",
};

// The four PrimaryMarkA..D values come before the single marks and TestResultA..D come last;
// `LoadResults` pairs them by index, A with A, through D with D.
inline constexpr const char* kMarksColumns[] = {
    "HumanTestID", "PrimaryMark", "PrimaryMarkA", "PrimaryMarkB", "PrimaryMarkC",
    "PrimaryMarkD", "PercentMark", "Mark100", "Mark5", "MarkX",
    "Rating", "TestResultA", "TestResultB", "TestResultC", "TestResultD",
};

// `LoadResults` skips TaskNumber and adds answers in the order its query sorts them, so that order
// is what keeps the answers numbered.
inline constexpr const char* kAnswerColumns[] = {
    "HumanTestFK", "TaskTypeCode", "TaskNumber", "AnswerValue", "ReplaceValue", "CategoryValue",
};
// clang-format on

inline constexpr ColumnLayout kParticipantLayout = Layout(kParticipantColumns, 1);
inline constexpr ColumnLayout kHumanTestLayout = Layout(kHumanTestColumns, 0);
inline constexpr ColumnLayout kMarksLayout = Layout(kMarksColumns, 0);
inline constexpr ColumnLayout kAnswerLayout = Layout(kAnswerColumns, 0);

}  // namespace QorUseLoad::Internal
