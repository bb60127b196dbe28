/*
 * Reads one field of a CRecordset's current row into a typed variable, found by column name or by
 * index. The name overloads get the index from IndexOf and then use the same per-type readers as
 * the index overloads. Each reader fetches a CDBVariant. It returns 1 when the field held a value
 * and 0 when it was SQL NULL; on NULL the output is zeroed or emptied, but timestamps keep their
 * old value. A variant whose type or range does not fit the target throws a type mismatch that
 * names the column.
 */
#include "Recordset.h"

#include <climits>
#include <cstring>

#include "CDBException.h"
#include "CData.h"
#include "CDatabaseInternal.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CTime.h"
#include "CRecordset.h"

using namespace QorUtil::Internal;

namespace Recordset {

namespace {

// Gets the column's name from its ODBC field info; it is used only to name the column in
// type-mismatch errors.
CString ColumnName(CRecordset& rs, short index) {
    CODBCFieldInfo info;
    rs.GetODBCFieldInfo(index, info);
    return info.m_strName;
}

// GetFieldIndexByName gives a negative index for an unknown column. That case throws with the
// requested name in the text, so callers never get a negative index back.
short IndexOf(CRecordset& rs, const CString& name) {
    short index = rs.GetFieldIndexByName(name);
    if (index < 0) {
        CString text;
        text.Format("Нет столбца '%s'.\n", name.GetString());
        AfxThrowDBException(AFX_SQL_ERROR_FIELD_NOT_FOUND, text);
    }
    return index;
}

// Reads into a long long and checks [low, high] before narrowing, so a value that would wrap is
// rejected. For unsigned char, 300 or -1 throws and 255 is stored. NULL stores 0 and returns 0.
template <class T>
int ReadInteger(CRecordset& rs, short index, T& value, long long low, long long high) {
    CDBVariant v;
    rs.GetFieldValue(index, v);
    if (v.m_dwType == DBVT_NULL) {
        value = T(0);
        return 0;
    }
    long long whole = 0;
    if (!VariantToInteger(v, whole) || whole < low || whole > high)
        ThrowTypeMismatch(ColumnName(rs, index));
    value = T(whole);
    return 1;
}

// NULL stores 0.0 and returns 0. Otherwise VariantToDouble must accept the variant, or a type
// mismatch is thrown.
int ReadDouble(CRecordset& rs, short index, double& value) {
    CDBVariant v;
    rs.GetFieldValue(index, v);
    if (v.m_dwType == DBVT_NULL) {
        value = 0;
        return 0;
    }
    if (!VariantToDouble(v, value))
        ThrowTypeMismatch(ColumnName(rs, index));
    return 1;
}

// Turns each scalar variant into text. Floats use "%lf", so 1.5 becomes "1.500000". Timestamps get
// two-digit parts and a fixed ".000" fraction, and booleans become one of two fixed words. Binary
// and unknown types throw; NULL returns 0 with the string already emptied.
int ReadText(CRecordset& rs, short index, CString& value) {
    CDBVariant v;
    rs.GetFieldValue(index, v);
    value.Empty();
    switch (v.m_dwType) {
        case DBVT_NULL:
            return 0;
        case DBVT_BOOL:
            value = v.m_boolVal ? "Да" : "Нет";
            return 1;
        case DBVT_UCHAR:
            value.Format("%d", v.m_chVal);
            return 1;
        case DBVT_SHORT:
            value.Format("%d", v.m_iVal);
            return 1;
        case DBVT_LONG:
            value.Format("%d", v.m_lVal);
            return 1;
        case DBVT_SINGLE:
            value.Format("%lf", double(v.m_fltVal));
            return 1;
        case DBVT_DOUBLE:
            value.Format("%lf", v.m_dblVal);
            return 1;
        case DBVT_DATE:
            value.Format("%u-%02u-%02u %02u:%02u:%02u.000", unsigned(v.m_date.year), v.m_date.month,
                         v.m_date.day, v.m_date.hour, v.m_date.minute, v.m_date.second);
            return 1;
        case DBVT_STRING:
        case DBVT_ASTRING:
        case DBVT_WSTRING:
            value = v.m_strVal;
            return 1;
        default:
            ThrowTypeMismatch(ColumnName(rs, index));
    }
}

// Only DBVT_STRING is accepted and assigned to the CGuid as text. NULL assigns an empty CString
// and returns 0.
int ReadGuid(CRecordset& rs, short index, CGuid& value) {
    CDBVariant v;
    rs.GetFieldValue(index, v);
    if (v.m_dwType == DBVT_NULL) {
        value = CString();
        return 0;
    }
    if (v.m_dwType != DBVT_STRING)
        ThrowTypeMismatch(ColumnName(rs, index));
    value = v.m_strVal;
    return 1;
}

// On NULL it returns 0 without touching value. The CTime and COleDateTime overloads use that 0 to
// skip their conversion.
int ReadTime(CRecordset& rs, short index, DBTimeStamp& value) {
    CDBVariant v;
    rs.GetFieldValue(index, v);
    if (v.m_dwType == DBVT_NULL)
        return 0;
    if (v.m_dwType != DBVT_DATE)
        ThrowTypeMismatch(ColumnName(rs, index));
    value = v.m_date;
    return 1;
}

// Both NULL and binary pass, so callers must test m_dwType themselves.
const CDBVariant& ReadBinary(CRecordset& rs, short index, CDBVariant& v) {
    rs.GetFieldValue(index, v);
    if (v.m_dwType != DBVT_NULL && v.m_dwType != DBVT_BINARY)
        ThrowTypeMismatch(ColumnName(rs, index));
    return v;
}

}  // namespace

int GetFieldValue(CRecordset& rs, const CString& name, unsigned char& value) {
    return ReadInteger(rs, IndexOf(rs, name), value, 0, UCHAR_MAX);
}
int GetFieldValue(CRecordset& rs, const CString& name, int& value) {
    return ReadInteger(rs, IndexOf(rs, name), value, INT_MIN, INT_MAX);
}
int GetFieldValue(CRecordset& rs, const CString& name, long& value) {
    return ReadInteger(rs, IndexOf(rs, name), value, LONG_MIN, LONG_MAX);
}
int GetFieldValue(CRecordset& rs, const CString& name, double& value) {
    return ReadDouble(rs, IndexOf(rs, name), value);
}
int GetFieldValue(CRecordset& rs, const CString& name, CString& value) {
    return ReadText(rs, IndexOf(rs, name), value);
}
int GetFieldValue(CRecordset& rs, const CString& name, CGuid& value) {
    return ReadGuid(rs, IndexOf(rs, name), value);
}
int GetFieldValue(CRecordset& rs, const CString& name, CTime& value) {
    DBTimeStamp t;
    if (!ReadTime(rs, IndexOf(rs, name), t))
        return 0;
    // The last argument, -1, lets CTime work out daylight saving for the local time itself.
    value = CTime(t.year, t.month, t.day, t.hour, t.minute, t.second, -1);
    return 1;
}
int GetFieldValue(CRecordset& rs, const CString& name, DBTimeStamp& value) {
    return ReadTime(rs, IndexOf(rs, name), value);
}

// A null pointer throws. The old block is always freed and a new one allocated, with size 0 for
// NULL. If no block comes back, the length is 0 and nothing is copied.
int GetFieldValue(CRecordset& rs, const CString& name, CLongBinary* value) {
    if (!value)
        AfxThrowInvalidArgException();
    CDBVariant v;
    ReadBinary(rs, IndexOf(rs, name), v);
    CLongBinary::FreeBlock(value->m_hData);
    value->m_hData = CLongBinary::AllocBlock(v.m_binary.size());
    value->m_dwDataLength = value->m_hData ? v.m_binary.size() : 0;
    if (value->m_hData)
        std::memcpy(value->m_hData, v.m_binary.data(), value->m_dwDataLength);
    return v.m_dwType == DBVT_NULL ? 0 : 1;
}

int GetFieldValue(CRecordset& rs, short index, unsigned char& value) {
    return ReadInteger(rs, index, value, 0, UCHAR_MAX);
}
int GetFieldValue(CRecordset& rs, short index, int& value) {
    return ReadInteger(rs, index, value, INT_MIN, INT_MAX);
}
int GetFieldValue(CRecordset& rs, short index, long& value) {
    return ReadInteger(rs, index, value, LONG_MIN, LONG_MAX);
}
int GetFieldValue(CRecordset& rs, short index, double& value) {
    return ReadDouble(rs, index, value);
}
int GetFieldValue(CRecordset& rs, short index, CString& value) {
    return ReadText(rs, index, value);
}
int GetFieldValue(CRecordset& rs, short index, CGuid& value) {
    return ReadGuid(rs, index, value);
}
int GetFieldValue(CRecordset& rs, short index, DBTimeStamp& value) {
    return ReadTime(rs, index, value);
}
int GetFieldValue(CRecordset& rs, short index, COleDateTime& value) {
    DBTimeStamp t;
    if (!ReadTime(rs, index, t))
        return 0;
    value.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return 1;
}

// The array takes the binary length, so NULL leaves it empty. The copy is skipped for empty data,
// where GetData need not point anywhere.
int GetFieldValue(CRecordset& rs, short index, CByteArray& value) {
    CDBVariant v;
    ReadBinary(rs, index, v);
    value.SetSize(INT_PTR(v.m_binary.size()));
    if (!v.m_binary.empty())
        std::memcpy(value.GetData(), v.m_binary.data(), v.m_binary.size());
    return v.m_dwType == DBVT_NULL ? 0 : 1;
}

}  // namespace Recordset
