#pragma once

#include "CGuid.h"
#include "CString.h"
#include "CTime.h"
#include "_smart_ptr_t.h"

/// Which rows of rt_Sessions a session list reads. The time bounds are carried along and not
/// used for reading.
struct SESSIONSELECTOR {
    _smart_ptr_t<CGuid> SessionID;  // empty: any session
    long Region = -1;               // -1: any region
    CString IPAddress;              // empty: any address
    _smart_ptr_t<CTime> BeginConnectTime;
    _smart_ptr_t<CTime> EndConnectTime;
    _smart_ptr_t<CTime> BeginDisconnectTime;
    _smart_ptr_t<CTime> EndDisconnectTime;
    long StationCode = 0;   // 0: any station; kBlockingStations: the fixed list
    long OperatorCode = 0;  // 0: any operator
    int IsActive = 0;       // non-zero: open sessions, 0: closed ones
    long StringAmount = 0;  // above 0: at most that many rows

    /// The station code that asks for the stations that cannot share the network.
    static constexpr long kBlockingStations = -100;
};
