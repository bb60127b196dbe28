/*
 * Builds the statements for the variant/task/category cache. Table creation and removal are
 * stored-procedure calls. Three MERGE upserts each carry one placeholder row per element, with
 * parameters appended in the same row order. A batch of deletes clears one subject. Each MERGE
 * text is handed, along with its table, column list and rows text, to the dialect's
 * `MergeAsWritten`, which yields the SQL actually stored.
 */
#include "results/CacheStatements.h"

#include "CCategory.h"
#include "CDbDialect.h"
#include "CTask.h"
#include "CVariant.h"

namespace QorDat::Internal::CacheSql {

namespace {

/// "(?, ?, ...)" rows, one per element, separated as the statements keep them.
template <class Element, class Values>
CString Rows(const std::vector<Element>& elements, int columns, Values values,
             std::vector<CDatabaseParam>& params) {
    // Example: 3 columns build "(?, ?, ?)".
    CString row = "(?";
    for (int i = 1; i < columns; ++i)
        row += ", ?";
    row += ")";
    CString rows;
    for (const Element& element : elements) {
        // The separator goes only between rows: two elements give "(?, ?),\r\n(?, ?)". An empty
        // list gives empty text, which is why callers skip empty merges.
        if (!rows.IsEmpty())
            rows += ",\r\n";
        rows += row;
        // Elements are dereferenced, so the vectors hold pointers. The lambda must append exactly
        // `columns` values per element, in the order of the placeholders.
        values(*element, params);
    }
    return rows;
}

}  // namespace

namespace {

// Either the escape form "{CALL name}" or the dialect's own procedure call for the same name, as
// `AsWrittenOr` chooses.
Statement Call(const CDbDialect& dialect, const char* procedure) {
    CString escape;
    escape.Format("{CALL %s}", procedure);
    return Statement{dialect.AsWrittenOr(escape, dialect.ExecProcedure(procedure, 0)), {}};
}

}  // namespace

Statement CreateCacheTables(const CDbDialect& dialect) {
    return Call(dialect, "results.qor_CreateCacheTables");
}

Statement RemoveCacheTables(const CDbDialect& dialect) {
    return Call(dialect, "results.qor_RemoveCacheTables");
}

Statement MergeVariants(const CDbDialect& dialect,
                        const std::vector<const SCHEME::CVariant*>& variants) {
    Statement statement;
    const CString rows = Rows(
        variants, 7,
        [](const SCHEME::CVariant& v, auto& params) {
            // Seven values per variant, in the order of the `src` column list, matching the 7
            // passed to `Rows`.
            params.insert(params.end(), {v.GetVariantID(), v.GetSubjectFK(), v.GetVariantCode(),
                                         v.GetTaskAmountA(), v.GetTaskAmountB(), v.GetTaskAmountC(),
                                         v.GetTaskAmountD()});
        },
        statement.params);
    const CString merge =
        "MERGE INTO dbo.dat_Variants AS tgt\r\nUSING (VALUES " + rows +
        ")\r\n   AS src (VariantID, SubjectFK, VariantCode, TaskAmountA, TaskAmountB, "
        "TaskAmountC, TaskAmountD)\r\n"
        "   ON tgt.VariantID = src.VariantID\r\n"
        " WHEN MATCHED\r\n"
        " THEN UPDATE SET SubjectFK = src.SubjectFK,\r\n"
        "      VariantCode = src.VariantCode,\r\n"
        "      TaskAmountA = src.TaskAmountA,\r\n"
        "      TaskAmountB = src.TaskAmountB,\r\n"
        "      TaskAmountC = src.TaskAmountC,\r\n"
        "      TaskAmountD = src.TaskAmountD\r\n"
        " WHEN NOT MATCHED BY TARGET\r\n"
        " THEN INSERT (VariantID, SubjectFK, VariantCode, TaskAmountA, TaskAmountB, TaskAmountC, "
        "TaskAmountD)\r\n"
        " VALUES (src.VariantID, src.SubjectFK, src.VariantCode, src.TaskAmountA, "
        "src.TaskAmountB, src.TaskAmountC, src.TaskAmountD);";
    statement.sql = dialect.MergeAsWritten(
        merge, "dbo.dat_Variants",
        "VariantID, SubjectFK, VariantCode, TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD", 1,
        rows, 0);
    return statement;
}

Statement MergeTasks(const CDbDialect& dialect, const std::vector<SCHEME::CTask*>& tasks) {
    Statement statement;
    const CString rows = Rows(
        tasks, 6,
        [](const SCHEME::CTask& t, auto& params) {
            params.insert(params.end(),
                          {t.GetTaskID(), t.GetVariantFK(), t.GetMainNumber(), t.GetTaskTypeCode(),
                           t.GetTaskNumber(), long(t.GetIsIncorrect())});
        },
        statement.params);
    const CString merge =
        "MERGE INTO dbo.dat_Tasks AS tgt\r\nUSING (VALUES " + rows +
        ")\r\n   AS src (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect)\r\n"
        "   ON tgt.TaskID = src.TaskID\r\n"
        " WHEN MATCHED\r\n"
        " THEN UPDATE SET VariantFK = src.VariantFK,\r\n"
        "      MainNumber = src.MainNumber,\r\n"
        "      TaskTypeCode = src.TaskTypeCode,\r\n"
        "      TaskNumber = src.TaskNumber,\r\n"
        "      IsIncorrect = src.IsIncorrect\r\n"
        " WHEN NOT MATCHED BY TARGET\r\n"
        " THEN INSERT (TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect)\r\n"
        " VALUES (src.TaskID, src.VariantFK, src.MainNumber, src.TaskTypeCode, src.TaskNumber, "
        "src.IsIncorrect);\r\n"
        "PRINT 'Tasks Done!';\r\n";
    statement.sql = dialect.MergeAsWritten(
        merge, "dbo.dat_Tasks",
        "TaskID, VariantFK, MainNumber, TaskTypeCode, TaskNumber, IsIncorrect", 1, rows, 0);
    return statement;
}

Statement MergeCategories(const CDbDialect& dialect,
                          const std::vector<SCHEME::CCategory*>& categories) {
    Statement statement;
    const CString rows = Rows(
        categories, 5,
        [](const SCHEME::CCategory& c, auto& params) {
            // Five values per category, matching the 5 columns given to `Rows`.
            params.insert(params.end(),
                          {CDatabaseParam(c.GetCategoryID()), c.GetTaskFK(), c.GetCategoryCode(),
                           c.GetCategoryValue(), c.GetExceptionValue()});
        },
        statement.params);
    const CString merge =
        "MERGE INTO dbo.dat_Categories AS tgt\r\nUSING (VALUES " + rows +
        ")\r\n   AS src (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\r\n"
        "   ON tgt.CategoryID = src.CategoryID\r\n"
        " WHEN MATCHED\r\n"
        " THEN UPDATE SET TaskFK = src.TaskFK,\r\n"
        "      CategoryCode = src.CategoryCode,\r\n"
        "      CategoryValue = src.CategoryValue,\r\n"
        "      ExceptionValue = src.ExceptionValue\r\n"
        " WHEN NOT MATCHED BY TARGET\r\n"
        " THEN INSERT (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\r\n"
        " VALUES (src.CategoryID, src.TaskFK, src.CategoryCode, src.CategoryValue, "
        "src.ExceptionValue);";
    statement.sql = dialect.MergeAsWritten(
        merge, "dbo.dat_Categories",
        "CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue", 1, rows, 0);
    return statement;
}

// Each delete takes the subject ID as its only parameter. Categories go first, then tasks, then
// variants, so rows are removed before the rows they point at.
StatementBatch ClearSubject(long subjectID) {
    StatementBatch batch;
    // The unqualified `TaskFK` refers to the outer `dat_Categories` row, which ties each category
    // to a task of one of the subject's variants.
    batch.Add(Statement{CString("DELETE FROM dbo.dat_Categories\r\n"
                                " WHERE EXISTS (SELECT t.TaskID FROM dbo.dat_Tasks AS t\r\n"
                                "                 JOIN dbo.dat_Variants AS v\r\n"
                                "                   ON v.VariantID = t.variantFK\r\n"
                                "               WHERE v.SubjectFK = ? AND TaskFK = t.TaskID);\r\n"),
                        {subjectID}});
    // Here too the unqualified `VariantFK` is the outer task row's column.
    batch.Add(Statement{CString("DELETE FROM dbo.dat_Tasks\r\n"
                                " WHERE EXISTS (SELECT v.VariantID FROM dbo.dat_Variants AS v\r\n"
                                "               WHERE v.SubjectFK = ? AND VariantFK = v.VariantID);"
                                "\r\n"),
                        {subjectID}});
    batch.Add(
        Statement{CString("DELETE FROM dbo.dat_Variants\r\nWHERE SubjectFK = ?"), {subjectID}});
    return batch;
}

}  // namespace QorDat::Internal::CacheSql
