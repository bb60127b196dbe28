#pragma once

#include <cstdint>

#include "CString.h"
#include "QorNetExport.h"
#include "_non_copyable_t.h"

class CArchive;
class CConnectionDB;

/// A station of the network: its code and name.
class QOR_NET_API CQORStationDescription : public _non_copyable_t {
public:
    CQORStationDescription() = default;
    CQORStationDescription(const CQORStationDescription& other);
    CQORStationDescription& operator=(const CQORStationDescription& other);
    ~CQORStationDescription() override;

    /// Station lists are keyed by the station code.
    int32_t GetObjectID() const { return static_cast<int32_t>(m_nStationCode); }

    /// Station code, station name.
    void Serialize(CArchive& archive);

    /// "{CALL qornet_GetStationByID (?)}". 1 when read or when there is no such station (then
    /// code 0 and an empty name); 0 with the reason in the error text.
    int ReadByID(CConnectionDB& connection, long code, CString* error = nullptr);

    long GetStationCode() const { return m_nStationCode; }
    void SetStationCode(long code) { m_nStationCode = code; }
    const CString& GetStationName() const { return m_strStationName; }
    void SetStationName(const CString& name) { m_strStationName = name; }

private:
    long m_nStationCode = 0;
    CString m_strStationName;
};
