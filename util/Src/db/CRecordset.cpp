/*
 * Reads ODBC result sets row by row for a forward-only recordset and hands column values to typed
 * record fields. Open builds the statement text, executes it, skips leading results that have no
 * columns, describes the columns and fetches the first row. Fetch resets a per-row cache, which
 * ColumnValue fills lazily in ascending column order through ReadColumn. DoFieldExchange is called
 * with a CFieldExchange in two modes: in Name mode it gathers the column list for a bare table
 * name, and in Fixup mode it pulls each cached column, in declaration order, into a member through
 * the RFX_ functions. Those functions convert the variant and reject types that don't fit.
 */
#include "CRecordset.h"

#include <cerrno>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <locale.h>
#include <stdlib.h>

#include "CDBException.h"
#include "CData.h"
#include "COleDateTime.h"
#include "CTime.h"
#include "CDatabase.h"
#include "CDatabaseInternal.h"
#include "CDatabaseOdbc.h"
#include "HexText.h"

using namespace QorUtil::Internal;

namespace QorUtil::Internal {

namespace {

// Numbers from the server are written with a decimal point whatever the process locale is.
double ParseNumber(const char* text, char** end) {
    // Built once on the first call; if newlocale fails, the parse falls back to strtod, which then
    // follows the current locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c ? strtod_l(text, end, c) : std::strtod(text, end);
}

bool ParseWhole(const CString& text, long long& out) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    // errno is cleared so that an ERANGE overflow from strtoll is detected; an overflowing text
    // such as twenty nines then fails the bound check on the double path.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.GetString(), &end, 10);
    if (errno == 0 && end && *end == '\0') {
        out = v;
        return true;
    }
    double d = 0;
    end = nullptr;
    d = ParseNumber(t.GetString(), &end);
    // The end pointer must reach the terminator, so any character after the number rejects the
    // whole text.
    if (!end || *end != '\0' || !std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 ||
        d > 9.2e18)
        return false;
    out = static_cast<long long>(d);
    return true;
}

// Unlike ParseWhole, any value strtod accepts is kept, fractional or not, as long as nothing
// follows the number after trimming.
bool ParseReal(const CString& text, double& out) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    double d = ParseNumber(t.GetString(), &end);
    if (!end || *end != '\0')
        return false;
    out = d;
    return true;
}

}  // namespace

// Only boolean, byte, short, long and text variants convert; text goes through ParseWhole, so
// "7.0" yields 7. Floating, date, binary and NULL variants return false and leave out as it was.
bool VariantToInteger(const CDBVariant& value, long long& out) {
    switch (value.m_dwType) {
        case DBVT_BOOL:
            out = value.m_boolVal ? 1 : 0;
            return true;
        case DBVT_UCHAR:
            out = value.m_chVal;
            return true;
        case DBVT_SHORT:
            out = value.m_iVal;
            return true;
        case DBVT_LONG:
            out = value.m_lVal;
            return true;
        case DBVT_STRING:
        case DBVT_ASTRING:
        case DBVT_WSTRING:
            return ParseWhole(value.m_strVal, out);
        default:
            return false;
    }
}

// Floating and text variants are read directly; every other type is tried as an integer, so a true
// BOOL gives 1.0 and a date returns false.
bool VariantToDouble(const CDBVariant& value, double& out) {
    long long whole = 0;
    switch (value.m_dwType) {
        case DBVT_SINGLE:
            out = value.m_fltVal;
            return true;
        case DBVT_DOUBLE:
            out = value.m_dblVal;
            return true;
        case DBVT_STRING:
        case DBVT_ASTRING:
        case DBVT_WSTRING:
            return ParseReal(value.m_strVal, out);
        default:
            if (!VariantToInteger(value, whole))
                return false;
            out = double(whole);
            return true;
    }
}

