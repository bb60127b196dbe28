#pragma once

#include "CRecordBuffer.h"
#include "CString.h"
#include "QorNetExport.h"
#include "WinTypes.h"

class CArchive;
class CMemFile;

/// One notification between stations: what the sender asks (type, parameter, remark, attached
/// bytes) and who sent it. Type 1 is a ping, 2 a message for the user; an answer carries the
/// request's type plus kAnswerOffset. The record owns its buffer.
class QOR_NET_API CNetNotification {
public:
    enum : long { kPing = 1, kMessage = 2, kAnswerOffset = 1000000 };

    CNetNotification();
    CNetNotification(const CNetNotification& other);
    CNetNotification& operator=(const CNetNotification& other);
    virtual ~CNetNotification();

    /// Type, parameter, remark (exactly) and buffer bytes; the sender fields are not compared.
    bool operator==(const CNetNotification& other) const;
    bool operator!=(const CNetNotification& other) const { return !(*this == other); }

    /// The wire form: numbers little-endian, texts with the archive's length prefix, the buffer
    /// last. Loading checks the buffer size and takes the bytes as they arrive, so a lying size
    /// costs no more memory than what was really sent; a short or malformed record throws
    /// CArchiveException.
    void Serialize(CArchive& archive);

    /// A new memory file laid over the buffer (no growth); the caller deletes the file, the
    /// buffer stays with the record.
    CMemFile* AttachFile();

    /// The answer a listener gives to this record: the type plus kAnswerOffset, all else empty.
    CNetNotification MakeAnswer() const;

    long GetType() const { return m_nType; }
    void SetType(long type) { m_nType = type; }
    long GetParam() const { return m_nParam; }
    void SetParam(long param) { m_nParam = param; }
    const CString& GetRemark() const { return m_strRemark; }
    void SetRemark(const CString& remark) { m_strRemark = remark; }
    long GetBufSize() const { return m_nBufSize; }
    void SetBufSize(long size) { m_nBufSize = size; }
    BYTE* GetBuffer() const { return m_buffer.Get(); }
    /// Takes over an array made with new BYTE[]; the old buffer is freed.
    void SetBuffer(BYTE* buffer);
    /// Takes over the buffer; the old one is freed.
    void SetBuffer(CRecordBuffer buffer);
    long GetStationCode() const { return m_nStationCode; }
    void SetStationCode(long code) { m_nStationCode = code; }
    const CString& GetStationName() const { return m_strStationName; }
    void SetStationName(const CString& name) { m_strStationName = name; }
    const CString& GetUserName() const { return m_strUserName; }
    void SetUserName(const CString& name) { m_strUserName = name; }
    const CString& GetComputerName() const { return m_strComputerName; }
    void SetComputerName(const CString& name) { m_strComputerName = name; }
    long GetFromPort() const { return m_nFromPort; }
    void SetFromPort(long port) { m_nFromPort = port; }

private:
    void CopyFrom(const CNetNotification& other);

    long m_nType = 0;
    long m_nParam = 0;
    CString m_strRemark;
    long m_nBufSize = 0;
    CRecordBuffer m_buffer;
    long m_nStationCode = 0;
    CString m_strStationName;
    CString m_strUserName;
    CString m_strComputerName;
    long m_nFromPort = 0;
};
