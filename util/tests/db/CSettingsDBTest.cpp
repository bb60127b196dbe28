/*
 * Checks the ODBC connect strings that CSettingsDB builds for each driver number, and that values
 * carrying separators cannot add attributes. It also covers the timeout range kept by _Correct and
 * the defaults, reset, copies and SETTINGSDB conversion. Sample fills every field a connect string
 * can use, so each driver case shows which fields it takes and how it quotes them.
 */
#include "CSettingsDB.h"

#include <gtest/gtest.h>

namespace {

CSettingsDB Sample(int driver) {
    CSettingsDB s;
    s.SetDriverDB(driver);
    s.SetServerDB("srv\\inst");
    s.SetNameDB("Exams");
    s.SetFileDB("C:\\data\\base.mdb");
    s.SetLogin("operator");
    s.SetPassword("p@ss");
    return s;
}

TEST(CSettingsDBTest, ConnectStringOfEachDriver) {
    struct Case {
        int driver;
        const char* expected;
    } cases[] = {
        {1,
         "Driver={SQL Server};Server={srv\\inst};Database={Exams};UID={operator};PWD={p@ss};"
         "Regional={Yes};APP={QOR application}"},
        {2, "Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\data\\base.mdb;"},
        {10,
         "Driver={PostgreSQL Unicode};Server=srv\\inst;Database=Exams;UID=operator;"
         "PWD={p@ss};BoolsAsChar=0;"},
    };
    for (const Case& c : cases) {
        CString error = "earlier";
        EXPECT_EQ(Sample(c.driver).GetConnectString(&error), c.expected) << c.driver;
        // A successful build leaves the error text untouched.
        EXPECT_EQ(error, "earlier");
    }
}

TEST(CSettingsDBTest, UnknownDriverGivesEmptyStringAndError) {
    CString error = "earlier";
    // Driver 3 matches no known number, so the result is empty and the error text is replaced, not
    // appended. A null error pointer is also accepted.
    EXPECT_TRUE(Sample(3).GetConnectString(&error).IsEmpty());
    EXPECT_EQ(error, "Провайдер не определен.");
    EXPECT_TRUE(Sample(3).GetConnectString(nullptr).IsEmpty());
}

TEST(CSettingsDBTest, ConnectStringValuesCannotAddAttributes) {
    CSettingsDB s = Sample(1);
    s.SetPassword("x};Trusted_Connection={Yes");
    s.SetNameDB("a;b");
    // Inside braces a closing brace is doubled, so "x}}" keeps the whole password as one value,
    // and a semicolon inside braces is only text.
    EXPECT_EQ(s.GetConnectString(),
              "Driver={SQL Server};Server={srv\\inst};Database={a;b};UID={operator};"
              "PWD={x}};Trusted_Connection={Yes};Regional={Yes};APP={QOR application}");

    s.SetDriverDB(2);
    s.SetFileDB("x.mdb;PWD=1");
    // The Access path, bare in the earlier case, is braced once it contains a semicolon.
    EXPECT_EQ(s.GetConnectString(), "Driver={Microsoft Access Driver (*.mdb)};DBQ={x.mdb;PWD=1};");

    // psqlODBC takes braces only around the password: other values must be plain.
    s.SetDriverDB(10);
    s.SetServerDB("127.0.0.1,5433");
    s.SetNameDB("Exams");
    // A server given as host,port is split into separate Server and Port attributes.
    EXPECT_EQ(s.GetConnectString(),
              "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5433;Database=Exams;"
              "UID=operator;PWD={x}};Trusted_Connection={Yes};BoolsAsChar=0;");
    s.SetLogin("op;Sslmode=disable");
    CString error;
    // A bare value containing a semicolon cannot be quoted for this driver, so the whole string is
    // refused with an error naming the value.
    EXPECT_TRUE(s.GetConnectString(&error).IsEmpty());
    EXPECT_EQ(error, "Недопустимый символ в параметре соединения 'op;Sslmode=disable'.");
}

TEST(CSettingsDBTest, CorrectBringsTimeoutsIntoRange) {
    struct Case {
        int stored, corrected;
    } cases[] = {{4, 15}, {5, 5}, {600, 600}, {601, 15}, {0, 15}, {-30, 15}};
    for (const Case& c : cases) {
        CSettingsDB s;
        s.SetConnectTimeout(c.stored);
        s.SetQueryTimeout(c.stored);
        s._Correct();
        EXPECT_EQ(s.GetConnectTimeout(), c.corrected) << c.stored;
        EXPECT_EQ(s.GetQueryTimeout(), c.corrected) << c.stored;
    }
}

TEST(CSettingsDBTest, DefaultsCopiesAndPlainRecord) {
    // With a root given, the defaults are type 3, driver 1 and connect timeout 30.
    CSettingsDB s(reinterpret_cast<HKEY>(uintptr_t(0x80000002)));
    EXPECT_EQ(s.GetTypeDB(), 3);
    EXPECT_EQ(s.GetDriverDB(), 1);
    EXPECT_EQ(s.GetConnectTimeout(), 30);
    EXPECT_EQ(s.GetAppName(), "QOR application");
    EXPECT_TRUE(s.GetKVLogin().IsEmpty());
    EXPECT_EQ(s.GetKVUID(), 0);
    s.SetKVLogin("kv");
    s.SetKVUID(7);
    s.SetPassword("secret");
    // _Clear empties connection fields such as the password but keeps the KV login and KV user id.
    s._Clear();
    EXPECT_EQ(s.GetKVLogin(), "kv");  // the operator's fields outlive a reset
    EXPECT_EQ(s.GetKVUID(), 7);
    EXPECT_TRUE(s.GetPassword().IsEmpty());

    s.SetServerDB("srv");
    CSettingsDB copy(s);
    // Copy construction and assignment both leave the section null while carrying the field
    // values.
    EXPECT_EQ(copy.GetSection(), nullptr);
    EXPECT_EQ(copy.GetServerDB(), "srv");
    EXPECT_EQ(copy.GetKVUID(), 7);
    CSettingsDB assigned;
    assigned = s;
    EXPECT_EQ(assigned.GetSection(), nullptr);

    // After the reset, the plain record still carries the KV fields, the application name and the
    // query timeout of 30.
    SETTINGSDB plain = s;
    EXPECT_EQ(plain.ServerDB, "srv");
    EXPECT_EQ(plain.KVLogin, "kv");
    EXPECT_EQ(plain.ApplicationName, "QOR application");
    EXPECT_EQ(plain.QueryTimeout, 30);
}

}  // namespace
