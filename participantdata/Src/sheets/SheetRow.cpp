// Writing a sheet row back: one MERGE on SheetID with a `?` marker per value, kept in the row
// so later merges of the row bind new values to the same statement.
#include "CDatabase.h"
#include "RecordLoading.h"
#include "SheetMerge.h"
#include "SheetRow.h"

namespace {

// clang-format off
// The columns a merge writes, the key first. SheetValues and SheetType come from the concrete
// row.
const char* const kMergeColumns[] = {
    "SheetID", "REGION", "PackageFK", "SheetType", "Barcode",
    "ImageNumber", "FileName", "SheetValues", "CRC", "DepartmentCode",
    "TestTypeCode", "SubjectCode", "ExamDate", "StationCode", "AuditoriumCode",
    "VariantCode", "HasSignature", "ConditionCode", "ProjectBatchID",
};
// clang-format on
constexpr int kMergeColumnCount = sizeof kMergeColumns / sizeof kMergeColumns[0];

CString Joined(const char* prefix, const char* separator, int from = 0) {
    CString text;
    for (int i = from; i < kMergeColumnCount; ++i) {
        if (i > from)
            text += separator;
        text += prefix;
        text += kMergeColumns[i];
    }
    return text;
}

// The SQL Server statement as the system keeps it written.
CString SqlServerMerge(const CString& table, const CString& values) {
    CString update;
    for (int i = 1; i < kMergeColumnCount; ++i) {
        if (i > 1)
            update += ",\r\n      ";
        update.AppendFormat("%s = src.%s", kMergeColumns[i], kMergeColumns[i]);
    }
    return "MERGE INTO " + table + " AS tgt\r\nUSING (VALUES " + values + ")\r\n   AS src (" +
           Joined("", ", ") +
           ")\r\n"
           "   ON tgt.SheetID = src.SheetID\r\n"
           " WHEN MATCHED\r\n"
           " THEN UPDATE SET " +
           update +
           "\r\n"
           " WHEN NOT MATCHED BY TARGET\r\n"
           " THEN INSERT (" +
           Joined("", ", ") + ")\r\n VALUES (" + Joined("src.", ", ") + ");";
}

CDatabaseParam GuidParam(const CGuid& id) {
    return id.IsNull() ? CDatabaseParam() : CDatabaseParam(id.AsText());
}

}  // namespace

CString& CSheet::GetMergeSQL() {
    return m_MergeSQL;
}

std::vector<CDatabaseParam> CSheet::GetMergeParams() const {
    return {GuidParam(m_SheetID),
            CDatabaseParam(m_RegionCode),
            GuidParam(m_PackageFK),
            CDatabaseParam(GetSheetType()),
            CDatabaseParam(m_Barcode),
            CDatabaseParam(m_ImageNumber),
            CDatabaseParam(m_FileName),
            CDatabaseParam(GetSheetValuesText()),
            CDatabaseParam(m_CRC),
            CDatabaseParam(m_DepartmentCode),
            CDatabaseParam(m_TestTypeCode),
            CDatabaseParam(m_SubjectCode),
            CDatabaseParam(m_ExamDate),
            CDatabaseParam(m_StationCode),
            CDatabaseParam(m_AuditoriumCode),
            CDatabaseParam(m_VariantCode),
            CDatabaseParam(m_HasSignature),
            CDatabaseParam(m_ConditionCode),
            CDatabaseParam(m_ProjectBatchID)};
}

namespace QorUseLoad {

CString SheetMergeSQL(const CDbDialect& dialect, const CString& table) {
    CString markers = "(?";
    for (int i = 1; i < kMergeColumnCount; ++i)
        markers += ", ?";
    markers += ")";
    // The portable form reads its rows from a VALUES list, whose untyped markers come out as
    // text: the identifiers are cast where they meet the table's uuid columns.
    CString portable = "(CAST(? AS uuid), ?, CAST(? AS uuid)";
    for (int i = 3; i < kMergeColumnCount; ++i)
        portable += ", ?";
    portable += ")";
    return dialect.MergeAsWritten(SqlServerMerge(table, markers), table, Joined("", ", "), 1,
                                  portable, 0);
}

}  // namespace QorUseLoad

int CSheet::Merge(CDatabase& database, CString* error) {
    CString& sql = GetMergeSQL();
    if (sql.IsEmpty())
        sql = QorUseLoad::SheetMergeSQL(database.GetDialect(), m_DbTable);
    return QorUseLoad::Execute(database, sql, GetMergeParams(), error);
}
