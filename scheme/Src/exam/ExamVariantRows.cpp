/*
 * Writes and reads rows of sc_ExamVariants. Inserts go in multi-row statements of at most
 * kRowsPerStatement rows. Stored rows are read with one query per exam into an ordered set, the
 * form Merge compares against.
 */
#include "exam/ExamVariantRows.h"

#include <algorithm>

#include "CRecordset.h"
#include "Recordset.h"

namespace QorDat::Internal {

namespace {

// Rows stored by one statement.
constexpr size_t kRowsPerStatement = 100;

}  // namespace

void InsertExamVariantRows(CDatabase& database, const std::vector<ExamVariantRow>& rows) {
    // 250 rows give three statements of 100, 100 and 50 rows, and an empty vector runs none. Each
    // row adds one placeholder group and its four parameters in column order.
    for (size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
        const size_t end = std::min(rows.size(), first + kRowsPerStatement);
        CString sql =
            "INSERT INTO sc_ExamVariants\n"
            "     (ExamFK, TechnologyCode, ZoneCode, VariantCode)\n"
            "VALUES";
        std::vector<CDatabaseParam> params;
        for (size_t i = first; i < end; ++i) {
            sql += i == first ? "(?, ?, ?, ?)" : ",\n      (?, ?, ?, ?)";
            const auto& [exam, technology, zone, code] = rows[i];
            params.insert(params.end(), {exam, technology, zone, code});
        }
        database.ExecuteSQL(sql, params);
    }
}

std::set<ExamVariantRow> StoredExamVariantRows(CDatabase& database, const std::set<long>& exams) {
    std::set<ExamVariantRow> rows;
    for (long exam : exams) {
        // Each exam gets its own forward-only, read-only query. The set drops repeated rows, and
        // every value starts at 0 before its field is read.
        CRecordset recordset(&database);
        recordset.SetParameters({CDatabaseParam(exam)});
        recordset.Open(CRecordset::forwardOnly,
                       "SELECT ExamFK, TechnologyCode, ZoneCode, VariantCode\n"
                       "  FROM sc_ExamVariants\n"
                       " WHERE ExamFK = ?",
                       CRecordset::readOnly);
        while (!recordset.IsEOF()) {
            long values[4] = {0, 0, 0, 0};
            for (short c = 0; c < 4; ++c)
                Recordset::GetFieldValue(recordset, c, values[c]);
            rows.emplace(values[0], values[1], values[2], values[3]);
            recordset.MoveNext();
        }
        recordset.Close();
    }
    return rows;
}

}  // namespace QorDat::Internal
