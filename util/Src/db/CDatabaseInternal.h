#pragma once

// Helpers of the ODBC layer that the library's own classes share.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CDbDialect.h"
#include "CString.h"
#include "CDatabaseOdbc.h"

class CDatabase;

namespace QorUtil::Internal {

struct DiagRecord {
    CString state;
    SQLINTEGER native = 0;
    CString message;
};

/// The process's ODBC environment (version 3), made on first use and kept for the process.
SQLHENV OdbcEnvironment();

/// Reads diagnostic record `record` (from 1) of the handle; false when there is none.
bool ReadDiagRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, DiagRecord& diag);

/// Diagnostics are read through the wide call and shown as 1251 text.
CString WideToText(const SQLWCHAR* text, size_t length);

/// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool Succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

/// SQLSTATEs that say the connection is gone (link failure, server shut down or crashed).
inline bool IsConnectionLostState(const CString& state) {
    return state.Left(2) == "08" || state == "57P01" || state == "57P02";
}

/// What the watchdog knows of one open connection: whether a call waits on the server and
/// since when, and the connection's socket, so a call that outlives its time-out and grace can
/// be cut off when the server no longer answers.
struct ConnectionWatch {
    std::atomic<int64_t> busySince{0};  // steady clock, ns; 0 idle, -1 claimed by the watchdog
    std::atomic<void*> hstmt{nullptr};
    std::atomic<bool> expired{false};
    // Of the call waiting now: a little less than its time-out and grace; 0: no limit.
    std::atomic<int64_t> cutAfterNs{0};
    int socket = -1;  // the driver's socket, when it could be told apart
    unsigned long socketInode = 0;
    // A cut in progress: the call it frees waits for it before its statement may go.
    std::mutex cutMutex;
    std::condition_variable cutDone;
    bool cutting = false;
};

/// The value of `key` in "key=value;key={value};" (keys without case); false when absent.
bool FindConnectValue(const CString& connect, const char* key, CString& value);

/// Starts and ends the watch of an open connection.
void WatchConnection(const std::shared_ptr<ConnectionWatch>& watch);
void UnwatchConnection(const std::shared_ptr<ConnectionWatch>& watch);
/// Socket descriptors of the process with their inodes.
std::vector<std::pair<int, unsigned long>> OpenSockets();

/// The message of a call cut off after its time-out of `timeout` seconds and grace.
CString TimedOutText(unsigned long timeout);
/// Why a transaction cannot end on a connection already lost; `commitUnknown` when it was lost
/// during the commit.
CString LostTransactionText(bool commitUnknown);
/// Said when the connection was lost while the server committed.
extern const char kCommitUnknownText[];

/// Marks a call that waits on the server while it lives; it is cut off after the database's
/// time-out and grace of the moment it starts.
class BusyCall {
public:
    BusyCall(const CDatabase& database, void* hstmt);
    ~BusyCall();
    BusyCall(const BusyCall&) = delete;
    BusyCall& operator=(const BusyCall&) = delete;

private:
    ConnectionWatch* m_watch;
};

/// "Key=value;" attributes of a connection string, `}` doubled inside braces.
CString EscapeConnectValue(const CString& value);
/// The connection string with every password value replaced by asterisks, for messages.
CString HideConnectPassword(const CString& connect);

}  // namespace QorUtil::Internal

struct CDBVariant;

namespace QorUtil::Internal {

/// Integer value of a numeric column (or of text holding a whole number); false otherwise.
bool VariantToInteger(const CDBVariant& value, long long& out);
/// Real value of a numeric column (or of text holding a number); false otherwise.
bool VariantToDouble(const CDBVariant& value, double& out);
/// Text form of any value ("" for NULL).
CString VariantToText(const CDBVariant& value);
/// Throws the schema-mismatch CDBException* naming the column.
[[noreturn]] void ThrowTypeMismatch(const CString& column);

}  // namespace QorUtil::Internal
