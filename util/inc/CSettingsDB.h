#pragma once

#include "CString.h"
#include "QorUtilExport.h"
#include "Registry.h"
#include "SETTINGSDB.h"
#include "WinTypes.h"

/// Everything needed to open the system's database: engine and ODBC driver, server, database
/// or file, login and password (plain in memory, scrambled in the registry), time-outs and the
/// application name; plus the appeal station operator's login written into the session.
/// Loaded from and saved to the registry under the project's key, or the profile section
/// "SettingsDB" when built without a registry root.
class QOR_UTIL_API CSettingsDB {
public:
    /// Driver codes of the driver table.
    enum : int { DriverSqlServer = 1, DriverAccess = 2, DriverPostgreSQL = 10 };

    explicit CSettingsDB(HKEY section = nullptr);
    CSettingsDB(const CSettingsDB& other);
    CSettingsDB& operator=(const CSettingsDB& other);
    ~CSettingsDB();

    operator SETTINGSDB() const;

    /// Reads every value; 1 on success, 0 with "Ошибка в разделе ... системного реестра." in
    /// front of the error text when a value is missing.
    int LoadRegistry(CString* error = nullptr);
    /// Same; the key argument is accepted and not used (the key comes from the options file).
    int LoadRegistry(CString& registryKey, CString* error = nullptr);
    /// Corrects the time-outs, then writes every value; 1 on success.
    int SaveRegistry(CString* error = nullptr);

    /// The ODBC connection string of the driver, its values escaped; empty with
    /// "Провайдер не определен." for a driver code outside the table.
    CString GetConnectString(CString* error = nullptr) const;

    void _Clear();
    /// Time-outs outside 5..600 seconds become 15.
    void _Correct();

    int GetTypeDB() const { return TypeDB; }
    int GetDriverDB() const { return DriverDB; }
    int GetConnectTimeout() const { return ConnectTimeout; }
    int GetQueryTimeout() const { return QueryTimeout; }
    int GetKVUID() const { return KVUID; }
    int GetKVUserType() const { return KVUserType; }
    CString GetServerDB() const { return ServerDB; }
    CString GetNameDB() const { return NameDB; }
    CString GetFileDB() const { return FileDB; }
    CString GetLogin() const { return Login; }
    CString GetPassword() const { return Password; }
    CString GetKVLogin() const { return KVLogin; }
    CString GetAppName() const { return ApplicationName; }
    HKEY GetSection() const { return Section; }

    void SetTypeDB(const int& value) { TypeDB = value; }
    void SetDriverDB(const int& value) { DriverDB = value; }
    void SetServerDB(const CString& value) { ServerDB = value; }
    void SetNameDB(const CString& value) { NameDB = value; }
    void SetFileDB(const CString& value) { FileDB = value; }
    void SetLogin(const CString& value) { Login = value; }
    void SetPassword(const CString& value) { Password = value; }
    void SetConnectTimeout(const int& value) { ConnectTimeout = value; }
    void SetQueryTimeout(const int& value) { QueryTimeout = value; }
    void SetKVLogin(const CString& value) { KVLogin = value; }
    void SetKVUID(const int& value) { KVUID = value; }
    void SetKVUserType(const int& value) { KVUserType = value; }
    void SetAppName(const CString& value) { ApplicationName = value; }

private:
    int32_t TypeDB;
    int32_t DriverDB;
    CString ServerDB;
    CString NameDB;
    CString FileDB;
    CString Login;
    CString Password;
    int32_t ConnectTimeout;
    int32_t QueryTimeout;
    CString KVLogin;
    int32_t KVUID = 0;
    int32_t KVUserType;
    CString ApplicationName;
    HKEY Section;
};
