/*
 * Reads and writes the database through recordsets and turns each caught CException into error
 * text. CQueryRun owns an open forward-only recordset together with a failed flag. CRowReader
 * reads one row's columns left to right from a column counter. Execute, ReadLong and ExecuteChange
 * are one-shot helpers that return 1 on success, or 0 with the error text set. Column-name checks
 * against a ColumnLayout let a reader confirm a block of the query's columns before reading it.
 */
#include "RecordLoading.h"

#include "CCommentCreater.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CGuid.h"
#include "CRecordset.h"
#include "Recordset.h"
#include "UtilErrors.h"

namespace QorUseLoad {

namespace {

// SQL_C_CHAR: the column as text, whatever its natural kind.
constexpr short kAsText = 1;

// Every failure message in this file goes through CCommentCreater on the caller's error pointer.
void Replace(CString* error, const CString& text) {
    CCommentCreater(error).CreateComment(text, 0);
}

}  // namespace

CString ColumnMismatchText(long column, const CString& expected, const CString& received) {
    CString text;
    // Callers pass a 1-based column; the expected and received names are shown as given.
    text.Format("Колонка %ld: ожидалась '%s', получена '%s'.", column, expected.GetString(),
                received.GetString());
    return text;
}

void UpperGuid(CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // Only a lowercase hex letter triggers upper-casing, and then the whole text is
        // upper-cased: "abc-12" becomes "ABC-12". Text made of digits and uppercase letters is
        // left as it is.
        if (c >= 'a' && c <= 'f') {
            text.MakeUpper();
            return;
        }
    }
}

CDatabaseParam ArrayParam(const std::vector<CString>& items) {
    // Items are joined in braces with commas: {"1","2"} becomes "{1,2}", and no items give "{}".
    // Each item is appended as it stands.
    CString text = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            text += ",";
        text += items[i];
    }
    return CDatabaseParam(text + "}");
}

bool CRowReader::Check(const ColumnLayout& layout, CString* error) const {
    const short count = m_rs.GetODBCFieldCount();
    for (long i = 0; i < layout.count; ++i) {
        const long column = m_column + i;
        CString received;
        // When a layout is wider than the result set, each missing column reads as an empty name,
        // so the mismatch reports an empty received name.
        if (column < count) {
            CODBCFieldInfo info;
            m_rs.GetODBCFieldInfo(static_cast<short>(column), info);
            received = info.m_strName;
        }
        // The comparison ignores case, so "packageid" matches "PackageID".
        if (received.CompareNoCase(layout.names[i]) != 0) {
            Replace(error, ColumnMismatchText(column + 1, layout.names[i], received));
            return false;
        }
    }
    return true;
}

CRowReader::Start CRowReader::Begin(const ColumnLayout& layout, int& flag, CString* error,
                                    bool check) {
    if (check && !Check(layout, error))
        return Failed;
    CDBVariant key;
    // The key column is read without moving the counter, so on Read the first field read starts at
    // the layout's first column.
    m_rs.GetFieldValue(static_cast<short>(m_column + layout.key), key);
    if (key.m_dwType == DBVT_NULL) {
        flag = 1;
        // Absent skips the whole block, which keeps a reader of several side-by-side records
        // aligned with the next block.
        m_column += layout.count;
        return Absent;
    }
    return Read;
}

CDBVariant CRowReader::Next() {
    CDBVariant value;
    // The post-increment makes each read consume exactly one column, so the order of calls must
    // follow the SELECT list.
    m_rs.GetFieldValue(static_cast<short>(m_column++), value);
    return value;
}

bool CRowReader::IsNull() {
    CDBVariant value;
    m_rs.GetFieldValue(static_cast<short>(m_column), value);
    return value.m_dwType == DBVT_NULL;
}

// Numbers go through the utility library's readers: NULL reads as 0, and a value of another kind
// fails the row with the column's name instead of reading as 0.
long CRowReader::Long() {
    long value = 0;
    Recordset::GetFieldValue(m_rs, static_cast<short>(m_column++), value);
    return value;
}

double CRowReader::Double() {
    double value = 0;
    Recordset::GetFieldValue(m_rs, static_cast<short>(m_column++), value);
    return value;
}

CString CRowReader::Text() {
    CString text;
    m_rs.GetFieldValue(static_cast<short>(m_column++), text, kAsText);
    return text;
}

CString CRowReader::Guid() {
    CString text = Text();
    // An empty text, from NULL or an empty column, gives CGuid::EmptyText instead of an empty
    // string.
    if (text.IsEmpty())
        return CString(CGuid::EmptyText);
    UpperGuid(text);
    return text;
}

DBTimeStamp CRowReader::TimeStamp() {
    const CDBVariant v = Next();
    // Any value that is not a date, NULL included, gives a default DBTimeStamp.
    return v.m_dwType == DBVT_DATE ? v.m_date : DBTimeStamp();
}

CQueryRun::CQueryRun(CDatabase& database, const CString& sql,
                     const std::vector<CDatabaseParam>& params, CString* error)
    : m_rs(new CRecordset(&database)), m_error(error) {
    try {
        m_rs->SetParameters(params);
        m_rs->Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
    } catch (CException* e) {
        Fail(e);
    }
}

CQueryRun::~CQueryRun() {
    delete m_rs;
}

void CQueryRun::Fail(CException* e) {
    Replace(m_error, UTIL::GetExceptionMessage(e));
    // The exception is released with Delete after its message is taken. m_failed then keeps HasRow
    // false for the rest of the run.
    e->Delete();
    m_failed = true;
}

bool CQueryRun::HasRow() {
    // The IsOpen test covers the case where Open threw in the constructor.
    return !m_failed && m_rs->IsOpen() && !m_rs->IsEOF();
}

void CQueryRun::Next() {
    try {
        m_rs->MoveNext();
    } catch (CException* e) {
        Fail(e);
    }
}

int Execute(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
            CString* error) {
    try {
        database.ExecuteSQL(sql, params);
        return 1;
    } catch (CException* e) {
        Replace(error, UTIL::GetExceptionMessage(e));
        e->Delete();
        return 0;
    }
}

int ReadLong(CDatabase& database, const CString& sql, const std::vector<CDatabaseParam>& params,
             long& value, CString* error) {
    // value is reset first, so an empty or failed query yields 0. Only the first column of the
    // first row is read.
    value = 0;
    CQueryRun run(database, sql, params, error);
    try {
        if (run.HasRow()) {
            long column = 0;
            value = CRowReader(run.Recordset(), column).Long();
        }
    } catch (CException* e) {
        run.Fail(e);
    }
    return run.Failed() ? 0 : 1;
}

int ExecuteChange(CDatabase& database, const CString& sql,
                  const std::vector<CDatabaseParam>& params, const CString& unchanged,
                  CString* error) {
    // The rows the statement changed, as the driver counts them, tell a change that missed its
    // row apart from one that was stored.
    long changed = 0;
    try {
        changed = database.ExecuteSQLCounted(sql, params);
    } catch (CException* e) {
        Replace(error, UTIL::GetExceptionMessage(e));
        e->Delete();
        return 0;
    }
    // If no rows changed, the caller's unchanged text is reported and 0 is returned; an exception
    // instead keeps the driver's message.
    if (changed == 0) {
        Replace(error, unchanged);
        return 0;
    }
    return 1;
}

}  // namespace QorUseLoad
