#pragma once

// The throwaway PostgreSQL server that scripts/test-servers.sh starts. Without it database tests
// skip; under CI they fail, so a CI run cannot pass by skipping them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CDBException.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CSettingsDB.h"
#include "CString.h"
#include "UtilErrors.h"

namespace DbTest {

inline const char* ConnectString() {
    const char* conn = std::getenv("QOR_TEST_DB_CONN");
    return conn && *conn ? conn : nullptr;
}

/// The test connection string with booleans read as bits, as the PostgreSQL driver kind of
/// CSettingsDB asks for them.
inline CString BitConnectString() {
    return CString(ConnectString()) + "BoolsAsChar=0;";
}

/// The value of `key` in the test connection string (keys compared without case).
inline CString ConnectValue(const char* key) {
    CString conn = ConnectString();
    int start = 0;
    for (CString pair = conn.Tokenize(";", start); start >= 0; pair = conn.Tokenize(";", start)) {
        int eq = pair.Find('=');
        if (eq > 0 && pair.Left(eq).CompareNoCase(key) == 0)
            return pair.Mid(eq + 1);
    }
    return CString();
}

/// Settings that reach the test server through the PostgreSQL driver kind.
inline void FillSettings(CSettingsDB& settings) {
    settings.SetDriverDB(CSettingsDB::DriverPostgreSQL);
    settings.SetServerDB(ConnectValue("Server") + "," + ConnectValue("Port"));
    settings.SetNameDB(ConnectValue("Database"));
    settings.SetLogin(ConnectValue("Uid"));
    settings.SetPassword(ConnectValue("Pwd"));
}

/// A name no other test process uses at the same time (ctest runs test programs in parallel).
inline CString UniqueName(const char* base) {
    CString name;
    name.Format("%s_%d", base, int(getpid()));
    return name;
}

/// Runs a statement with its bound values, turning a CDBException into a test failure with its
/// text.
inline bool Exec(CDatabase& db, const CString& sql,
                 const std::vector<CDatabaseParam>& params = {}) {
    try {
        if (params.empty())
            db.ExecuteSQL(sql);
        else
            db.ExecuteSQL(sql, params);
        return true;
    } catch (CException* e) {
        ADD_FAILURE() << "SQL failed: " << sql.GetString() << "\n"
                      << UTIL::GetExceptionMessage(e).GetString();
        e->Delete();
        return false;
    }
}

}  // namespace DbTest

/// Skips (or fails under CI) when no test server is configured.
#define QOR_REQUIRE_TEST_DB()                                                                 \
    do {                                                                                      \
        if (!DbTest::ConnectString()) {                                                       \
            if (std::getenv("CI"))                                                            \
                FAIL() << "QOR_TEST_DB_CONN is not set: CI must start the test server";       \
            GTEST_SKIP() << "no test database: run the tests through scripts/test.sh, which " \
                            "starts a throwaway PostgreSQL (QOR_TEST_DB_CONN)";               \
        }                                                                                     \
    } while (0)

/// A fixture with an open connection to the test server.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QOR_REQUIRE_TEST_DB();
        try {
            ASSERT_TRUE(db.OpenEx(DbTest::BitConnectString(), CDatabase::noOdbcDialog));
        } catch (CException* e) {
            CString text = UTIL::GetExceptionMessage(e);
            e->Delete();
            FAIL() << "cannot open the test database: " << text.GetString();
        }
    }

    CDatabase db;
};
