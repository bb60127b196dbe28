// qor-schema: applies the database patch scripts that the libraries ship (their PostgreSQL
// schema) to a database, in version order, each patch once. What was applied is kept in
// dbo.qor_SchemaPatches (script name and version), so running it again only adds what is new.
//
//   qor-schema apply "<ODBC connection string>" script.xml [script.xml ...]
//   qor-schema apply - script.xml ...      (connection string from QOR_DB_CONN)
//   qor-schema add script.xml <version> patch.sql [comment]
//                                          (appends a patch with its checksum; creates the file)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CDBException.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CString.h"
#include "CodePage.h"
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

int Add(const char* file, const char* version, const char* sqlFile, const char* comment) {
    std::ifstream in(sqlFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qor-schema: cannot read %s\n", sqlFile);
        return 1;
    }
    // Patch files are written in UTF-8 like the sources; the patch list is kept in 1251.
    const std::string sql =
        CodePage::Utf8ToCp1251(std::string((std::istreambuf_iterator<char>(in)), {}));
    Script script;
    script.SetFilename(file);
    if (std::filesystem::exists(file)) {
        if (!script.LoadXML()) {
            std::fprintf(stderr, "qor-schema: %s: %s\n", file, script.GetLastError().c_str());
            return 1;
        }
    } else {
        script.SetType("postgresql", 0, 1);
    }
    const std::string note = CodePage::Utf8ToCp1251(comment);
    if (!script.AddScript(version, sql.c_str(), note.c_str(), "") || !script.Save()) {
        std::fprintf(stderr, "qor-schema: %s: %s\n", file, script.GetLastError().c_str());
        return 1;
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qor-schema apply <connection string | -> script.xml...\n"
                 "       qor-schema add script.xml <version> patch.sql [comment]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "add") == 0)
        return Add(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : "");
    if (argc < 4 || std::strcmp(argv[1], "apply") != 0)
        return Usage();
    std::string connect = argv[2];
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
    for (int i = 3; i < argc; ++i) {
        if (!ApplyScript(db, argv[i]))
            return 1;
    }
    return 0;
}
