#pragma once

#include "CDatabaseParam.h"
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"

class CRecordset;
class CGuid;
class CLongBinary;
class CTime;
class COleDateTime;

/// Typed reads of one column of a recordset's current row, by name (compared without case) or
/// by index. Each returns 1 when the value is not NULL and 0 when it is. Numbers widen between
/// integer and real kinds where the value fits; a column the target cannot hold, an unknown
/// name or an index out of range throws CDBException*.
namespace Recordset {

QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, unsigned char& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, int& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, long& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, double& value);
/// Text columns as they are; other kinds in the text forms of the by-index reader.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, CString& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, CGuid& value);
/// A date as local time (daylight saving as the system decides); NULL leaves the target.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, CTime& value);
/// NULL leaves the target unchanged.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, DBTimeStamp& value);
/// The target receives a new block with the bytes; NULL leaves it empty.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, const CString& name, CLongBinary* value);

QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, unsigned char& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, int& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, long& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, double& value);
/// Bits "Да"/"Нет", integers "%d", reals "%lf", dates "YYYY-MM-DD hh:mm:ss.000", text as is.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, CString& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, CByteArray& value);
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, CGuid& value);
/// NULL leaves the target unchanged.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, DBTimeStamp& value);
/// Date and time to the second; a date the type cannot hold leaves it invalid. NULL leaves the
/// target unchanged.
QOR_UTIL_API int GetFieldValue(CRecordset& rs, short index, COleDateTime& value);

}  // namespace Recordset
