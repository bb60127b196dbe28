#pragma once

// The dialogs' connection to the test server of QOR_TEST_DB_CONN, for the benchmarks that drive
// a dialog (the dialogs take a CConnectionDB, not a bare connection string), and the analysis
// every benchmark that fills tables runs before it times anything.
#include <cstdlib>
#include <memory>

#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CSettingsDB.h"
#include "CString.h"

namespace QorBench {

/// One `key=value` pair of QOR_TEST_DB_CONN; empty when absent.
inline CString ConnectValue(const char* key) {
    const CString conn = std::getenv("QOR_TEST_DB_CONN");
    int start = 0;
    for (CString pair = conn.Tokenize(";", start); start >= 0; pair = conn.Tokenize(";", start)) {
        const int eq = pair.Find('=');
        if (eq > 0 && pair.Left(eq).CompareNoCase(key) == 0)
            return pair.Mid(eq + 1);
    }
    return CString();
}

/// Opens a connection to the test server through `settings`; null with `*error` on failure.
inline std::unique_ptr<CConnectionDB> OpenTestConnection(CSettingsDB& settings, CString* error) {
    settings.SetDriverDB(CSettingsDB::DriverPostgreSQL);
    settings.SetServerDB(ConnectValue("Server") + "," + ConnectValue("Port"));
    settings.SetNameDB(ConnectValue("Database"));
    settings.SetLogin(ConnectValue("Uid"));
    settings.SetPassword(ConnectValue("Pwd"));
    auto connection = std::make_unique<CConnectionDB>(settings);
    if (!connection->Open(error))
        return nullptr;
    return connection;
}

/// Analyses every table of the test database, once a benchmark's rows are in. Until the server's
/// own analysis comes round it plans on the statistics of empty tables, and where that analysis
/// falls in a run decides the ratio; both sides must run on the plans a working server has.
inline void AnalyseDatabase(CDatabase& db) {
    db.ExecuteSQL("ANALYZE");
}

}  // namespace QorBench
