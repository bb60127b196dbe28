/*
 * Checks the archive form and comparison of COperator and CQORStationDescription, and the text of
 * the procedure-call statements. The helpers build operators and reach the password through
 * GetPassword, a block with a handle and a length managed with CLongBinary::AllocBlock and
 * FreeBlock. Records are written and read with NetTest::Store and Load and compared as hex.
 */
#include "COperator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "COperatorArray.h"
#include "CQORStationDescription.h"
#include "Records/NetStatements.h"
#include "WireBytes.h"

namespace {

// Frees the old block before allocating one of the new size; the copy is skipped for an empty
// password.
void SetPassword(COperator& op, const std::string& bytes) {
    COperator::CPasswordData* data = op.GetPassword();
    CLongBinary::FreeBlock(data->m_hData);
    data->m_hData = CLongBinary::AllocBlock(bytes.size());
    data->m_dwDataLength = bytes.size();
    if (!bytes.empty())
        std::memcpy(data->m_hData, bytes.data(), bytes.size());
}

std::string Password(const COperator& op) {
    const COperator::CPasswordData* data = op.GetPassword();
    // Reads exactly m_dwDataLength bytes, so zero bytes inside the password are kept.
    return std::string(static_cast<const char*>(data->m_hData), data->m_dwDataLength);
}

COperator Operator(long id, const char* login, const char* fio, const std::string& password) {
    COperator op;
    op.SetOperatorID(id);
    op.SetLogin(login);
    op.SetUserFIO(fio);
    SetPassword(op, password);
    op.SetUserType(3);
    op.SetDeleted(1);
    return op;
}

}  // namespace

TEST(COperator, ArchiveFormAndRoundTrip) {
    COperator op = Operator(12, "ivanov", "Иванов", std::string("\x01\x00\xFF", 3));
    const std::string bytes = NetTest::Store(op);
    // The order is id, FIO, login, a four-byte password length (3) and its bytes, then user type 3
    // and deleted flag 1 at four bytes each.
    EXPECT_EQ(NetTest::Hex(bytes),
              "0C 00 00 00 06 C8 E2 E0 ED EE E2 06 69 76 61 6E 6F 76 03 00 00 00 01 00 FF "
              "03 00 00 00 01 00 00 00");
    COperator back;
    ASSERT_TRUE(NetTest::Load(bytes, back));
    EXPECT_EQ(back, op);
    EXPECT_EQ(Password(back), Password(op));
    EXPECT_EQ(back.GetUserType(), 3);
    EXPECT_EQ(back.GetDeleted(), 1);
}

TEST(COperator, EmptyPasswordIsWrittenAsOneZeroNumber) {
    COperator op = Operator(1, "", "", "");
    // With empty names and password, the record is the id, two one-byte empty prefixes and a zero
    // four-byte length, then the type and the flag.
    EXPECT_EQ(NetTest::Hex(NetTest::Store(op)),
              "01 00 00 00 00 00 00 00 00 00 03 00 00 00 01 00 00 00");
}

TEST(COperator, LyingPasswordLengthIsRefused) {
    // Id 1, empty FIO and login, then a password length of 0x7FFFFFFF with no bytes after it.
    const std::string bytes("\x01\0\0\0\0\0\xFF\xFF\xFF\x7F", 10);
    COperator back;
    EXPECT_FALSE(NetTest::Load(bytes, back));
}

TEST(COperator, PasswordTakesNoPartInComparisonButIsCopied) {
    COperator a = Operator(5, "petrov", "Петров", "one");
    COperator b = Operator(5, "petrov", "Петров", "two");
    // The passwords differ but the operators compare equal; a copy still gets its own block with
    // the same bytes.
    EXPECT_TRUE(a == b);
    COperator copy(a);
    EXPECT_EQ(Password(copy), "one");
    EXPECT_NE(copy.GetPassword()->m_hData, a.GetPassword()->m_hData);
    b = a;
    EXPECT_EQ(Password(b), "one");
    b.SetLogin("Petrov");
    EXPECT_TRUE(a != b);
}

TEST(CQORStationDescription, ArchiveFormAndCopies) {
    CQORStationDescription s;
    s.SetStationCode(1101);
    s.SetStationName("Ввод");
    // 1101 becomes 4D 04 00 00, and the four-letter name takes a one-byte length 04 before its
    // bytes.
    EXPECT_EQ(NetTest::Hex(NetTest::Store(s)), "4D 04 00 00 04 C2 E2 EE E4");
    CQORStationDescription copy(s);
    EXPECT_EQ(copy.GetObjectID(), 1101);
    EXPECT_EQ(copy.GetStationName(), "Ввод");
}

TEST(NetStatements, ProcedureCallsBindTheirValues) {
    using namespace QorNet::Internal;
    // Each statement is an ODBC call escape, with one ? placeholder for each bound value.
    EXPECT_STREQ(kGetOperatorByID, "{CALL qornet_GetOperatorByID (?)}");
    EXPECT_STREQ(kGetOperatorByLogin, "{CALL qornet_GetOperatorByLogin (?)}");
    EXPECT_STREQ(kGetOperators, "{CALL qornet_GetOperators}");
    EXPECT_STREQ(kGetStationByID, "{CALL qornet_GetStationByID (?)}");
    EXPECT_STREQ(kGetStations, "{CALL qornet_GetStations}");
}
