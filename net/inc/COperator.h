#pragma once

#include <cstdint>

#include "CData.h"
#include "CString.h"
#include "QorNetExport.h"
#include "_non_copyable_t.h"

class CArchive;
class CConnectionDB;
class CDatabase;

/// An operator of the shared database (users table), read through the network procedures.
class QOR_NET_API COperator : public _non_copyable_t {
public:
    /// The operator's password bytes as the database keeps them.
    class QOR_NET_API CPasswordData : public CLongBinary {
    public:
        CPasswordData() = default;
        CPasswordData(const CPasswordData& other);
        CPasswordData& operator=(const CPasswordData& other);
        ~CPasswordData() override;
        /// The length as a 32-bit number, then the bytes. Loading checks the length against
        /// what the input holds before allocating.
        virtual void Serialize(CArchive& archive);
    };

    /// Both arguments are accepted for callers and not used.
    explicit COperator(int unused = 0, CDatabase* database = nullptr);
    COperator(const COperator& other);
    COperator& operator=(const COperator& other);
    ~COperator() override;

    /// Id, full name, login, type and deleted flag; the password is not compared.
    bool operator==(const COperator& other) const;
    bool operator!=(const COperator& other) const { return !(*this == other); }

    /// Operator lists are not keyed: always 0.
    int32_t GetObjectID() const { return 0; }

    /// Id, full name, login, password data, type, deleted flag.
    void Serialize(CArchive& archive);

    /// "{CALL qornet_GetOperatorByID (?)}". 1 when read or when there is no such operator
    /// (then the record is cleared); 0 with the reason in the error text.
    int ReadByID(CConnectionDB& connection, long id, CString* error = nullptr);
    /// "{CALL qornet_GetOperatorByLogin (?)}", the login bound as a value.
    int ReadByLogin(CConnectionDB& connection, const CString& login, CString* error = nullptr);

    long GetOperatorID() const { return m_nOperatorID; }
    void SetOperatorID(long id) { m_nOperatorID = id; }
    const CString& GetUserFIO() const { return m_strUserFIO; }
    void SetUserFIO(const CString& fio) { m_strUserFIO = fio; }
    const CString& GetLogin() const { return m_strLogin; }
    void SetLogin(const CString& login) { m_strLogin = login; }
    CPasswordData* GetPassword() { return &m_password; }
    const CPasswordData* GetPassword() const { return &m_password; }
    long GetUserType() const { return m_nUserType; }
    void SetUserType(long type) { m_nUserType = type; }
    long GetDeleted() const { return m_nDeleted; }
    void SetDeleted(long deleted) { m_nDeleted = deleted; }

    /// Id 0, empty texts and password, type 0, not deleted.
    void Clear();

private:
    long m_nOperatorID = 0;
    CString m_strUserFIO;
    CString m_strLogin;
    CPasswordData m_password;
    long m_nUserType = 0;
    long m_nDeleted = 0;
};