// Renders any variant as text; NULL and unlisted types give an empty string.
CString VariantToText(const CDBVariant& value) {
    CString text;
    switch (value.m_dwType) {
        case DBVT_BOOL:
            text = value.m_boolVal ? "1" : "0";
            break;
        case DBVT_UCHAR:
            text.Format("%d", value.m_chVal);
            break;
        case DBVT_SHORT:
            text.Format("%d", value.m_iVal);
            break;
        case DBVT_LONG:
            text.Format("%d", value.m_lVal);
            break;
        case DBVT_SINGLE:
            // Seven and fifteen significant digits hide binary rounding noise: 0.1f prints as
            // "0.1".
            text.Format("%.7g", double(value.m_fltVal));
            break;
        case DBVT_DOUBLE:
            text.Format("%.15g", value.m_dblVal);
            break;
        case DBVT_DATE:
            // Only whole seconds are printed; the fraction member of the timestamp is dropped.
            text.Format("%04d-%02u-%02u %02u:%02u:%02u", value.m_date.year, value.m_date.month,
                        value.m_date.day, value.m_date.hour, value.m_date.minute,
                        value.m_date.second);
            break;
        case DBVT_STRING:
        case DBVT_ASTRING:
        case DBVT_WSTRING:
            text = value.m_strVal;
            break;
        case DBVT_BINARY:
            // Binary data is shown as its hexadecimal text.
            text = Platform::HexText(value.m_binary.data(), value.m_binary.size()).c_str();
            break;
        default:
            break;
    }
    return text;
}

// Reports a column whose value doesn't fit its field by raising a database exception with the
// schema-mismatch code and the column name in the message.
void ThrowTypeMismatch(const CString& column) {
    CString text;
    text.Format("Тип столбца '%s' не соответствует типу поля.\n", column.GetString());
    AfxThrowDBException(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, text);
}

}  // namespace QorUtil::Internal

// ---------------------------------------------------------------------------------------------
// Field exchange

CFieldExchange::CFieldExchange(UINT operation, CRecordset* recordset)
    : m_nOperation(operation), m_prs(recordset) {}

// This is the shared step of every RFX_ function. In Name mode it appends the name plus a comma
// and counts the field. In Fixup mode it uses m_nFields as the next column index, so fields must
// be exchanged in the same order as the statement's columns. It returns null whenever the caller
// should leave its target alone: for non-output fields, in Name mode, for other operations, or
// when there is no recordset.
const CDBVariant* CFieldExchange::NextValue(LPCTSTR name) {
    // Cleared first so that a field which is not read never reports NULL left over from the
    // previous call.
    m_bFieldNull = FALSE;
    if (m_nFieldType != outputColumn)
        return nullptr;
    if (m_nOperation == Name) {
        m_strNames += name;
        m_strNames += ',';
        ++m_nFields;
        return nullptr;
    }
    if (m_nOperation != Fixup || !m_prs)
        return nullptr;
    // The reference points into the recordset's row cache and stays valid until the next Fetch or
    // Close.
    const CDBVariant& value = m_prs->ColumnValue(short(m_nFields++));
    m_bFieldNull = value.m_dwType == DBVT_NULL;
    return &value;
}

namespace {

// Common integer path: NULL becomes zero, and a non-integer or a value outside [low, high] raises
// a type mismatch. Example: RFX_Byte on a column holding 300 passes VariantToInteger but fails v >
// 255.
template <class T>
void ExchangeInteger(CFieldExchange* fx, LPCTSTR name, T& target, long long low, long long high) {
    const CDBVariant* value = fx->NextValue(name);
    if (!value)
        return;
    if (value->m_dwType == DBVT_NULL) {
        target = T(0);
        return;
    }
    long long v = 0;
    if (!VariantToInteger(*value, v) || v < low || v > high)
        ThrowTypeMismatch(name);
    target = T(v);
}

}  // namespace

void RFX_Long(CFieldExchange* fx, LPCTSTR name, long& value) {
    ExchangeInteger(fx, name, value, LONG_MIN, LONG_MAX);
}

void RFX_Int(CFieldExchange* fx, LPCTSTR name, int& value) {
    ExchangeInteger(fx, name, value, INT_MIN, INT_MAX);
}

