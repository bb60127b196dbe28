#pragma once

#include <vector>

#include "CDatabaseParam.h"
#include "CString.h"
#include "Collections.h"
#include "QorNetExport.h"

class CDbDialect;
struct SESSIONSELECTOR;

namespace QorNet::Internal {

/// A statement of the session code with the values bound to its `?` markers.
struct Statement {
    CString sql;
    std::vector<CDatabaseParam> params;
};

/// The statements that read and change rt_Sessions, in the given server's dialect (exported
/// for the tests).
namespace SessionSql {

QOR_NET_API Statement StartNewSession(long region, const CString& address, long port,
                                      long stationCode, long operatorCode, int readOnly);
QOR_NET_API Statement CloseSession(const CDbDialect& dialect, const CString& guid);
QOR_NET_API Statement GetStationByID(long stationCode);
QOR_NET_API Statement CurrentRegion();
QOR_NET_API Statement ByID(const CDbDialect& dialect, const CString& guid);
QOR_NET_API Statement Active(const CDbDialect& dialect);
/// Open, writable sessions of the stations; the codes are bound in list order.
QOR_NET_API Statement ByStations(const CDbDialect& dialect, const CArray<long, long>& codes);
QOR_NET_API Statement ByFilter(const CDbDialect& dialect, const SESSIONSELECTOR& selector);
/// The first row of the session, for a ping.
QOR_NET_API Statement PingByID(const CDbDialect& dialect, const CString& guid);
/// The next open session after `last` in GUID order that is not `own`.
QOR_NET_API Statement PingNext(const CDbDialect& dialect, const CString& own, const CString& last);
QOR_NET_API Statement OpenAddresses();

}  // namespace SessionSql
}  // namespace QorNet::Internal
