/*
 * Holds database connection settings, turns them into an ODBC connection string for one of three
 * drivers, and loads or saves them. With no registry Section, the values go through the
 * application profile under the SettingsDB section; with a Section, they go under a per-project
 * key taken from the options file. The password is read and written through Crypter in both paths.
 * _Correct forces the timeouts into range before saving and after a successful load.
 */
#include "CSettingsDB.h"

#include "CCommentCreater.h"
#include "CDatabaseInternal.h"
#include "CEnum.h"
#include "CProjectOptions.h"
#include "Notifier.h"
#include "Profile.h"
#include "RegistryReason.h"
#include "UtilRegistry.h"

namespace {

// Maps the supported driver codes to their ODBC driver names; GetConnectString uses the table only
// to reject an unknown DriverDB.
const CEnum& DriverTable() {
    static const CEnum table = CEnum::CItem(CSettingsDB::DriverSqlServer, "SQL Server") |
                               CEnum::CItem(CSettingsDB::DriverAccess, "Microsoft Access") |
                               CEnum::CItem(CSettingsDB::DriverPostgreSQL, "PostgreSQL Unicode");
    return table;
}

/// psqlODBC reads braces only around the password: other values must not need them.
bool PlainValueAllowed(const CString& value) {
    // A semicolon or brace would end or open a value, and a value with outer blanks is refused
    // too; an empty value passes.
    if (value.FindOneOf(";{}") >= 0)
        return false;
    return value.IsEmpty() || (value[0] != ' ' && value[value.GetLength() - 1] != ' ');
}

}  // namespace

CSettingsDB::CSettingsDB(HKEY section) : Section(section) {
    _Clear();
}

// Section is nulled before the assignment, and operator= keeps the target's own Section, so a copy
// has none and uses the profile path.
CSettingsDB::CSettingsDB(const CSettingsDB& other) : Section(nullptr) {
    *this = other;
}

CSettingsDB& CSettingsDB::operator=(const CSettingsDB& other) {
    if (this == &other)
        return *this;
    // The target keeps its own registry root; only the settings are copied.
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
    // Defaults are the SQL Server driver and 30-second timeouts, with no server, database, file or
    // credentials.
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
    // Timeouts outside 5..600 fall back to 15, not to the 30 set by _Clear. For example, 0 from a
    // missing profile entry becomes 15, while 600 is kept.
    if (ConnectTimeout < 5 || ConnectTimeout > 600)
        ConnectTimeout = 15;
    if (QueryTimeout < 5 || QueryTimeout > 600)
        QueryTimeout = 15;
}