// Reads through a long long so that any integer width is accepted, then writes the BOOL only on a
// Fixup of an output column; in Name mode value is left untouched. NULL and 0 give FALSE, and any
// other number gives TRUE.
void RFX_Bool(CFieldExchange* fx, LPCTSTR name, BOOL& value) {
    long long v = 0;
    ExchangeInteger(fx, name, v, LLONG_MIN, LLONG_MAX);
    if (fx->m_nOperation == CFieldExchange::Fixup &&
        fx->m_nFieldType == CFieldExchange::outputColumn)
        value = v != 0;
}

void RFX_Byte(CFieldExchange* fx, LPCTSTR name, BYTE& value) {
    ExchangeInteger(fx, name, value, 0, 255);
}

void RFX_BigInt(CFieldExchange* fx, LPCTSTR name, LONGLONG& value) {
    ExchangeInteger(fx, name, value, LLONG_MIN, LLONG_MAX);
}

// NULL gives 0.0; integers and numeric text are widened through VariantToDouble.
void RFX_Double(CFieldExchange* fx, LPCTSTR name, double& value) {
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    double d = 0;
    if (v->m_dwType != DBVT_NULL && !VariantToDouble(*v, d))
        ThrowTypeMismatch(name);
    value = d;
}

// Same path as RFX_Double, with the result narrowed to float at the end.
void RFX_Single(CFieldExchange* fx, LPCTSTR name, float& value) {
    double d = 0;
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    if (v->m_dwType != DBVT_NULL && !VariantToDouble(*v, d))
        ThrowTypeMismatch(name);
    value = float(d);
}

void RFX_Text(CFieldExchange* fx, LPCTSTR name, CString& value, int /*maxLength*/,
              int /*columnType*/, short /*scale*/) {
    // The whole text is read whatever the declared width: a narrower buffer would only cut it.
    const CDBVariant* v = fx->NextValue(name);
    // A NULL column has no printable type, so value becomes an empty string.
    if (v)
        value = VariantToText(*v);
}

// NULL gives a default timestamp; only a date variant is accepted, and date text is rejected.
void RFX_Date(CFieldExchange* fx, LPCTSTR name, DBTimeStamp& value) {
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    if (v->m_dwType == DBVT_NULL)
        value = DBTimeStamp();
    else if (v->m_dwType == DBVT_DATE)
        value = v->m_date;
    else
        ThrowTypeMismatch(name);
}

// Unlike the other overloads, a NULL column leaves the CTime unchanged. The -1 lets CTime decide
// daylight saving for the local time.
void RFX_Date(CFieldExchange* fx, LPCTSTR name, CTime& value) {
    DBTimeStamp t;
    const CDBVariant* v = fx->NextValue(name);
    if (!v || v->m_dwType == DBVT_NULL)
        return;
    if (v->m_dwType != DBVT_DATE)
        ThrowTypeMismatch(name);
    t = v->m_date;
    value = CTime(t.year, t.month, t.day, t.hour, t.minute, t.second, -1);
}

