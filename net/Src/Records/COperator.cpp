/*
 * Copies, compares and serializes operator records (ID, full name, login, password bytes, type and
 * deleted flag) and loads one from the database by ID or login. The password is a CLongBinary
 * block that CPasswordData deep-copies through Assign. Serialize stores and loads the fields in
 * one fixed order, with the password written as a 32-bit length followed by its bytes. ReadOne
 * runs a single-key statement through ReadRows and fills the operator from the first row.
 */
#include "COperator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CRecordset.h"
#include "DbReader.h"
#include "NetStatements.h"
#include "RecordRows.h"
#include "Recordset.h"

namespace {

// Bytes are taken in steps of this size: the length field alone allocates nothing.
const size_t kPasswordStep = 64 * 1024;

// Frees the old block before allocating. When the allocation fails, the length becomes 0, so later
// copies and Write see no bytes rather than a length without data.
void Assign(CLongBinary& target, const void* bytes, size_t length) {
    CLongBinary::FreeBlock(target.m_hData);
    target.m_hData = CLongBinary::AllocBlock(length);
    target.m_dwDataLength = target.m_hData ? length : 0;
    if (target.m_hData)
        std::memcpy(target.m_hData, bytes, length);
}

}  // namespace

COperator::CPasswordData::CPasswordData(const CPasswordData& other) : CLongBinary() {
    Assign(*this, other.m_hData, other.m_dwDataLength);
}

COperator::CPasswordData& COperator::CPasswordData::operator=(const CPasswordData& other) {
    // The guard matters: Assign frees the target's block before copying, which on self-assignment
    // would free the source.
    if (this != &other)
        Assign(*this, other.m_hData, other.m_dwDataLength);
    return *this;
}

COperator::CPasswordData::~CPasswordData() = default;

void COperator::CPasswordData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<unsigned>(m_dwDataLength);
        if (m_dwDataLength)
            ar.Write(m_hData, static_cast<UINT>(m_dwDataLength));
        return;
    }
    // The length is trusted only as far as the archive backs it. With a length of 200,000 and
    // 100,000 bytes present, the steps are 65,536 and then 65,536 again; the second read returns
    // 34,464 and endOfFile is thrown, after at most 131,072 bytes were taken.
    unsigned length;
    ar >> length;
    std::string bytes;
    while (bytes.size() < length) {
        const size_t at = bytes.size();
        const size_t step = std::min<size_t>(length - at, kPasswordStep);
        bytes.resize(at + step);
        if (ar.Read(bytes.data() + at, static_cast<UINT>(step)) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    // Assigned only after every byte arrived, so a failed load leaves the earlier password in
    // place.
    Assign(*this, bytes.data(), bytes.size());
}

// Both arguments are ignored; members keep their default values.
COperator::COperator(int /*unused*/, CDatabase* /*database*/) {}

COperator::COperator(const COperator& other)
    : _non_copyable_t(),
      m_nOperatorID(other.m_nOperatorID),
      m_strUserFIO(other.m_strUserFIO),
      m_strLogin(other.m_strLogin),
      m_password(other.m_password),
      m_nUserType(other.m_nUserType),
      m_nDeleted(other.m_nDeleted) {}

COperator& COperator::operator=(const COperator& other) {
    if (this != &other) {
        m_nOperatorID = other.m_nOperatorID;
        m_strUserFIO = other.m_strUserFIO;
        m_strLogin = other.m_strLogin;
        m_password = other.m_password;
        m_nUserType = other.m_nUserType;
        m_nDeleted = other.m_nDeleted;
    }
    return *this;
}

COperator::~COperator() = default;

// The password bytes take no part in equality; two operators differing only in password compare
// equal.
bool COperator::operator==(const COperator& other) const {
    return m_nOperatorID == other.m_nOperatorID && m_strUserFIO == other.m_strUserFIO &&
           m_strLogin == other.m_strLogin && m_nUserType == other.m_nUserType &&
           m_nDeleted == other.m_nDeleted;
}

void COperator::Clear() {
    m_nOperatorID = 0;
    m_strUserFIO.Empty();
    m_strLogin.Empty();
    m_password = CPasswordData();
    m_nUserType = 0;
    m_nDeleted = 0;
}

// Storing and loading must keep the same field order. On load, the login and full name are read
// straight into the members, while the numbers go through locals and are assigned only after the
// last read.
void COperator::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_nOperatorID) << m_strUserFIO << m_strLogin;
        m_password.Serialize(ar);
        ar << static_cast<int>(m_nUserType) << static_cast<int>(m_nDeleted);
        return;
    }
    int id, type, deleted;
    ar >> id >> m_strUserFIO >> m_strLogin;
    m_password.Serialize(ar);
    ar >> type >> deleted;
    m_nOperatorID = id;
    m_nUserType = type;
    m_nDeleted = deleted;
}

namespace QorNet::Internal {

// Reads named columns into locals and then sets them through the setters. The password column is
// read directly into the operator's own password object.
void ReadOperatorRow(CRecordset& rs, COperator& op) {
    long id = 0, type = 0, deleted = 0;
    CString login, fio;
    Recordset::GetFieldValue(rs, "UserID", id);
    Recordset::GetFieldValue(rs, "UserName", login);
    Recordset::GetFieldValue(rs, "UserFIO", fio);
    Recordset::GetFieldValue(rs, "Password", op.GetPassword());
    Recordset::GetFieldValue(rs, "UserTypeID", type);
    Recordset::GetFieldValue(rs, "Deleted", deleted);
    op.SetOperatorID(id);
    op.SetLogin(login);
    op.SetUserFIO(fio);
    op.SetUserType(type);
    op.SetDeleted(deleted);
}

}  // namespace QorNet::Internal

namespace {

// Returns whatever ReadRows returns. The callback clears op before looking at the row, so a query
// with no rows leaves an empty operator rather than the previous one.
int ReadOne(COperator& op, CConnectionDB& connection, const char* name, const char* sql,
            CDatabaseParam key, CString* error) {
    return QorNet::Internal::ReadRows(
        connection, name, sql, {key},
        [&op](CRecordset& rs) {
            // Nothing of an earlier operator may survive a look-up that finds none.
            op.Clear();
            if (!rs.IsEOF())
                QorNet::Internal::ReadOperatorRow(rs, op);
        },
        error);
}

}  // namespace

// The ID is the only statement parameter.
int COperator::ReadByID(CConnectionDB& connection, long id, CString* error) {
    return ReadOne(*this, connection, "COperator::ReadByID", QorNet::Internal::kGetOperatorByID,
                   CDatabaseParam(id), error);
}

// The login is the only statement parameter.
int COperator::ReadByLogin(CConnectionDB& connection, const CString& login, CString* error) {
    return ReadOne(*this, connection, "COperator::ReadByLogin",
                   QorNet::Internal::kGetOperatorByLogin, CDatabaseParam(login), error);
}
