/*
 * Holds the database connection settings and turns them into an ODBC connection string for SQL
 * Server, Access or PostgreSQL. Copying keeps each object's own Section, and the SETTINGSDB
 * conversion copies only part of the fields. _Clear sets the defaults, _Correct brings timeouts
 * into range, and GetConnectString reports problems through CCommentCreater, giving an empty
 * string on failure.
 */
#include "CSettingsDB.h"

#include "CCommentCreater.h"
#include "CDatabaseInternal.h"
#include "CEnum.h"

namespace {

const CEnum& DriverTable() {
    // Built once on first use; GetConnectString uses it only to check that DriverDB is known.
    static const CEnum table = CEnum::CItem(CSettingsDB::DriverSqlServer, "SQL Server") |
                               CEnum::CItem(CSettingsDB::DriverAccess, "Microsoft Access") |
                               CEnum::CItem(CSettingsDB::DriverPostgreSQL, "PostgreSQL Unicode");
    return table;
}

/// psqlODBC reads braces only around the password: other values must not need them.
bool PlainValueAllowed(const CString& value) {
    if (value.FindOneOf(";{}") >= 0)
        return false;
    return value.IsEmpty() || (value[0] != ' ' && value[value.GetLength() - 1] != ' ');
}

}  // namespace

CSettingsDB::CSettingsDB(HKEY section) : Section(section) {
    _Clear();
}

// Section starts as null, and the assignment keeps the target's Section, so a copy has a null
// Section.
CSettingsDB::CSettingsDB(const CSettingsDB& other) : Section(nullptr) {
    *this = other;
}

CSettingsDB& CSettingsDB::operator=(const CSettingsDB& other) {
    if (this == &other)
        return *this;
    // Section is saved and put back so that assignment never takes the other object's Section.
    HKEY section = Section;
    TypeDB = other.TypeDB;
    DriverDB = other.DriverDB;
    ServerDB = other.ServerDB;
    NameDB = other.NameDB;
    FileDB = other.FileDB;
    Login = other.Login;
    Password = other.Password;
    ConnectTimeout = other.ConnectTimeout;
    QueryTimeout = other.QueryTimeout;
    KVLogin = other.KVLogin;
    KVUID = other.KVUID;
    KVUserType = other.KVUserType;
    ApplicationName = other.ApplicationName;
    Section = section;
    return *this;
}

CSettingsDB::~CSettingsDB() = default;

// Section, KVUID and KVUserType are not copied into SETTINGSDB.
CSettingsDB::operator SETTINGSDB() const {
    SETTINGSDB s;
    s.TypeDB = TypeDB;
    s.DriverDB = DriverDB;
    s.ServerDB = ServerDB;
    s.NameDB = NameDB;
    s.FileDB = FileDB;
    s.Login = Login;
    s.Password = Password;
    s.ConnectTimeout = ConnectTimeout;
    s.QueryTimeout = QueryTimeout;
    s.KVLogin = KVLogin;
    s.ApplicationName = ApplicationName;
    return s;
}

void CSettingsDB::_Clear() {
    // The 3 is kept as it stands; its meaning is not given here.
    TypeDB = 3;
    DriverDB = DriverSqlServer;
    ServerDB.Empty();
    NameDB.Empty();
    FileDB.Empty();
    Login.Empty();
    Password.Empty();
    ConnectTimeout = 30;
    QueryTimeout = 30;
    KVUserType = 0;
    ApplicationName = "QOR application";
}

void CSettingsDB::_Correct() {
    // A timeout outside 5 to 600 becomes 15: 0 and 601 become 15, while 600 and the default 30
    // stay.
    if (ConnectTimeout < 5 || ConnectTimeout > 600)
        ConnectTimeout = 15;
    if (QueryTimeout < 5 || QueryTimeout > 600)
        QueryTimeout = 15;
}

CString CSettingsDB::GetConnectString(CString* error) const {
    using QorUtilInternal::EscapeConnectValue;
    CCommentCreater comment(error, "CSettingsDB::GetConnectString");
    CString connect;
    // An unknown driver gives an empty string and a message.
    if (!DriverTable().Exists(DriverDB)) {
        comment.CreateComment("Провайдер не определен.", 0);
        return connect;
    }
    switch (DriverDB) {
        case DriverSqlServer:
            // Every value is escaped, so a ';' or '}' in a value cannot end or break the
            // attribute.
            connect.Format(
                "Driver={SQL Server};Server=%s;Database=%s;UID=%s;PWD=%s;Regional={Yes};"
                "APP=%s",
                EscapeConnectValue(ServerDB).GetString(), EscapeConnectValue(NameDB).GetString(),
                EscapeConnectValue(Login).GetString(), EscapeConnectValue(Password).GetString(),
                EscapeConnectValue(ApplicationName).GetString());
            break;
        case DriverAccess:
            // A path is braced only when it holds what would end or open a value.
            connect.Format("Driver={Microsoft Access Driver (*.mdb)};DBQ=%s;",
                           PlainValueAllowed(FileDB) ? FileDB.GetString()
                                                     : EscapeConnectValue(FileDB).GetString());
            break;
        case DriverPostgreSQL: {
            // "host,port" as SQL Server writes it.
            CString host = ServerDB, port;
            // Split at the first comma: "db.local,5433" gives host "db.local" and port "5433";
            // with no comma the port stays empty and is left out.
            int comma = host.Find(',');
            if (comma >= 0) {
                port = host.Mid(comma + 1);
                host = host.Left(comma);
            }
            // The password is not in this list because it is always escaped.
            const CString* values[] = {&host, &port, &NameDB, &Login};
            for (const CString* value : values) {
                if (!PlainValueAllowed(*value)) {
                    CString text;
                    text.Format("Недопустимый символ в параметре соединения '%s'.",
                                value->GetString());
                    comment.CreateComment(text, 0);
                    // The message names the rejected value, and an empty string is returned in
                    // place of a partial connection string.
                    return CString();
                }
            }
            connect.Format("Driver={PostgreSQL Unicode};Server=%s;", host.GetString());
            if (!port.IsEmpty())
                connect.AppendFormat("Port=%s;", port.GetString());
            // Booleans come as bits, as SQL Server gives them.
            connect.AppendFormat("Database=%s;UID=%s;PWD=%s;BoolsAsChar=0;", NameDB.GetString(),
                                 Login.GetString(), EscapeConnectValue(Password).GetString());
            break;
        }
    }
    return connect;
}