// Returns an empty string, with a message in error, when the driver is unknown, or, for
// PostgreSQL, when the host, port, database or login would need braces.
CString CSettingsDB::GetConnectString(CString* error) const {
    using QorUtil::Internal::EscapeConnectValue;
    CCommentCreater comment(error, "CSettingsDB::GetConnectString");
    CString connect;
    if (!DriverTable().Exists(DriverDB)) {
        comment.CreateComment("Провайдер не определен.", 0);
        return connect;
    }
    switch (DriverDB) {
        case DriverSqlServer:
            // Every value, including the application name, goes through EscapeConnectValue.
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
            // Split at the first comma: "dbhost,5433" gives host "dbhost" and port "5433"; without
            // a comma the port stays empty and is left out.
            int comma = host.Find(',');
            if (comma >= 0) {
                port = host.Mid(comma + 1);
                host = host.Left(comma);
            }
            // These values go in unbraced, so each must pass PlainValueAllowed; the password is
            // the only value escaped.
            const CString* values[] = {&host, &port, &NameDB, &Login};
            for (const CString* value : values) {
                if (!PlainValueAllowed(*value)) {
                    CString text;
                    text.Format("Недопустимый символ в параметре соединения '%s'.",
                                value->GetString());
                    comment.CreateComment(text, 0);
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

namespace {

const char kProfileSection[] = "SettingsDB";

/// The project's registry base "SOFTWARE\<key>\" from the options file; problems are shown and
/// the caller goes on, as the key alone decides nothing.
CString ProjectBase(const char* scope) {
    Options::CProjectOptions options(1, CString());
    CString error;
    if (!options.Load(&error))
        AfxMessageBox(error, MB_OK);
    CString key = options.RegistryEntry();
    if (key.IsEmpty()) {
        CString text;
        text.Format("Внимание! Настройки проекта не прочитаны!\n%s", scope);
        AfxMessageBox(text, MB_OK);
    }
    CString base;
    // An empty key still yields a base, with an empty segment; with key App, the base is
    // SOFTWARE\App\.
    base.Format("SOFTWARE\\%s\\", key.GetString());
    return base;
}

// Called right after the failing registry call, so that the store's reason comes along.
CString SectionError(const CString& base) {
    CString text;
    text.Format("Ошибка в разделе %s системного реестра.", base.GetString());
    return QorUtil::Internal::WithRegistryReason(text);
}

}  // namespace

// The key argument is ignored; the base always comes from the project options.
int CSettingsDB::LoadRegistry(CString& /*registryKey*/, CString* error) {
    return LoadRegistry(error);
}

int CSettingsDB::LoadRegistry(CString* error) {
    CCommentCreater comment(error, "CSettingsDB::LoadRegistry");
    // Profile path: missing entries read as 0 or empty, and _Correct then moves zero timeouts to
    // 15. This branch returns 1 whatever the password read returned.
    if (!Section) {
        TypeDB = int32_t(Profile::GetProfileInt(kProfileSection, "TypeDB", 0));
        DriverDB = int32_t(Profile::GetProfileInt(kProfileSection, "DriverDB", 0));
        ServerDB = Profile::GetProfileString(kProfileSection, "ServerDB", "");
        NameDB = Profile::GetProfileString(kProfileSection, "NameDB", "");
        FileDB = Profile::GetProfileString(kProfileSection, "FileDB", "");
        Login = Profile::GetProfileString(kProfileSection, "Login", "");
        ConnectTimeout = int32_t(Profile::GetProfileInt(kProfileSection, "ConnectTimeout", 0));
        QueryTimeout = int32_t(Profile::GetProfileInt(kProfileSection, "QueryTimeout", 0));
        ApplicationName = Profile::GetProfileString(kProfileSection, "ApplicationName", "");
        Crypter::GetRegValue(CString(kProfileSection), CString("Password"), Password);
        _Correct();
        return 1;
    }
    const CString base = ProjectBase("CSettingsDB::LoadRegistry");
    // The first missing value stops the chain; the members after it keep what they held.
    bool ok = Registry::GetValue(Section, base + "TypeDB", TypeDB) &&
              Registry::GetValue(Section, base + "DriverDB", DriverDB) &&
              Registry::GetValue(Section, base + "ServerDB", ServerDB) &&
              Registry::GetValue(Section, base + "NameDB", NameDB) &&
              Registry::GetValue(Section, base + "FileDB", FileDB) &&
              Registry::GetValue(Section, base + "Login", Login) &&
              Crypter::GetRegValue(Section, base + "Password", Password) &&
              Registry::GetValue(Section, base + "ConnectTimeout", ConnectTimeout) &&
              Registry::GetValue(Section, base + "QueryTimeout", QueryTimeout) &&
              Registry::GetValue(Section, base + "ApplicationName", ApplicationName);
    // On failure, _Correct is skipped, so values read before the missing one stay exactly as read.
    if (!ok) {
        comment.AddError(SectionError(base));
        return 0;
    }
    _Correct();
    return 1;
}

int CSettingsDB::SaveRegistry(CString* error) {
    CCommentCreater comment(error, "CSettingsDB::SaveRegistry");
    // Corrected before writing, so the stored timeouts are always within 5..600; the object's own
    // members change as well.
    _Correct();
    if (!Section) {
        // Every write is tried; any that fails is reported.
        bool ok = true;
        ok &= Profile::WriteProfileInt(kProfileSection, "TypeDB", TypeDB) != 0;
        ok &= Profile::WriteProfileInt(kProfileSection, "DriverDB", DriverDB) != 0;
        ok &= Profile::WriteProfileString(kProfileSection, "ServerDB", ServerDB) != 0;
        ok &= Profile::WriteProfileString(kProfileSection, "NameDB", NameDB) != 0;
        ok &= Profile::WriteProfileString(kProfileSection, "FileDB", FileDB) != 0;
        ok &= Profile::WriteProfileString(kProfileSection, "Login", Login) != 0;
        ok &= Profile::WriteProfileInt(kProfileSection, "ConnectTimeout", ConnectTimeout) != 0;
        ok &= Profile::WriteProfileInt(kProfileSection, "QueryTimeout", QueryTimeout) != 0;
        ok &= Profile::WriteProfileString(kProfileSection, "ApplicationName", ApplicationName) != 0;
        ok &= Crypter::SetRegValue(CString(kProfileSection), CString("Password"), Password) != 0;
        if (!ok) {
            comment.AddError(SectionError(Profile::GetSectionPath(kProfileSection)));
            return 0;
        }
        return 1;
    }
    const CString base = ProjectBase("CSettingsDB::SaveRegistry");
    // A password that was not stored is a failed save like any other value.
    bool ok = Registry::SetValue(Section, base + "TypeDB", int(TypeDB)) &&
              Registry::SetValue(Section, base + "DriverDB", int(DriverDB)) &&
              Registry::SetValue(Section, base + "ServerDB", ServerDB) &&
              Registry::SetValue(Section, base + "NameDB", NameDB) &&
              Registry::SetValue(Section, base + "FileDB", FileDB) &&
              Registry::SetValue(Section, base + "Login", Login) &&
              Crypter::SetRegValue(Section, base + "Password", Password) &&
              Registry::SetValue(Section, base + "ConnectTimeout", int(ConnectTimeout)) &&
              Registry::SetValue(Section, base + "QueryTimeout", int(QueryTimeout)) &&
              Registry::SetValue(Section, base + "ApplicationName", ApplicationName);
    if (!ok) {
        comment.AddError(SectionError(base));
        return 0;
    }
    return 1;
}
