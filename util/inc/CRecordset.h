#pragma once

#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CDatabase;
class CRecordset;
class CLongBinary;
class CGuid;
class CTime;
class COleDateTime;

// Value kinds of a CDBVariant, as the framework numbers them.
enum : DWORD {
    DBVT_NULL = 0,
    DBVT_BOOL = 1,
    DBVT_UCHAR = 2,
    DBVT_SHORT = 3,
    DBVT_LONG = 4,
    DBVT_SINGLE = 5,
    DBVT_DOUBLE = 6,
    DBVT_DATE = 7,
    DBVT_STRING = 8,
    DBVT_BINARY = 9,
    DBVT_ASTRING = 10,
    DBVT_WSTRING = 11,
};

/// One column value of the current row.
struct QOR_UTIL_API CDBVariant {
    DWORD m_dwType = DBVT_NULL;
    BOOL m_boolVal = FALSE;
    unsigned char m_chVal = 0;
    short m_iVal = 0;
    int32_t m_lVal = 0;
    float m_fltVal = 0;
    double m_dblVal = 0;
    DBTimeStamp m_date;
    CString m_strVal;                     // DBVT_STRING
    std::vector<unsigned char> m_binary;  // DBVT_BINARY

    void Clear() { *this = CDBVariant(); }
};

/// What the driver says about one result column.
struct QOR_UTIL_API CODBCFieldInfo {
    CString m_strName;
    short m_nSQLType = 0;
    unsigned long m_nPrecision = 0;
    short m_nScale = 0;
    short m_nNullability = 0;
};

/// The record field exchange: in the name pass it collects the bound columns' names for the
/// generated SELECT; in the fix-up pass, after each fetch, it moves the row's values into the
/// bound members, column by column in binding order.
class QOR_UTIL_API CFieldExchange {
public:
    enum RFX_Operation {
        BindParam,
        RebindParam,
        BindFieldToColumn,
        BindFieldForUpdate,
        UnbindFieldForUpdate,
        Fixup,
        MarkForAddNew,
        MarkForUpdate,
        Name,
        NameValue,
        Value,
        SetFieldNull,
        StoreField,
        LoadField,
        AllocCache,
        AllocMultiRowBuffer,
        DeleteMultiRowBuffer,
    };
    enum FieldType {
        noFieldType = -1,
        outputColumn = 0,
        param = 1,
        inoutParam = 2,
        outputParam = 4
    };

    CFieldExchange(UINT operation, CRecordset* recordset);

    void SetFieldType(UINT fieldType) { m_nFieldType = fieldType; }
    /// Whether the column the last exchange function handled was NULL in the current row.
    BOOL IsFieldNull() const { return m_bFieldNull; }

    UINT m_nOperation;
    CRecordset* m_prs;
    UINT m_nFieldType = outputColumn;
    int m_nFields = 0;   // columns exchanged so far in this pass
    CString m_strNames;  // name pass: "name,name,"
    BOOL m_bFieldNull = FALSE;

    /// Fix-up: the next column's value, or null in any other pass.
    const CDBVariant* NextValue(LPCTSTR name);
};

// Exchange functions a record class calls from DoFieldExchange. A NULL column leaves 0, the
// empty text or no bytes; a column the target cannot hold throws CDBException*.
QOR_UTIL_API void RFX_Long(CFieldExchange* fx, LPCTSTR name, long& value);
QOR_UTIL_API void RFX_Int(CFieldExchange* fx, LPCTSTR name, int& value);
QOR_UTIL_API void RFX_Bool(CFieldExchange* fx, LPCTSTR name, BOOL& value);
QOR_UTIL_API void RFX_Byte(CFieldExchange* fx, LPCTSTR name, BYTE& value);
QOR_UTIL_API void RFX_Double(CFieldExchange* fx, LPCTSTR name, double& value);
QOR_UTIL_API void RFX_Single(CFieldExchange* fx, LPCTSTR name, float& value);
QOR_UTIL_API void RFX_BigInt(CFieldExchange* fx, LPCTSTR name, LONGLONG& value);
QOR_UTIL_API void RFX_Text(CFieldExchange* fx, LPCTSTR name, CString& value, int maxLength = 255,
                           int columnType = 12, short scale = 0);
