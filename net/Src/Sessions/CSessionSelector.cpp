/*
 * Converts a session filter between this selector object and the SESSIONSELECTOR structure field
 * for field, and resets it.
 */
#include "CSessionSelector.h"

// Region is reset to 0, and ByFilter treats any Region of 0 or more as a condition, so a reset
// selector filters on region 0. IsActive 0 asks ByFilter for closed sessions only.
void CSessionSelector::ClearData() {
    CNetBaseSelector::ClearData();
    m_sessionID = {};
    m_strIPAddress.Empty();
    m_beginConnect = {};
    m_endConnect = {};
    m_beginDisconnect = {};
    m_endDisconnect = {};
    m_nRegion = 0;
    m_nStationCode = 0;
    m_nOperatorCode = 0;
    m_nIsActive = 0;
}

// StringAmount is copied along with the session fields, so the row limit passes through both
// conversions.
CSessionSelector& CSessionSelector::operator=(const SESSIONSELECTOR& selector) {
    m_sessionID = selector.SessionID;
    m_nRegion = selector.Region;
    m_strIPAddress = selector.IPAddress;
    m_beginConnect = selector.BeginConnectTime;
    m_endConnect = selector.EndConnectTime;
    m_beginDisconnect = selector.BeginDisconnectTime;
    m_endDisconnect = selector.EndDisconnectTime;
    m_nStationCode = selector.StationCode;
    m_nOperatorCode = selector.OperatorCode;
    m_nIsActive = selector.IsActive;
    m_nStringAmount = selector.StringAmount;
    return *this;
}

CSessionSelector::operator SESSIONSELECTOR() const {
    SESSIONSELECTOR selector;
    selector.SessionID = m_sessionID;
    selector.Region = m_nRegion;
    selector.IPAddress = m_strIPAddress;
    selector.BeginConnectTime = m_beginConnect;
    selector.EndConnectTime = m_endConnect;
    selector.BeginDisconnectTime = m_beginDisconnect;
    selector.EndDisconnectTime = m_endDisconnect;
    selector.StationCode = m_nStationCode;
    selector.OperatorCode = m_nOperatorCode;
    selector.IsActive = m_nIsActive;
    selector.StringAmount = m_nStringAmount;
    return selector;
}
