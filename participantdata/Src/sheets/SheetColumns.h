/*
 * Names, in reading order, the columns of the sheet, complect, expert-mark, final-mark, expert and
 * protocol records. Each list becomes a ColumnLayout with the index of its key column. Loaders
 * read fields in exactly this order, and SelectList turns a layout into a query's select list, so
 * a list, its loader and its query must change together. The sheet list is split: the first
 * kBaseSheetColumnCount names belong to CBaseSheet and the rest to what each kind of sheet adds.
 */
#pragma once

// The columns the sheet, complect, mark and expert loaders read, in their order. Queries select
// these lists by name (never "t.*"), so columns another patch appends to a table move nothing.
#include "CString.h"
#include "RecordLoading.h"

namespace QorUseLoad::Internal {

// clang-format off
// Every sheet row: first the CBaseSheet part, then what the kinds of sheet add.
inline constexpr const char* kSheetColumns[] = {
    "SheetID", "REGION", "PackageFK", "Barcode", "ImageNumber",
    "FileName", "CRC", "DepartmentCode", "TestTypeCode", "SubjectCode",
    "ExamDate", "StationCode", "AuditoriumCode", "VariantCode", "ConditionCode",
    "ProjectBatchID", "Info", "Reserve01", "Reserve02", "Reserve03",
    "Reserve04", "Reserve05", "Reserve06", "Reserve07", "Reserve08",
    "Reserve09", "Reserve10",
    "SheetType", "DeleteType", "HasSignature", "SheetCode", "ResponsibleCode",
    "IsEmpty", "ImagePaths", "ProtocolCodes", "ParticipantFK", "SchoolCode",
    "Surname", "Name", "SecondName", "DocumentSeries", "DocumentNumber",
    "DocumentHash", "ParticipantSexCode",
};
// Covers SheetID through Reserve10. The seventeen names after them are the tail that SheetTail
// reads.
inline constexpr long kBaseSheetColumnCount = 27;

inline constexpr const char* kComplectColumns[] = {
    "REGION", "ComplectID", "Barcode_AB", "Barcode_C", "Barcode_R",
    "Barcode_D", "SheetFK_AB", "SheetFK_C", "SheetFK_R", "SheetFK_D",
    "RegionCode", "DepartmentCode", "TestTypeCode", "SubjectCode", "ExamDate",
    "ZoneCode", "StuffCode", "VariantCode", "IsTom", "ComplectType",
    "ExchangedID",
};

// The twenty mark columns shared by both mark lists. The macro is undefined after use so it
// reaches no other file.
#define QOR_MARK_COLUMNS                                                                     \
    "Mark01", "Mark02", "Mark03", "Mark04", "Mark05", "Mark06", "Mark07", "Mark08", "Mark09", \
        "Mark10", "Mark11", "Mark12", "Mark13", "Mark14", "Mark15", "Mark16", "Mark17",      \
        "Mark18", "Mark19", "Mark20"
inline constexpr const char* kMarksRowColumns[] = {
    "SheetFK", "SheetCode", "ProtocolFile", "ProtocolCode", "ProtocolCrc",
    "ThirdCheck", "RowNumber", QOR_MARK_COLUMNS,
};
inline constexpr const char* kFinalMarksColumns[] = {"SheetFK", QOR_MARK_COLUMNS};
#undef QOR_MARK_COLUMNS
// Must equal the number of names in the macro. ReadMarks reads this many texts per row.
inline constexpr long kMarkColumnCount = 20;

inline constexpr const char* kExpertColumns[] = {
    "ExpertCode", "Surname", "Name", "SecondName", "EducationCode",
    "Post", "Employment", "Seniority", "REGION", "PositionID",
    "ExpertID", "ExamID", "TestTypeCode", "SubjectCode", "ExamDate",
    "ExpertIdentity",
};

inline constexpr const char* kProtocolColumns[] = {
    "ProtocolCode", "ProjectProtocolID", "ExpertCode", "TestTypeCode", "SubjectCode",
    "ProtocolTypeCode", "ImagePath", "ImageCrc", "REGION", "ProtocolID",
    "PackageFK", "ExamID", "ExamDate", "DeleteType", "ProjectBatchID",
    "BeginTime", "EndTime",
};
// clang-format on

inline constexpr ColumnLayout kSheetLayout = Layout(kSheetColumns, 0);
// Key index 1 is ComplectID.
inline constexpr ColumnLayout kComplectLayout = Layout(kComplectColumns, 1);
// Key index 0 is SheetFK, the column LoadMarks skips.
inline constexpr ColumnLayout kMarksRowLayout = Layout(kMarksRowColumns, 0);
inline constexpr ColumnLayout kFinalMarksLayout = Layout(kFinalMarksColumns, 0);
inline constexpr ColumnLayout kExpertLayout = Layout(kExpertColumns, 0);
// Key index 9 is ProtocolID.
inline constexpr ColumnLayout kProtocolLayout = Layout(kProtocolColumns, 9);

/// "a.Col1, a.Col2, ..." of a layout, `alias` being a.
CString SelectList(const ColumnLayout& layout, const char* alias);

}  // namespace QorUseLoad::Internal