// NULL is kept as a null-status COleDateTime rather than a zero date.
void RFX_Date(CFieldExchange* fx, LPCTSTR name, COleDateTime& value) {
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    if (v->m_dwType == DBVT_NULL) {
        value.SetStatus(COleDateTime::null);
        return;
    }
    if (v->m_dwType != DBVT_DATE)
        ThrowTypeMismatch(name);
    const DBTimeStamp& t = v->m_date;
    value.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Earlier contents are replaced; NULL yields an empty array, since ReadColumn adds no bytes for a
// NULL.
void RFX_Binary(CFieldExchange* fx, LPCTSTR name, CByteArray& value, int /*maxLength*/) {
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    if (v->m_dwType != DBVT_NULL && v->m_dwType != DBVT_BINARY)
        ThrowTypeMismatch(name);
    value.RemoveAll();
    for (unsigned char b : v->m_binary)
        value.Add(b);
}

void RFX_LongBinary(CFieldExchange* fx, LPCTSTR name, CLongBinary& value) {
    const CDBVariant* v = fx->NextValue(name);
    if (!v)
        return;
    if (v->m_dwType != DBVT_NULL && v->m_dwType != DBVT_BINARY)
        ThrowTypeMismatch(name);
    // The old block is freed before the new one is allocated; if AllocBlock returns null, the
    // length is set to 0 and nothing is copied.
    CLongBinary::FreeBlock(value.m_hData);
    value.m_hData = CLongBinary::AllocBlock(v->m_binary.size());
    value.m_dwDataLength = value.m_hData ? v->m_binary.size() : 0;
    if (value.m_hData)
        std::memcpy(value.m_hData, v->m_binary.data(), value.m_dwDataLength);
}

// ---------------------------------------------------------------------------------------------
// Recordset

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

// Closing frees the statement handle and removes this recordset from the database's list, so it
// has to run before the object goes away.
CRecordset::~CRecordset() {
    Close();
}

// An empty default gives BuildSQL nothing to build from when Open gets no statement; derived
// classes supply their own.
CString CRecordset::GetDefaultSQL() {
    return CString();
}

// The base recordset has no bound fields: Name mode collects nothing, so a bare table becomes
// SELECT *, and Fixup binds nothing.
void CRecordset::DoFieldExchange(CFieldExchange* /*fx*/) {}

// When no handle is given, the error details are taken from this recordset's statement.
void CRecordset::ThrowDBException(short retCode, void* hstmt) {
    AfxThrowDBException(retCode, m_pDatabase, hstmt ? hstmt : m_hstmt);
}

void CRecordset::BuildSelectSQL() {
    // Only a bare table name becomes a SELECT; any text with a blank is a statement already.
    CString trimmed = m_strSQL;
    trimmed.Trim();
    // A leading brace marks an ODBC escape, such as a procedure call, and that text is left as it
    // is; empty text also stays empty.
    if (trimmed.IsEmpty() || trimmed.FindOneOf(" \t\r\n\v") >= 0 || trimmed[0] == '{')
        return;
    CFieldExchange fx(CFieldExchange::Name, this);
    DoFieldExchange(&fx);
    CString table = m_strSQL;
    if (fx.m_nFields == 0) {
        m_strSQL = "SELECT * FROM " + table;
        return;
    }
    CString names = fx.m_strNames;
    // The Name pass leaves a trailing comma, and replacing it with a blank gives, for fields a and
    // b of table T, "SELECT a,b  FROM T".
    names.SetAt(names.GetLength() - 1, ' ');
    m_strSQL = "SELECT " + names + " FROM " + table;
}

// Order matters: the select list is built from the bare text before WHERE and ORDER BY are
// appended, and the dialect's bracket rewrite runs last so that it also covers the filter and the
// sort.
void CRecordset::BuildSQL(LPCTSTR sql) {
    m_strSQL = sql ? CString(sql) : GetDefaultSQL();
    BuildSelectSQL();
    if (!m_strFilter.IsEmpty())
        m_strSQL += " WHERE " + m_strFilter;
    if (!m_strSort.IsEmpty())
        m_strSQL += " ORDER BY " + m_strSort;
    if (m_pDatabase)
        m_strSQL = m_pDatabase->GetDialect().ConvertBrackets(m_strSQL);
}

// Reopening closes the previous statement first. Any failure after the connection check closes the
// recordset and rethrows, so the caller never gets a half-open recordset. On success TRUE is
// returned and the first row, if there is one, is current.
BOOL CRecordset::Open(UINT openType, LPCTSTR sql, DWORD options) {
    if (IsOpen())
        Close();
    // A lost connection says so when the statement is asked for.
    if (!m_pDatabase || !m_pDatabase->m_hdbc)
        AfxThrowDBException(AFX_SQL_ERROR, "Соединение с базой данных не открыто.\n");
    // Move only steps forward, so the default type maps to forwardOnly.
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? UINT(forwardOnly) : openType;
    m_dwOptions = options;
    try {
        BuildSQL(sql);
        m_hstmt = m_pDatabase->AllocStatement();
        // Registered right after the handle exists, so that Close, including on the error path,
        // finds and removes this same entry.
        m_pDatabase->m_recordsets.push_back(this);
        if (!m_params.empty())
            m_pDatabase->BindParameters(m_hstmt, m_params, m_paramBuffers, m_paramLengths);
        // The statement text is converted to UTF-16 for SQLExecDirectW.
        std::u16string text = m_pDatabase->GetDialect().ToServerText(m_strSQL);
        SQLRETURN rc;
        // An asynchronous statement reports SQL_STILL_EXECUTING until it is done; each attempt
        // holds a BusyCall guard only for its own duration.
        do {
            BusyCall busy(*m_pDatabase, m_hstmt);
            rc = SQLExecDirectW(m_hstmt, reinterpret_cast<SQLWCHAR*>(text.data()),
                                SQLINTEGER(text.size()));
        } while (rc == SQL_STILL_EXECUTING);
        // SQL_NO_DATA is accepted because ODBC returns it for a searched update or delete that
        // touches no rows.
        if (!Succeeded(rc) && rc != SQL_NO_DATA)
            ThrowDBException(rc);
        // Leading results without columns (row counts of a batch) are not the data.
        for (;;) {
            SQLSMALLINT columns = 0;
            rc = SQLNumResultCols(m_hstmt, &columns);
            if (!Succeeded(rc))
                ThrowDBException(rc);
            if (columns > 0)
                break;
            {
                BusyCall busy(*m_pDatabase, m_hstmt);
                rc = SQLMoreResults(m_hstmt);
            }
            // No further result means the statement produced no rows at all: columns stays 0,
            // DescribeColumns records none, and Fetch marks EOF.
            if (rc == SQL_NO_DATA)
                break;
            if (!Succeeded(rc))
                ThrowDBException(rc);
        }
        DescribeColumns();
        // Both flags are reset before the first fetch; an empty result then leaves BOF and EOF
        // both TRUE.
        m_bBOF = m_bEOF = FALSE;
        Fetch();
        if (m_bEOF)
            m_bBOF = TRUE;
    } catch (...) {
        Close();
        throw;
    }
    return TRUE;
}

// ReadColumn chooses its C type from this metadata, so the metadata is rebuilt for each result set
// along with the row cache.
void CRecordset::DescribeColumns() {
    m_fields.clear();
    m_row.clear();
    m_nRead = 0;
    SQLSMALLINT columns = 0;
    SQLRETURN rc = SQLNumResultCols(m_hstmt, &columns);
    if (!Succeeded(rc))
        ThrowDBException(rc);
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        rc = SQLDescribeColW(m_hstmt, c, name, SQLSMALLINT(std::size(name)), &nameLength, &type,
                             &size, &scale, &nullable);
        if (!Succeeded(rc))
            ThrowDBException(rc);
        CODBCFieldInfo info;
        // nameLength reports the full length even when the 256-character buffer truncated the
        // name, so it is clamped to the 255 characters that fit before the terminator.
        info.m_strName = WideToText(name, std::min<size_t>(size_t(nameLength), 255));
        info.m_nSQLType = type;
        // The column size is stored as the precision, narrowed to unsigned long.
        info.m_nPrecision = static_cast<unsigned long>(size);
        info.m_nScale = scale;
        info.m_nNullability = nullable;
        m_fields.push_back(info);
    }
}

