#pragma once

// How every library opens a database, a table or a query, runs a statement, brackets a
// transaction and finds a table's largest or smallest identifier. None of these lets an
// exception out: failures come back as 0 and the caller's error text.
#include "CString.h"
#include "QorUtilExport.h"
#include "WinTypes.h"

class CDatabase;
class CRecordset;
namespace Database {
class CRecordsetEx;
}

namespace UTIL {

/// Opens the database by connection string; the message of a refused connection shows the
/// string with its password hidden.
QOR_UTIL_API int OpenDatabase(CDatabase* database, CString connect, DWORD options,
                              CString* error = nullptr);
/// Opens a recordset over `sql`; a database failure names the table and is logged with the
/// query.
QOR_UTIL_API int OpenTable(CRecordset* recordset, CString table, UINT openType, CString sql,
                           DWORD options, CString* error = nullptr);
/// The same for a bound recordset, without log records.
QOR_UTIL_API int OpenTableEx(Database::CRecordsetEx* recordset, CString table, UINT openType,
                             CString sql, DWORD options, CString* error = nullptr);
QOR_UTIL_API int ExecuteQuery(CDatabase* database, CString sql, CString* error = nullptr);
QOR_UTIL_API int BeginTrans(CDatabase* database, CString* error = nullptr);
/// Commits; a failed commit is rolled back before it is reported.
QOR_UTIL_API int CommitTrans(CDatabase* database, CString* error = nullptr);
/// The largest value of an integer column (0 for an empty table). Table and column names come
/// from code, never from outside input.
QOR_UTIL_API int GetMaxTableID(CDatabase* database, CString table, CString column, long& id,
                               CString* error = nullptr);
QOR_UTIL_API int GetMinTableID(CDatabase* database, CString table, CString column, long& id,
                               CString* error = nullptr);
/// "Ошибка открытия таблицы [table]."
QOR_UTIL_API CString GetOpenTableErrorMessage(CString table);
/// The installed "SQL Server" ODBC driver's DriverODBCVer; empty when unknown.
QOR_UTIL_API CString GetODBCDriverVersion();
/// 1 for a package name with '0' at position 7 and x, y or z at position 12.
QOR_UTIL_API int IsBlockedPackage(CString name);
/// Tests the first lock-like file of a package folder ("*.dem", then 7- and 8-character
/// names): `flag` becomes non-zero when no process holds a lock on it. Nothing is deleted.
QOR_UTIL_API int IsPackageOpen(CString folder, int& flag, CString* error = nullptr);

}  // namespace UTIL
