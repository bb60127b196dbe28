/*
 * Adapts CRecordset to records described by m_Collection: the collection supplies the default
 * SELECT text and exchanges the field values. BuildSelectSQL wraps text in a SELECT list only when
 * the text doesn't already look like a statement. Open, Move and MoveNext defer to the base class.
 * IsJetDB probes a database by opening a version query and checking the error text.
 */
#include "CRecordsetEx.h"

#include "CCommentCreater.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "ExceptionText.h"

namespace Database {

CRecordsetEx::CRecordsetEx(CDatabase* database) : CRecordset(database) {
    // m_nFields starts at the number of fields the collection describes.
    m_nFields = m_Collection.Size();
}

CRecordsetEx::~CRecordsetEx() = default;

BOOL CRecordsetEx::Open(UINT openType, LPCTSTR sql, DWORD options) {
    return CRecordset::Open(openType, sql, options);
}

void CRecordsetEx::Move(long rows, WORD fetchType) {
    CRecordset::Move(rows, fetchType);
}

void CRecordsetEx::MoveNext() {
    Move(1, 1 /* SQL_FETCH_NEXT */);
}

BOOL CRecordsetEx::Update() {
    if (m_dwOptions & useMultiRowFetch)
        return FALSE;
    AfxThrowDBException(AFX_SQL_ERROR_ILLEGAL_MODE, CString());
}

CString CRecordsetEx::GetDefaultSQL() {
    // An explicit default text wins; otherwise the collection builds the SELECT.
    return m_strDefaultSQL.IsEmpty() ? m_Collection.SelectQuery() : m_strDefaultSQL;
}

void CRecordsetEx::ThrowDBException(short retCode, void* hstmt) {
    AfxThrowDBException(retCode, m_pDatabase, hstmt ? hstmt : m_hstmt);
}

void CRecordsetEx::BuildSQL(LPCTSTR sql) {
    if (!sql) {
        CRecordset::BuildSQL(nullptr);
        return;
    }
    CString text = sql;
    // Leading blanks and semicolons are removed so that the position checks in BuildSelectSQL see
    // the statement's first word.
    text.TrimLeft(" \t\n\r\v;");
    CRecordset::BuildSQL(text);
}

void CRecordsetEx::BuildSelectSQL() {
    CString upper = m_strSQL;
    upper.MakeUpper();
    // Keywords are searched anywhere in the upper-cased text, so a SELECT inside a subquery, or
    // any word beginning with OUTPUT, also marks the text as a statement.
    bool statement =
        upper.Find("{CALL ") >= 0 || upper.Find("{?") >= 0 || upper.Find("SELECT ") >= 0 ||
        upper.Find("WITH ") >= 0 ||
        (upper.Find("INSERT ") >= 0 && upper.Find("UPDATE ") >= 0 && upper.Find("DELETE ") >= 0) ||
        upper.Find("OUTPUT") >= 0;
    // A procedure call is a statement too: wrapping it in "SELECT ... FROM" is not SQL.
    CString head = upper;
    head.TrimLeft();
    statement = statement || head.Find("EXEC ") == 0 || head.Find("EXECUTE ") == 0 ||
                head.Find("CALL ") == 0;
    if (statement)
        return;
    CFieldExchange fx(CFieldExchange::Name, this);
    DoFieldExchange(&fx);
    // Unlike the base class, an empty field list raises an error instead of producing SELECT *.
    if (fx.m_nFields == 0)
        AfxThrowDBException(AFX_SQL_ERROR_EMPTY_COLUMN_LIST, CString());
    CString names = fx.m_strNames;
    names.SetAt(names.GetLength() - 1, ' ');
    m_strSQL = "SELECT " + names + " FROM " + m_strSQL;
}

void CRecordsetEx::DoFieldExchange(CFieldExchange* fx) {
    m_Collection.GetTableName(0);
    if (m_Collection.Size() == 0)
        return;
    fx->SetFieldType(CFieldExchange::outputColumn);
    long total = 0, nulls = 0;
    m_Collection.StartFieldsExchange(fx, total, nulls);
    // Only a Fixup pass records whether every exchanged field was NULL; with no counted fields,
    // total and nulls are both 0, so m_bAllNull becomes TRUE.
    if (fx->m_nOperation == CFieldExchange::Fixup)
        m_bAllNull = total == nulls;
}

// Returns 0 when the version query on the scheme table opens. When it fails, it returns 1 if the
// error text names @@VERSION and 0 otherwise. An exception's message is recorded first, and then
// the same check runs.
int IsJetDB(CDatabase& database, CString* error) {
    CCommentCreater comment(error, "Database::IsJetDB");
    auto mentionsProbe = [&] { return error && error->Find("@@VERSION") >= 0; };
    try {
        CRecordset rs(&database);
        if (UTIL::OpenTable(&rs, "[dat_SchemeVersions]", CRecordset::forwardOnly,
                            database.GetDialect().VersionQuery(), CRecordset::readOnly, error))
            return 0;
        return mentionsProbe() ? 1 : 0;
    } catch (CException* e) {
        comment.CreateComment(QorUtil::Internal::TakeExceptionMessage(e), 0);
    } catch (...) {
    }
    if (mentionsProbe())
        return 1;
    comment.AddError("");
    return 0;
}

}  // namespace Database