QOR_UTIL_API void RFX_Date(CFieldExchange* fx, LPCTSTR name, DBTimeStamp& value);
QOR_UTIL_API void RFX_Date(CFieldExchange* fx, LPCTSTR name, CTime& value);
QOR_UTIL_API void RFX_Date(CFieldExchange* fx, LPCTSTR name, COleDateTime& value);
QOR_UTIL_API void RFX_Binary(CFieldExchange* fx, LPCTSTR name, CByteArray& value,
                             int maxLength = 255);
QOR_UTIL_API void RFX_LongBinary(CFieldExchange* fx, LPCTSTR name, CLongBinary& value);

/// A forward-only, read-only result of a query over a CDatabase. Open fetches the first row;
/// values are read column by column with GetFieldValue or by the field exchange.
class QOR_UTIL_API CRecordset {
public:
    enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
    enum OpenOptions : DWORD {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        skipDeletedRecords = 0x0010,
        noDirtyFieldCheck = 0x0020,
        useBookmarks = 0x0100,
        useMultiRowFetch = 0x0200,
        userAllocMultiRowBuffers = 0x0400,
        useExtendedFetch = 0x0800,
        executeDirect = 0x2000,
    };
    static constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;
    static constexpr short DEFAULT_FIELD_TYPE = 0;

    explicit CRecordset(CDatabase* database = nullptr);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    /// Runs the query (the default SQL when `sql` is null) and fetches the first row.
    /// Errors throw CDBException*; the recordset is closed again first.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR sql = nullptr,
                      DWORD options = none);
    virtual void Close();
    BOOL IsOpen() const { return m_hstmt != nullptr; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }
    BOOL CanUpdate() const { return FALSE; }

    /// Forward only: one row on (SQL_FETCH_NEXT, or 1 with SQL_FETCH_RELATIVE).
    virtual void Move(long rows, WORD fetchType = 6 /* SQL_FETCH_RELATIVE */);
    void MoveNext();
    /// Moves to the next result set of a batch; FALSE when there is none.
    BOOL FlushResultSet();

    short GetODBCFieldCount() const { return static_cast<short>(m_fields.size()); }
    void GetODBCFieldInfo(short index, CODBCFieldInfo& info) const;
    /// Column index by name, compared without case (PostgreSQL gives lower-case names);
    /// -1 when there is none.
    short GetFieldIndexByName(LPCTSTR name) const;

    /// The current row's value: DEFAULT_FIELD_TYPE gives the column's natural kind;
    /// SQL_C_CHAR or SQL_C_WCHAR text, SQL_C_BINARY bytes. An unknown name or index throws.
    void GetFieldValue(LPCTSTR name, CDBVariant& value, short fieldType = DEFAULT_FIELD_TYPE);
    void GetFieldValue(short index, CDBVariant& value, short fieldType = DEFAULT_FIELD_TYPE);
    void GetFieldValue(LPCTSTR name, CString& value, short fieldType = DEFAULT_FIELD_TYPE);
    void GetFieldValue(short index, CString& value, short fieldType = DEFAULT_FIELD_TYPE);

    /// Values for the `?` markers of the next Open, in order.
    void SetParameters(std::vector<CDatabaseParam> params) { m_params = std::move(params); }
    const CString& GetSQL() const { return m_strSQL; }
    CDatabase* GetDatabase() const { return m_pDatabase; }

    CDatabase* m_pDatabase;
    CString m_strFilter;
    CString m_strSort;
    UINT m_nFields = 0;
    UINT m_nParams = 0;
    void* m_hstmt = nullptr;

protected:
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* fx);
    /// The statement text from `sql`: a whole statement, or a table name turned into a SELECT
    /// of the bound columns; then filter and sort.
    virtual void BuildSQL(LPCTSTR sql);
    virtual void BuildSelectSQL();
    virtual void ThrowDBException(short retCode, void* hstmt = nullptr);

    /// Reads the current row's columns up to `index` (ODBC wants ascending order).
    const CDBVariant& ColumnValue(short index);
    /// Fetches one row and runs the fix-up exchange.
    void Fetch();
    /// Describes the current result set's columns.
    void DescribeColumns();

    CString m_strSQL;
    UINT m_nOpenType = forwardOnly;
    DWORD m_dwOptions = none;
    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;

private:
    std::vector<CODBCFieldInfo> m_fields;
    std::vector<CDBVariant> m_row;
    size_t m_nRead = 0;  // columns of the current row read so far
    std::vector<CDatabaseParam> m_params;
    std::vector<std::vector<char>> m_paramBuffers;
    std::vector<long> m_paramLengths;

    friend class CFieldExchange;
};