// Can be called repeatedly; without a statement it only clears the caches. m_pDatabase is used
// only while a handle exists, and Open created that handle through it. Parameter buffers are
// dropped, but the parameter list itself is kept for the next Open.
void CRecordset::Close() {
    if (m_hstmt) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = nullptr;
        std::erase(m_pDatabase->m_recordsets, this);
    }
    m_fields.clear();
    m_row.clear();
    m_nRead = 0;
    m_paramBuffers.clear();
    m_paramLengths.clear();
    m_bEOF = m_bBOF = TRUE;
}

// Advances the cursor and resets the row cache to one empty variant per column; ColumnValue reads
// the values lazily. Fields are bound through DoFieldExchange only when the fetch returned data,
// and a result without columns counts as the end of data.
void CRecordset::Fetch() {
    SQLRETURN rc;
    do {
        BusyCall busy(*m_pDatabase, m_hstmt);
        rc = SQLFetch(m_hstmt);
    } while (rc == SQL_STILL_EXECUTING);
    m_row.assign(m_fields.size(), CDBVariant());
    m_nRead = 0;
    // NO_DATA is tested before the success check, so reaching the end is not treated as an error.
    if (rc == SQL_NO_DATA || m_fields.empty()) {
        m_bEOF = TRUE;
        return;
    }
    if (!Succeeded(rc))
        ThrowDBException(rc);
    CFieldExchange fx(CFieldExchange::Fixup, this);
    DoFieldExchange(&fx);
}

