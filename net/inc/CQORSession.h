#pragma once

#include <cstdint>

#include "CGuid.h"
#include "COperator.h"
#include "CQORStationDescription.h"
#include "CString.h"
#include "CTime.h"
#include "QorNetExport.h"

class CArchive;
class CConnectionDB;
class CRecordset;
class CQORSessionArray;

/// One working station of the network: its row in rt_Sessions (the address and listening port
/// under which other stations reach it), its station description and its operator.
class QOR_NET_API CQORSession {
public:
    CQORSession();
    CQORSession(const CQORSession& other);
    CQORSession& operator=(const CQORSession& other);
    virtual ~CQORSession();

    /// Registers the session through qornet_StartNewSession on `connection`, which the session
    /// keeps. 1 when registered (then active), else 0 with the reason.
    int StartSession(const CString& address, long port, long operatorCode, long stationCode,
                     int readOnly, CConnectionDB& connection, CString* error = nullptr);
    /// Marks the session closed: in the database through qornet_CloseSession when `record` is
    /// set. A failed close leaves the session active, so that it can be tried again.
    int CloseSession(CString* error = nullptr, bool record = true);
    /// Reads the session's row again, and its station and operator.
    int Reload(CString* error = nullptr);
    /// Reads the station's name (or "Неизвестная станция") and the operator's record.
    int Crossbelt(CString* error = nullptr);
    /// The region of rbd_CurrentRegion; left as it was when the table holds several rows.
    static int GetCurrentRegion(CConnectionDB& connection, long& region, CString* error = nullptr);

    /// GUID text, address, port, times, codes, flags, then operator and station.
    void Serialize(CArchive& archive);

    CGuid GetSessionID2() const { return m_sessionGuid; }
    long GetSessionID() const { return m_nSessionID; }
    int32_t GetObjectID() const { return static_cast<int32_t>(m_nSessionID); }
    void SetSessionID(long id) { m_nSessionID = id; }
    long GetRegion() const { return m_nRegion; }
    void SetRegion(long region) { m_nRegion = region; }
    CString GetIPAddress() const { return m_strIPAddress; }
    long GetPort() const { return m_nPort; }
    CTime GetConnectTime() const { return m_connectTime; }
    CTime GetDisconnectTime() const { return m_disconnectTime; }
    long GetStationCode() const { return m_nStationCode; }
    long GetOperatorCode() const { return m_nOperatorCode; }
    void SetOperatorCode(long code) { m_nOperatorCode = code; }
    int GetReadOnlySession() const { return m_nReadOnly; }
    long GetStatus() const { return m_nStatus; }
    CQORStationDescription* GetStation() { return &m_station; }
    int GetIsActive() const { return m_nActive; }
    COperator* GetOperator() { return &m_operator; }
    CConnectionDB* GetConnection() const { return m_pConnection; }

    /// The disconnect time an open session shows: the same date and time a year earlier.
    static CTime YearBefore(const CTime& time);

private:
    friend class CQORSessionArray;
    int FromRecordset(CRecordset* rs, CString* error = nullptr);
    void CopyFrom(const CQORSession& other);

    CGuid m_sessionGuid;
    long m_nSessionID = 0;
    long m_nRegion = 0;
    CString m_strIPAddress;
    long m_nPort = 0;
    CTime m_connectTime;
    CTime m_disconnectTime;
    long m_nStationCode = 0;
    long m_nOperatorCode = 0;
    int m_nReadOnly = 0;
    long m_nStatus = 0;
    CQORStationDescription m_station;
    int m_nActive = 0;
    COperator m_operator;
    CConnectionDB* m_pConnection = nullptr;
};
