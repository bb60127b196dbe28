#pragma once

// What every loader and store of the participant and appeal data libraries keeps:
// - a result is an int, non-zero on success, with the error text in the last CString* (may be
//   null);
// - a record's Load... reads its columns of the current row from a column offset on and advances
//   the offset past them, so several loads chain on one row; it first checks the names of its
//   columns there, so a row whose columns moved fails with a text naming the column;
// - the int& flag of a load says the record's key column was NULL (an outer join found nothing):
//   the record stays cleared and its columns are skipped;
// - GUIDs come out in upper case whatever the server gives (CGuid compares bytes);
// - statement texts come from code only; values are bound to `?` markers, never formatted in;
// - stores run in the caller's transaction: nothing here begins or ends one.
#include <initializer_list>
#include <vector>

#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "CException.h"
#include "CString.h"
#include "QorUseLoadExport.h"
#include "WinTypes.h"

class CDatabase;

namespace QorUseLoad {

/// "Колонка %d: ожидалась '%s', получена '%s'." for the 1-based column `column`.
QOR_USELOAD_API CString ColumnMismatchText(long column, const CString& expected,
                                           const CString& received);

/// The names a record's loader expects at its offset, in the order of its table's columns.
struct ColumnLayout {
    const char* const* names;
    long count;
    /// Offset of the key column within the layout; its NULL marks an absent record.
    long key;
};

template <size_t N>
constexpr ColumnLayout Layout(const char* const (&names)[N], long key = 0) {
    return ColumnLayout{names, static_cast<long>(N), key};
}

/// Reads one record's columns from the current row of a recordset, starting at the caller's
/// column offset and advancing it column by column.
class QOR_USELOAD_API CRowReader {
public:
    enum Start { Read, Absent, Failed };

    CRowReader(CRecordset& rs, long& column) : m_rs(rs), m_column(column) {}

    /// Checks the layout's names at the offset (unless `check` is false, for rows after the
    /// first of a result already checked). Absent, with `flag` set and the offset past the
    /// record, when its key column is NULL; Failed with the column text in `error`.
    Start Begin(const ColumnLayout& layout, int& flag, CString* error, bool check = true);
    /// Whether the columns at the offset carry `layout`'s names; the text names the first that
    /// does not (a missing column reads as the empty name).
    bool Check(const ColumnLayout& layout, CString* error) const;

    long Long();
    int Int() { return static_cast<int>(Long()); }
    double Double();
    CString Text();
    /// A GUID column in upper case; the empty GUID text for NULL.
    CString Guid();
    DBTimeStamp TimeStamp();
    /// Whether the column at the offset is NULL (it is not consumed).
    bool IsNull();
    /// Passes over `count` columns.
    void Skip(long count) { m_column += count; }

    long Column() const { return m_column; }

private:
    CDBVariant Next();

    CRecordset& m_rs;
    long& m_column;
};

/// Upper-cases the letters of a GUID text in place (the server may give lower case).
QOR_USELOAD_API void UpperGuid(CString& text);

/// Keys of records already read (GUID texts or numbers) bound as one array value, for
/// "= ANY(CAST(? AS uuid[]))" and the like: a list's rows read with one statement.
QOR_USELOAD_API CDatabaseParam ArrayParam(const std::vector<CString>& items);

/// Runs a query from code with `params` bound and calls `row(rs)` for each row; `row` returns
/// false to stop with failure (having written its error). A database error, also one raised
/// while a row is read, becomes the error text; the result is 0 then.
template <class Row>
int ForEachRow(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
               Row row, CString* error);

/// The part of ForEachRow that is not a template.
class QOR_USELOAD_API CQueryRun {
public:
    CQueryRun(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
              CString* error);
    ~CQueryRun();
    CQueryRun(const CQueryRun&) = delete;
    CQueryRun& operator=(const CQueryRun&) = delete;

    /// False once the query failed or its rows are done.
    bool HasRow();
    void Next();
    CRecordset& Recordset() { return *m_rs; }
    bool Failed() const { return m_failed; }
    /// Takes a database error raised while a row was read: its text becomes the error text.
    void Fail(CException* e);

private:
    CRecordset* m_rs;
    CString* m_error;
    bool m_failed = false;
};

/// Runs a statement from code with `params` bound, in the caller's transaction; 0 with the
/// database's text on failure.
QOR_USELOAD_API int Execute(CDatabase& database, const CString& sql,
                            const std::vector<CDatabaseParam>& params, CString* error);

/// Runs a query from code whose first row's first column is a number (a count, say) and puts
/// it in `value`: 0 without a row or for NULL, and rows after the first are not read; 0 with
/// the error text when the query failed or the column holds no whole number.
QOR_USELOAD_API int ReadLong(CDatabase& database, const CString& sql,
                             const std::vector<CDatabaseParam>& params, long& value,
                             CString* error);

/// Runs a change from code that must reach a stored row: one UPDATE or DELETE keyed by, or
/// guarded with, what the caller read. A change that reaches no row fails with `unchanged` as the
/// error text: another station changed or deleted the row, and nothing may look stored. A
/// statement whose changes cannot be counted (CDatabase::ExecuteSQLCounted) fails with the
/// reason; it has run then, and the caller's transaction takes it back.
QOR_USELOAD_API int ExecuteChange(CDatabase& database, const CString& sql,
                                  const std::vector<CDatabaseParam>& params,
                                  const CString& unchanged, CString* error);

template <class Row>
int ForEachRow(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
               Row row, CString* error) {
    CQueryRun run(database, sql, params, error);
    try {
        for (; run.HasRow(); run.Next()) {
            if (!row(run.Recordset()))
                return 0;
        }
    } catch (CException* e) {
        run.Fail(e);
    }
    return run.Failed() ? 0 : 1;
}

}  // namespace QorUseLoad
