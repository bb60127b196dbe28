#pragma once

// The base of the scheme tables' tests against the test server: a connection, keys of this
// process only, and rows cleaned up before and after each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "CDatabaseParam.h"
#include "CRecordset.h"
#include "DbTestServer.h"
#include "Recordset.h"
#include "UtilErrors.h"

class SchemeDbTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Cleanup();
    }
    void TearDown() override {
        if (db.IsOpen())
            Cleanup();
    }

    /// Deletes the rows of this process's keys.
    virtual void Cleanup() = 0;

    // Keys of this process only (base to base + 99): ctest runs the test programs side by side
    // on one database.
    const long base = long(getpid()) * 100;

    void Exec(const char* sql, const std::vector<CDatabaseParam>& params) {
        DbTest::Exec(db, sql, params);
    }

    /// Opens a query; the recordset stands on its first row.
    void Open(CRecordset& rs, const char* sql, std::vector<CDatabaseParam> params = {}) {
        rs.SetParameters(std::move(params));
        try {
            rs.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
        } catch (CException* e) {
            ADD_FAILURE() << sql << "\n" << UTIL::GetExceptionMessage(e).GetString();
            e->Delete();
        }
    }

    /// How many rows of `table` hold `value` in `column` (both names from the test's own code).
    long CountRows(const char* table, const char* column, CDatabaseParam value) {
        CString sql;
        sql.Format("SELECT COUNT(*) FROM %s WHERE %s = ?", table, column);
        CRecordset rs(&db);
        Open(rs, sql, {std::move(value)});
        long count = 0;
        Recordset::GetFieldValue(rs, short(0), count);
        return count;
    }
};
