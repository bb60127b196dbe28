// qor-schema: applies the database patch scripts that the libraries ship (their PostgreSQL
// schema) to a database, in version order, each patch once. What was applied is kept in
// dbo.qor_SchemaPatches (script name and version), so running it again only adds what is new.
//
//   qor-schema "<ODBC connection string>" script.xml [script.xml ...]
//   qor-schema - script.xml ...      (connection string from QOR_DB_CONN)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CDBException.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CString.h"
#include "Script.h"
#include "UtilErrors.h"

namespace {

const char kCreateLedger[] =
    "CREATE TABLE IF NOT EXISTS dbo.qor_SchemaPatches ("
    " ScriptName varchar(260) NOT NULL, Version varchar(64) NOT NULL,"
    " Applied timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " PRIMARY KEY (ScriptName, Version))";

bool IsApplied(CDatabase& db, const CString& script, const CString& version) {
    CRecordset rs(&db);
    rs.SetParameters({CDatabaseParam(script), CDatabaseParam(version)});
    rs.Open(CRecordset::forwardOnly,
            "SELECT Version FROM dbo.qor_SchemaPatches WHERE ScriptName = ? AND Version = ?",
            CRecordset::readOnly);
    const bool found = !rs.IsEOF();
    rs.Close();
    return found;
}

/// Applies every patch of one script not yet applied; false with a message on stderr.
bool ApplyScript(CDatabase& db, const std::string& file) {
    Script script(file.c_str());
    if (!script.LoadXML() || !script.Check()) {
        std::fprintf(stderr, "qor-schema: %s: %s\n", file.c_str(),
                     script.GetLastError().empty() ? "the patch list does not check"
                                                   : script.GetLastError().c_str());
        return false;
    }
    const CString name(std::filesystem::path(file).filename().string().c_str());
    for (int i = 0; i < script.NoOfRecs(); ++i) {
        CString type, version, date, guid, comment;
        std::string sql;
        if (!script.GetRecord(i, type, version, date, guid, comment, sql)) {
            std::fprintf(stderr, "qor-schema: %s: patch %d cannot be read\n", file.c_str(), i + 1);
            return false;
        }
        if (IsApplied(db, name, version))
            continue;
        if (!db.BeginTrans())
            return false;
        try {
            db.ExecuteSQL(sql.c_str());
            db.ExecuteSQL("INSERT INTO dbo.qor_SchemaPatches (ScriptName, Version) VALUES (?, ?)",
                          {CDatabaseParam(name), CDatabaseParam(version)});
        } catch (CException* e) {
            const CString text = UTIL::GetExceptionMessage(e);
            e->Delete();
            db.Rollback();
            std::fprintf(stderr, "qor-schema: %s, version %s: %s\n", file.c_str(),
                         version.GetString(), text.GetString());
            return false;
        }
        if (!db.CommitTrans()) {
            std::fprintf(stderr, "qor-schema: %s, version %s: the commit failed\n", file.c_str(),
                         version.GetString());
            return false;
        }
        std::printf("qor-schema: %s %s applied\n", name.GetString(), version.GetString());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qor-schema <connection string | -> script.xml...\n");
        return 2;
    }
    std::string connect = argv[1];
    if (connect == "-") {
        const char* env = std::getenv("QOR_DB_CONN");
        connect = env ? env : "";
    }
    CDatabase db;
    try {
        if (!db.OpenEx(connect.c_str(), CDatabase::noOdbcDialog))
            return 1;
        db.ExecuteSQL(kCreateLedger);
    } catch (CException* e) {
        // The connection string holds the password: never print it.
        std::fprintf(stderr, "qor-schema: %s\n", UTIL::GetExceptionMessage(e).GetString());
        e->Delete();
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!ApplyScript(db, argv[i]))
            return 1;
    }
    return 0;
}
