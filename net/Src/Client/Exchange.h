#pragma once

#include "CString.h"
#include "WinTypes.h"

class CNetNotification;

namespace QorNet::Internal {

/// What the client's log lines name as their module and source.
inline constexpr char kClientLogModule[] = "QorNet";
inline constexpr char kClientLogSource[] = "Src\\QorClient";

/// How long a peer may take to accept a connection, and to answer once the record was sent.
inline constexpr DWORD kAnswerTimeoutMilliseconds = 3000;

/// One exchange with a listening station over a connection of its own: connect, send the
/// record, read the answer. Nothing blocks longer than the time-out, so a silent station cannot
/// hang the caller.
class Exchange {
public:
    enum Result {
        answered,
        notConnected,  // refused, unreachable, unknown name or no accept in time
        writeFailed,   // the record could not be sent
        readFailed,    // no whole answer in time
    };

    /// Connects to `address` (a name or a numeric address) and `port`; with `request` also
    /// sends it and reads the answer into `answer`.
    Result Run(const CString& address, long port, CNetNotification* request,
               CNetNotification* answer, DWORD timeoutMilliseconds = kAnswerTimeoutMilliseconds);

    /// The failure's cause code and system error code, for the message texts.
    int GetCause() const { return m_cause; }
    long GetOsError() const { return m_osError; }

private:
    int m_cause = 0;
    long m_osError = 0;
};

}  // namespace QorNet::Internal
