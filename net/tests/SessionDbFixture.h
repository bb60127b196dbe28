#pragma once

// Database tests of sessions and the client. rt_Sessions is one table for every test program, and
// some operations walk all its open rows, so these tests hold one server-wide lock while they
// run; each keeps its stations and operators in its own id range and removes its rows.
#include <gtest/gtest.h>

#include "CConnectionDB.h"
#include "CRecordset.h"
#include "CSettingsDB.h"
#include "DbTestServer.h"
#include "EnvGuard.h"
#include "Profile.h"
#include "TempDir.h"

/// A registry store of the test's own; Save writes the test server's connection settings into
/// it, where the client and the log-in object read them.
struct TestRegistry {
    void Save() {
        Profile::SetRegistryKey("QorNetTest");
        CSettingsDB saved;
        DbTest::FillSettings(saved);
        CString error;
        ASSERT_EQ(saved.SaveRegistry(&error), 1) << error.GetString();
    }

    QorTest::TempDir folder{"qor-net-reg"};
    QorTest::RegistryDirGuard guard{folder.Path().string()};
};

class SessionDbFixture : public DbFixture {
protected:
    static constexpr long kFirst = 3410000;
    // Station codes travel as 16-bit numbers.
    static constexpr long kFirstStation = 30400;

    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DbTest::FillSettings(settings);
        ASSERT_TRUE(DbTest::Exec(db, "SELECT pg_advisory_lock(3410)"));
        m_locked = true;
        Clean();
        AddStation(Station(1), "Станция ввода");
        AddStation(Station(2), "Станция апелляций");
        AddOperator(Id(1), "net_petrov", "Петров Пётр");
        AddOperator(Id(2), "net_sidorov", "Сидоров Сидор");
    }
    void TearDown() override {
        if (!m_locked)
            return;
        Clean();
        DbTest::Exec(db, "SELECT pg_advisory_unlock(3410)");
    }

    static long Id(long n) { return kFirst + n; }
    static long Station(long n) { return kFirstStation + n; }

    void AddStation(long code, const char* name) {
        db.ExecuteSQL("INSERT INTO rt_Stations (StationCode, StationName) VALUES (?, ?)",
                      {CDatabaseParam(code), CDatabaseParam(name)});
    }
    void AddOperator(long id, const char* login, const char* fio) {
        db.ExecuteSQL("INSERT INTO lumUsers (UserID, UserName, UserFIO) VALUES (?, ?, ?)",
                      {CDatabaseParam(id), CDatabaseParam(login), CDatabaseParam(fio)});
    }
    /// An open session row of another station, written directly.
    void AddOpenSession(const char* guid, long station, const char* address, long port,
                        int readOnly = 0) {
        db.ExecuteSQL(
            "INSERT INTO rt_Sessions (SessionID, REGION, IPAddress, Port, ConnectTime, "
            "StationCode, OperatorCode, ReadOnlySession) VALUES (?, 0, ?, ?, LOCALTIMESTAMP(0), "
            "?, ?, ?)",
            {CDatabaseParam(guid), CDatabaseParam(address), CDatabaseParam(port),
             CDatabaseParam(station), CDatabaseParam(Id(1)), CDatabaseParam(readOnly)});
    }
    /// Whether the session's row is open: 1 open, 0 closed, -1 no such row.
    int IsOpenInDb(const CString& guid) {
        CRecordset rs(&db);
        rs.SetParameters({CDatabaseParam(guid)});
        rs.Open(CRecordset::forwardOnly,
                "SELECT CASE WHEN DisconnectTime IS NULL THEN 1 ELSE 0 END FROM rt_Sessions "
                "WHERE SessionID = ?",
                CRecordset::readOnly);
        int open = -1;
        if (!rs.IsEOF()) {
            CString value;
            rs.GetFieldValue(short(0), value);
            open = atoi(value);
        }
        rs.Close();
        return open;
    }

    CSettingsDB settings;

private:
    void Clean() {
        const std::vector<CDatabaseParam> users{CDatabaseParam(kFirst),
                                                CDatabaseParam(kFirst + 99)};
        const std::vector<CDatabaseParam> stations{CDatabaseParam(kFirstStation),
                                                   CDatabaseParam(kFirstStation + 99)};
        db.ExecuteSQL("DELETE FROM rt_Sessions WHERE StationCode BETWEEN ? AND ?", stations);
        db.ExecuteSQL("DELETE FROM lumUserProfile WHERE UserID BETWEEN ? AND ?", users);
        db.ExecuteSQL("DELETE FROM lumUsers WHERE UserID BETWEEN ? AND ?", users);
        db.ExecuteSQL("DELETE FROM rt_Stations WHERE StationCode BETWEEN ? AND ?", stations);
    }

    bool m_locked = false;
};