// Only a one-row step forward is possible: SQL_FETCH_NEXT, or SQL_FETCH_RELATIVE with rows equal
// to 1. Anything else raises the forward-only error, and moving at EOF raises an error instead of
// doing nothing.
void CRecordset::Move(long rows, WORD fetchType) {
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR_ILLEGAL_MODE, CString());
    bool next = (fetchType == SQL_FETCH_NEXT) || (fetchType == SQL_FETCH_RELATIVE && rows == 1);
    if (!next)
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY, CString());
    if (m_bEOF)
        AfxThrowDBException(AFX_SQL_ERROR, "Достигнут конец набора записей.\n");
    Fetch();
}

void CRecordset::MoveNext() {
    Move(1, SQL_FETCH_NEXT);
}

// Advances to the next result set and reads its first row. Returns FALSE when the recordset is
// closed or no result set is left. A following result without columns gives no fields, so Fetch
// reports EOF at once.
BOOL CRecordset::FlushResultSet() {
    if (!IsOpen())
        return FALSE;
    SQLRETURN rc;
    do {
        BusyCall busy(*m_pDatabase, m_hstmt);
        rc = SQLMoreResults(m_hstmt);
    } while (rc == SQL_STILL_EXECUTING);
    if (rc == SQL_NO_DATA)
        return FALSE;
    if (!Succeeded(rc))
        ThrowDBException(rc);
    DescribeColumns();
    m_bBOF = m_bEOF = FALSE;
    Fetch();
    if (m_bEOF)
        m_bBOF = TRUE;
    return TRUE;
}

// The index is zero-based; an out-of-range index raises field-not-found.
void CRecordset::GetODBCFieldInfo(short index, CODBCFieldInfo& info) const {
    if (index < 0 || size_t(index) >= m_fields.size())
        AfxThrowDBException(AFX_SQL_ERROR_FIELD_NOT_FOUND, CString());
    info = m_fields[size_t(index)];
}

// The match ignores case, the first of any duplicate column names wins, and -1 means no match.
short CRecordset::GetFieldIndexByName(LPCTSTR name) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].m_strName.CompareNoCase(name) == 0)
            return short(i);
    return -1;
}

