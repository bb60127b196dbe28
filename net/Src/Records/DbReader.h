#pragma once

#include <functional>
#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"

class CConnectionDB;
class CRecordset;

namespace QorNet::Internal {

/// The one way the records read the database: opens the connection when it is closed (failure:
/// `name` and a line feed in front of the connection's error), runs the statement forward-only
/// and read-only ("Ошибка связи!" when it does not open), hands the open record set to `rows`
/// and closes it. A database exception gives "Ошибка в базе ([server].[database]):\r\n" and its
/// text. 1 on success, else 0.
int ReadRows(CConnectionDB& connection, const char* name, const CString& sql,
             std::vector<CDatabaseParam> params, const std::function<void(CRecordset&)>& rows,
             CString* error);

}  // namespace QorNet::Internal
