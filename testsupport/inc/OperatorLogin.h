#pragma once

// An operator of the test's own for log-ins against the test server: a database login role with
// a random password, the grants an operator's station needs on the tables of dbo, and its row in
// lumUsers. Create and Drop report failures as test failures; Drop is safe after a failed
// Create.
#include <gtest/gtest.h>

#include <random>

#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "DbTestServer.h"

namespace QorTest {

class OperatorLogin {
public:
    /// The role `prefix`_<process> and operator `userId` named `fio`.
    void Create(CDatabase& db, const char* prefix, long userId, const char* fio) {
        m_db = &db;
        m_userId = userId;
        login = DbTest::UniqueName(prefix);
        std::random_device random;
        password.Empty();
        for (int i = 0; i < 4; ++i)
            password.AppendFormat("%08x", unsigned(random()));
        // Role names and passwords cannot be bound; both are made above from digits and letters.
        ASSERT_TRUE(
            DbTest::Exec(db, "CREATE ROLE " + login + " LOGIN PASSWORD '" + password + "'"));
        m_role = true;
        ASSERT_TRUE(DbTest::Exec(db, "GRANT USAGE ON SCHEMA dbo TO " + login));
        ASSERT_TRUE(DbTest::Exec(
            db, "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA dbo TO " + login));
        ASSERT_TRUE(DbTest::Exec(db, "ALTER ROLE " + login + " SET search_path = dbo, public"));
        db.ExecuteSQL("INSERT INTO lumUsers (UserID, UserName, UserFIO) VALUES (?, ?, ?)",
                      {CDatabaseParam(userId), CDatabaseParam(login), CDatabaseParam(fio)});
        m_user = true;
    }

    void Drop() {
        if (m_user) {
            // The operator's own session rows and profile go with it.
            m_db->ExecuteSQL("DELETE FROM rt_Sessions WHERE OperatorCode = ?",
                             {CDatabaseParam(m_userId)});
            m_db->ExecuteSQL("DELETE FROM lumUserProfile WHERE UserID = ?",
                             {CDatabaseParam(m_userId)});
            m_db->ExecuteSQL("DELETE FROM lumUsers WHERE UserID = ?", {CDatabaseParam(m_userId)});
            m_user = false;
        }
        if (m_role) {
            DbTest::Exec(*m_db, "REVOKE ALL ON ALL TABLES IN SCHEMA dbo FROM " + login);
            DbTest::Exec(*m_db, "REVOKE USAGE ON SCHEMA dbo FROM " + login);
            DbTest::Exec(*m_db, "DROP ROLE " + login);
            m_role = false;
        }
    }

    /// How many connections of the role the server holds.
    long Connections() {
        CRecordset rs(m_db);
        rs.SetParameters({CDatabaseParam(login)});
        rs.Open(CRecordset::forwardOnly, "SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?",
                CRecordset::readOnly);
        CString value;
        rs.GetFieldValue(short(0), value);
        rs.Close();
        return atol(value);
    }

    CString login;
    CString password;

private:
    CDatabase* m_db = nullptr;
    long m_userId = 0;
    bool m_role = false;
    bool m_user = false;
};

}  // namespace QorTest