namespace {

/// Reads one column of the current row, long values in chunks.
void ReadColumn(SQLHSTMT hstmt, SQLUSMALLINT column, short sqlType, const CDbDialect& dialect,
                CDBVariant& value, CRecordset& owner) {
    value.Clear();
    SQLLEN indicator = 0;
    SQLRETURN rc = SQL_SUCCESS;
    // SQL_NO_DATA is tolerated here because it means the column has already been read in full.
    auto check = [&](SQLRETURN r) {
        if (!Succeeded(r) && r != SQL_NO_DATA)
            AfxThrowDBException(r, owner.GetDatabase(), hstmt);
    };
    // Fixed-size types are read in one call; the indicator, not the buffer, tells a NULL apart
    // from a zero value.
    auto scalar = [&](SQLSMALLINT cType, void* target, SQLLEN size, DWORD kind) {
        rc = SQLGetData(hstmt, column, cType, target, size, &indicator);
        check(rc);
        value.m_dwType = (rc == SQL_NO_DATA || indicator == SQL_NULL_DATA) ? DBVT_NULL : kind;
    };
    switch (sqlType) {
        case SQL_BIT: {
            unsigned char b = 0;
            scalar(SQL_C_BIT, &b, sizeof b, DBVT_BOOL);
            value.m_boolVal = b != 0;
            return;
        }
        case SQL_TINYINT:
            scalar(SQL_C_UTINYINT, &value.m_chVal, sizeof value.m_chVal, DBVT_UCHAR);
            return;
        case SQL_SMALLINT:
            scalar(SQL_C_SSHORT, &value.m_iVal, sizeof value.m_iVal, DBVT_SHORT);
            return;
        case SQL_INTEGER:
            scalar(SQL_C_SLONG, &value.m_lVal, sizeof value.m_lVal, DBVT_LONG);
            return;
        case SQL_REAL:
            scalar(SQL_C_FLOAT, &value.m_fltVal, sizeof value.m_fltVal, DBVT_SINGLE);
            return;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            scalar(SQL_C_DOUBLE, &value.m_dblVal, sizeof value.m_dblVal, DBVT_DOUBLE);
            return;
        case SQL_DATE:
        case SQL_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        // Every date and time type is fetched as a full timestamp, so a TIME column carries a date
        // part filled in by the driver, and a DATE carries a zero time.
        case SQL_TYPE_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT ts{};
            scalar(SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, DBVT_DATE);
            value.m_date =
                DBTimeStamp{ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, ts.fraction};
            return;
        }
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: {
            // Long data arrives in 8192-byte chunks, and more remains while the driver returns
            // SQL_SUCCESS_WITH_INFO. Example: 20000 bytes come as chunks of 8192, 8192 and 3616,
            // the last one with SQL_SUCCESS.
            unsigned char buffer[8192];
            value.m_dwType = DBVT_BINARY;
            for (;;) {
                rc = SQLGetData(hstmt, column, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
                check(rc);
                if (rc == SQL_NO_DATA)
                    break;
                if (indicator == SQL_NULL_DATA) {
                    value.m_dwType = DBVT_NULL;
                    break;
                }
                // The indicator holds the bytes still remaining, or SQL_NO_TOTAL when that is
                // unknown; either way, no more than the buffer holds is taken.
                size_t got = (indicator == SQL_NO_TOTAL || size_t(indicator) > sizeof buffer)
                                 ? sizeof buffer
                                 : size_t(indicator);
                value.m_binary.insert(value.m_binary.end(), buffer, buffer + got);
                if (rc == SQL_SUCCESS || got < sizeof buffer)
                    break;
            }
            return;
        }
        default: {
            // Everything else (text, GUID, exact numerics, big integers) comes as text.
            SQLWCHAR buffer[4096];
            // One slot is kept for the terminator the driver writes, so a full chunk carries 4095
            // characters. Example: 5000 characters (an indicator of 10000 bytes) take 4095 on the
            // first call and the remaining 905 on the second.
            const size_t room = std::size(buffer) - 1;
            std::u16string text;
            value.m_dwType = DBVT_STRING;
            for (;;) {
                rc = SQLGetData(hstmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
                check(rc);
                if (rc == SQL_NO_DATA)
                    break;
                if (indicator == SQL_NULL_DATA) {
                    value.m_dwType = DBVT_NULL;
                    break;
                }
                size_t got =
                    (indicator == SQL_NO_TOTAL || size_t(indicator) / sizeof(SQLWCHAR) > room)
                        ? room
                        : size_t(indicator) / sizeof(SQLWCHAR);
                text.append(reinterpret_cast<const char16_t*>(buffer), got);
                if (rc == SQL_SUCCESS || got < room)
                    break;
            }
            // The dialect converts the text only once the whole value is assembled, so no
            // character is split between chunks.
            value.m_strVal = dialect.FromServerText(text);
            if (sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL) {
                // The driver writes exact numbers with the process locale's decimal separator;
                // the system's texts keep a point whatever the locale.
                const char* point = std::localeconv()->decimal_point;
                // Only a one-character separator other than a point is replaced: with a comma
                // locale, "12,50" becomes "12.50", which ParseReal can then read.
                if (point && point[0] && point[0] != '.' && !point[1])
                    value.m_strVal.Replace(point[0], '.');
            }
            return;
        }
    }
}

}  // namespace

// Returns a reference into the row cache that is valid until the next Fetch or Close. Asking for
// column 3 first reads columns 0 to 3 and caches them; a later request for column 1 returns the
// cached value without calling the driver.
const CDBVariant& CRecordset::ColumnValue(short index) {
    if (index < 0 || size_t(index) >= m_fields.size()) {
        CString text;
        text.Format("Нет столбца с номером %d.\n", int(index));
        AfxThrowDBException(AFX_SQL_ERROR_FIELD_NOT_FOUND, text);
    }
    // Fetch sizes m_row, so a size mismatch means no row has been fetched for the current columns.
    if (!IsOpen() || m_bEOF || m_row.size() != m_fields.size())
        AfxThrowDBException(AFX_SQL_ERROR, "Нет текущей записи.\n");
    // Columns are read in ascending order once per row, so a column can be read again.
    while (m_nRead <= size_t(index)) {
        ReadColumn(m_hstmt, SQLUSMALLINT(m_nRead + 1), m_fields[m_nRead].m_nSQLType,
                   m_pDatabase->GetDialect(), m_row[m_nRead], *this);
        ++m_nRead;
    }
    return m_row[size_t(index)];
}

// Starts from a copy of the cached value and converts it to the requested C type. NULL comes back
// as it is for every type. Character types turn any value into text. Binary accepts strings, whose
// bytes are copied, or binary values. Timestamps accept only dates. Other type codes leave the
// cached type unchanged.
void CRecordset::GetFieldValue(short index, CDBVariant& value, short fieldType) {
    const CDBVariant& cached = ColumnValue(index);
    value = cached;
    if (cached.m_dwType == DBVT_NULL)
        return;
    switch (fieldType) {
        case SQL_C_CHAR:
        case SQL_C_WCHAR:
            if (cached.m_dwType != DBVT_STRING) {
                value.Clear();
                value.m_dwType = DBVT_STRING;
                value.m_strVal = VariantToText(cached);
            }
            break;
        case SQL_C_BINARY:
            if (cached.m_dwType == DBVT_STRING) {
                value.Clear();
                value.m_dwType = DBVT_BINARY;
                value.m_binary.assign(cached.m_strVal.GetString(),
                                      cached.m_strVal.GetString() + cached.m_strVal.GetLength());
            } else if (cached.m_dwType != DBVT_BINARY) {
                ThrowTypeMismatch(m_fields[size_t(index)].m_strName);
            }
            break;
        case SQL_C_TIMESTAMP:
        case SQL_C_TYPE_TIMESTAMP:
            if (cached.m_dwType != DBVT_DATE)
                ThrowTypeMismatch(m_fields[size_t(index)].m_strName);
            break;
        default:
            break;
    }
}

// A null name is printed as empty text in the error message.
void CRecordset::GetFieldValue(LPCTSTR name, CDBVariant& value, short fieldType) {
    short index = GetFieldIndexByName(name);
    if (index < 0) {
        CString text;
        text.Format("Нет столбца '%s'.\n", name ? name : "");
        AfxThrowDBException(AFX_SQL_ERROR_FIELD_NOT_FOUND, text);
    }
    GetFieldValue(index, value, fieldType);
}

// The requested type is ignored, and NULL gives an empty string.
void CRecordset::GetFieldValue(short index, CString& value, short /*fieldType*/) {
    value = VariantToText(ColumnValue(index));
}

// Unlike the index overload, this one honours fieldType, so SQL_C_BINARY or a timestamp type can
// still raise a type mismatch before the text conversion.
void CRecordset::GetFieldValue(LPCTSTR name, CString& value, short fieldType) {
    CDBVariant v;
    GetFieldValue(name, v, fieldType);
    value = VariantToText(v);
}
