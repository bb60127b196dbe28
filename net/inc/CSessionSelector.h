/*
 * Carries the session filter as a class that derives from the base selector and converts to and
 * from the plain SESSIONSELECTOR record.
 */
#pragma once

#include "CNetBaseSelector.h"
#include "QorNetExport.h"
#include "SESSIONSELECTOR.h"

/// The session filter as a class. Cleared, it asks for region 0 and closed sessions of any
/// station and operator, at most 50 rows; the plain record's defaults differ (any region).
class QOR_NET_API CSessionSelector : public CNetBaseSelector {
public:
    // ClearData is virtual, but when called from the constructor it runs this class's own version,
    // so a new selector starts with the cleared values.
    CSessionSelector() { ClearData(); }
    void ClearData() override;

    CSessionSelector& operator=(const SESSIONSELECTOR& selector);
    // Because the cleared values differ from the plain record's, a selector built with the default
    // constructor and then converted does not ask for what a default-built record asks for.
    operator SESSIONSELECTOR() const;

    _smart_ptr_t<CGuid> GetSessionID() const { return m_sessionID; }
    void SetSessionID(const _smart_ptr_t<CGuid>& id) { m_sessionID = id; }
    _smart_ptr_t<CTime> GetBeginConnectTime() const { return m_beginConnect; }
    _smart_ptr_t<CTime> GetEndConnectTime() const { return m_endConnect; }
    _smart_ptr_t<CTime> GetBeginDisconnectTime() const { return m_beginDisconnect; }
    _smart_ptr_t<CTime> GetEndDisconnectTime() const { return m_endDisconnect; }
    long GetRegion() const { return m_nRegion; }
    void SetRegion(long region) { m_nRegion = region; }
    CString GetIPAddress() const { return m_strIPAddress; }
    void SetIPAddress(const CString& address) { m_strIPAddress = address; }
    long GetStationCode() const { return m_nStationCode; }
    void SetStationCode(long code) { m_nStationCode = code; }
    long GetOperatorCode() const { return m_nOperatorCode; }
    void SetOperatorCode(long code) { m_nOperatorCode = code; }
    int GetIsActive() const { return m_nIsActive; }
    void SetIsActive(int active) { m_nIsActive = active; }

private:
    _smart_ptr_t<CGuid> m_sessionID;
    // The value 0 names a region here; the plain record uses -1 for any region, so a selector
    // meant to read every region must have that value set.
    long m_nRegion = 0;
    CString m_strIPAddress;
    _smart_ptr_t<CTime> m_beginConnect;
    _smart_ptr_t<CTime> m_endConnect;
    _smart_ptr_t<CTime> m_beginDisconnect;
    _smart_ptr_t<CTime> m_endDisconnect;
    long m_nStationCode = 0;
    long m_nOperatorCode = 0;
    int m_nIsActive = 0;
};
