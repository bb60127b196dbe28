// The operator's log-in through the authoriser object and the record of it in the user profile.
#include <regex>
#include <string>

#include "CAuthorizer.h"
#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CException.h"
#include "CQORClient.h"
#include "CRecordset.h"
#include "DispatchDriver.h"
#include "Exchange.h"
#include "Logging.h"
#include "Notifier.h"
#include "ObjectFactory.h"
#include "Recordset.h"
#include "UtilErrors.h"

namespace Logging = QorUtilLibrary::Logging;
using QorNet::Internal::kClientLogModule;
using QorNet::Internal::kClientLogSource;

namespace {

// Dispatch ids of the authoriser's members, numbered as the members of its interfaces.
enum : DISPID {
    // The client calls the authoriser by these ids, but CAuthorization matches members by name and
    // ignores the id.
    kLogin = 15,
    kSilentLogin = 16,
    kDBName = 8,
    kErrorCode = 9,
    kErrorText = 10,
    kServerName = 11,
    kCancelled = 12,
    kAuthorized = 13,
    kSQLLogin = 14,
    kSQLPassword = 15,
    kUserID = 16,
    kUserLogin = 17,
    kUserPassword = 18,
};

/// A failure message goes to the error text, or to a message box without one.
void Report(CString* error, const CString& text) {
    if (error)
        *error = text;
    else
        AfxMessageBox(text, MB_OK);
}

// Requests the property as a BSTR and returns its text; a failed get throws _com_error, which
// LogIn catches.
CString Text(const COleDispatchDriver& result, const char* name, DISPID id) {
    return result.GetProperty(name, id, VT_BSTR).GetText();
}

/// XML attribute text: the five characters markup gives a meaning are written as entities.
CString XmlAttribute(const CString& value) {
    // For example, a&"b becomes a&amp;&quot;b; every other character is copied unchanged.
    CString text;
    for (int i = 0; i < value.GetLength(); ++i) {
        switch (value[i]) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            default:
                text += value[i];
                break;
        }
    }
    return text;
}

// &amp; is replaced last, so text written as &amp;lt; comes back as &lt; and not as <.
CString XmlUnescape(CString text) {
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    text.Replace("&quot;", "\"");
    text.Replace("&apos;", "'");
    text.Replace("&amp;", "&");
    return text;
}

/// Attribute `name` of the first element `element` in the document; empty when there is none.
CString FirstAttribute(const std::string& xml, const char* element, const char* name) {
    std::smatch tag;
    // The \b after the element name stops "database" from matching the <databases> wrapper; only
    // the first matching tag is searched.
    if (!std::regex_search(xml, tag, std::regex(std::string("<") + element + "\\b[^>]*>")))
        return CString();
    const std::string text = tag.str();
    std::smatch value;
    // Only double-quoted values are found, and spaces around = are allowed, as in the db_name that
    // NextUserInfo writes. Because _ is a word character, a search for name does not match inside
    // db_name.
    if (!std::regex_search(text, value,
                           std::regex(std::string("\\b") + name + "\\s*=\\s*\"([^\"]*)\"")))
        return CString();
    return XmlUnescape(CString(value.str(1).c_str()));
}

}  // namespace

namespace QorNet::Internal {

/// The profile document after one more log-in into `database` from `station` at `now`, built
/// from the earlier document (empty for a first log-in).
QOR_NET_API CString NextUserInfo(const CString& earlier, const CString& database, long station,
                                 const CString& now) {
    // first_date is kept from the earlier document and cut to 20 characters; a first log-in uses
    // now instead.
    const std::string old(earlier.GetString());
    CString first = FirstAttribute(old, "login", "first_date").Left(20);
    if (first.IsEmpty())
        first = now;
    const CString attemptsText = FirstAttribute(old, "login", "attempts");
    // For example, attempts="4" in the earlier document gives 5, and a missing attribute gives 1.
    // atol of non-numeric text gives 0, so the count then restarts at 1.
    const long attempts = attemptsText.IsEmpty() ? 1 : atol(attemptsText) + 1;
    CString info;
    // The login element records this log-in, and the database list begins with the current
    // database dated now.
    info.Format(
        "<user_info version = \"1.0\">  <login first_date=\"%s\" last_date=\"%s\" db_name = "
        "\"%s\" attempts=\"%ld\" station=\"%ld\" /><databases><database name=\"%s\" "
        "last_date=\"%s\" />",
        XmlAttribute(first).GetString(), XmlAttribute(now).GetString(),
        XmlAttribute(database).GetString(), attempts, station, XmlAttribute(database).GetString(),
        XmlAttribute(now).GetString());
    // Matches each <database ...> tag but not <databases>, since \b needs a non-word character
    // after the name.
    const std::regex databaseTag("<database\\b[^>]*>");
    for (auto it = std::sregex_iterator(old.begin(), old.end(), databaseTag);
         it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        const CString name = FirstAttribute(tag, "database", "name");
        // The current database was already written above with the new date, so its old entry is
        // skipped to avoid a duplicate, and the other databases keep their old last_date. For
        // example, an earlier list of A then B, followed by a log-in into B, gives B (now) then A.
        if (name == database)
            continue;
        info.AppendFormat("<database name=\"%s\" last_date=\"%s\" />",
                          XmlAttribute(name).GetString(),
                          XmlAttribute(FirstAttribute(tag, "database", "last_date")).GetString());
    }
    info += "</databases></user_info>";
    return info;
}

}  // namespace QorNet::Internal

// Interactive path: no silent texts are passed, so the authoriser's Login prompts the operator.
int CQORClient::InitializeTroughVELTAAuth(CString& title, short stationCode, int& /*cancel*/,
                                          long authType, CString* error) {
    return LogIn("CQORClient::InitializeTroughVELTAAuth", title, stationCode, authType, nullptr,
                 error);
}

int CQORClient::InitializeTroughVELTAAuthSilent(CString& title, short stationCode, CString text1,
                                                CString text2, CString text3, CString text4,
                                                int& /*cancel*/, long authType, CString* error) {
    // Passed on as login, password, server and database, which become arguments 2 to 5 of
    // SilentLogin after the auth type and station code.
    const CString texts[4] = {text1, text2, text3, text4};
    return LogIn("CQORClient::InitializeTroughVELTAAuthSilent", title, stationCode, authType, texts,
                 error);
}

int CQORClient::LogIn(const char* function, CString& title, short stationCode, long authType,
                      const CString* silent, CString* error) {
    Logging::Trace(Logging::Level::Tracing, kClientLogModule, kClientLogSource, function, __LINE__,
                   "Ocrion Инициализация клиента для приложения '%s'\r\n", title.GetString());
    // Registers the built-in authoriser's factory if it is missing, then creates the object by
    // kAuthorizerProgID.
    CAuthorizer::Register();
    IDispatch* object = nullptr;
    const HRESULT created = ObjectFactory::Create(kAuthorizerProgID, &object);
    if (FAILED(created) || !object) {
        CString text;
        text.Format("Ошибка (%X) создания объекта %s", unsigned(created), kAuthorizerProgID);
        Logging::LogString(Logging::Level::Error, kClientLogModule, kClientLogSource, function,
                           __LINE__, text);
        Report(error, text);
        return 0;
    }
    COleDispatchDriver authorizer(object);
    // A failing call of the authoriser ends this log-in with its status, never the program.
    try {
        std::vector<Variant> args{Variant(static_cast<int>(authType)),
                                  Variant(static_cast<int>(stationCode))};
        if (silent)
            for (int i = 0; i < 4; ++i)
                args.emplace_back(silent[i]);
        Variant answer = authorizer.InvokeHelper(silent ? "SilentLogin" : "Login",
                                                 silent ? kSilentLogin : kLogin, DISPATCH_METHOD,
                                                 VT_DISPATCH, args);
        // The answer's dispatch pointer is taken out of the Variant and driven through a driver of
        // its own.
        COleDispatchDriver result(answer.DetachDispatch());
        // On success, the authoriser's values replace the connection settings and the operator
        // fields that StartWork and the session use later.
        if (result.GetProperty("Authorized", kAuthorized, VT_BOOL).GetBool()) {
            m_settings.SetServerDB(Text(result, "ServerName", kServerName));
            m_settings.SetNameDB(Text(result, "DBName", kDBName));
            m_settings.SetPassword(Text(result, "SQLPassword", kSQLPassword));
            m_settings.SetLogin(Text(result, "SQLLogin", kSQLLogin));
            // Defaults to SQL Server. DriverDB is read by name only, and a missing property or a
            // value of 0 or less keeps the default; Empty presets 0.
            int driver = CSettingsDB::DriverSqlServer;
            try {
                // Our own authoriser tells the driver it reached the server with.
                const int told = result.GetProperty("DriverDB", DISPID_UNKNOWN, VT_I4).GetI4();
                if (told > 0)
                    driver = told;
            } catch (const _com_error&) {
            }
            m_settings.SetDriverDB(driver);
            m_settings.SetTypeDB(static_cast<int>(authType));
            m_settings.SetConnectTimeout(60);
            m_settings.SetQueryTimeout(600);
            m_nKVUserID = result.GetProperty("UserID", kUserID, VT_I4).GetI4();
            m_settings.SetKVUID(static_cast<int>(m_nKVUserID));
            m_strKVLogin = Text(result, "UserLogin", kUserLogin);
            m_settings.SetKVLogin(m_strKVLogin);
            m_strKVPassword = Text(result, "UserPassword", kUserPassword);
            m_settings.SetAppName(title);
            // The result of the profile update is not checked: a failure is written to error, but
            // the log-in still returns 1.
            CheckKVUser(m_nKVUserID, m_strKVLogin, m_strKVPassword, stationCode,
                        m_settings.GetServerDB(), m_settings.GetNameDB(), error);
            Logging::Trace(Logging::Level::Tracing, kClientLogModule, kClientLogSource, function,
                           __LINE__, "Пользователь '%s' успешно вошёл в систему (БД: '%s')...\r\n",
                           m_strKVLogin.GetString(), m_settings.GetNameDB().GetString());
            return 1;
        }
        // A cancelled prompt is not treated as an error with a code; only the cancel text is
        // reported.
        if (result.GetProperty("Cancelled", kCancelled, VT_BOOL).GetBool()) {
            Logging::Trace(Logging::Level::Warning, kClientLogModule, kClientLogSource, function,
                           __LINE__, "Пользователь отклонил авторизацию\r\n");
            Report(error, "Отменено пользователем!");
            return 0;
        }
        // Otherwise the message is built from the authoriser's ErrorCode and ErrorText, for
        // example code 2 followed by the connection's reason.
        const CString text = Text(result, "ErrorText", kErrorText);
        const int code = result.GetProperty("ErrorCode", kErrorCode, VT_I4).GetI4();
        CString message;
        message.Format("Ошибка авторизации:\r\n:Код [%d]: %s", code, text.GetString());
        Logging::LogString(Logging::Level::Error, kClientLogModule, kClientLogSource, function,
                           __LINE__, message);
        Report(error, message);
        return 0;
    } catch (const _com_error& e) {
        // The description is used when present; when it is empty, the system message for the
        // HRESULT is used instead.
        const CString reason = e.Description().IsEmpty() ? e.ErrorMessage() : e.Description();
        CString message;
        message.Format("Ошибка авторизации:\r\n:Код [%d]: %s", int(e.Error()), reason.GetString());
        Logging::LogString(Logging::Level::Error, kClientLogModule, kClientLogSource, function,
                           __LINE__, message);
        Report(error, message);
        return 0;
    }
}

// Opens its own connection from a copy of the current settings, looks up the operator's UserID by
// login, reads the earlier profile XML, takes the time from the database server and merges in the
// new profile row.
int CQORClient::CheckKVUser(long /*userId*/, CString login, CString /*password*/, long stationCode,
                            CString /*serverName*/, CString databaseName, CString* error) {
    CCommentCreater comment(error, "CQORClient::CheckKVUser");
    // The profile is kept in the database the operator logged into.
    CSettingsDB settings(m_settings);
    CConnectionDB connection(settings);
    if (!connection.Open(error)) {
        comment.AddError("Ошибка установления соединения с БД!!!");
        return 0;
    }
    CDatabase& db = connection.GetConnection();
    try {
        long userId = 0;
        CString earlier;
        CString now;
        bool known = false;
        {
            CRecordset rs(&db);
            rs.SetParameters({CDatabaseParam(login)});
            // The login is bound as a parameter and is not part of the statement text.
            rs.Open(CRecordset::forwardOnly, "SELECT UserID FROM lumUsers WHERE UserName = ?",
                    CRecordset::readOnly);
            if (!rs.IsEOF()) {
                Recordset::GetFieldValue(rs, short(0), userId);
                known = true;
            }
            rs.Close();
        }
        if (!known)
            return 1;  // a login the users table does not hold gets no profile
        {
            CRecordset rs(&db);
            rs.SetParameters({CDatabaseParam(userId)});
            // Cast to varchar(8000) so the profile is read as text. A user with no profile row
            // leaves earlier empty, which NextUserInfo treats as a first log-in.
            rs.Open(CRecordset::forwardOnly,
                    "SELECT CAST(UserInfo AS varchar(8000)) FROM lumUserProfile WHERE UserID = ?",
                    CRecordset::readOnly);
            if (!rs.IsEOF())
                Recordset::GetFieldValue(rs, short(0), earlier);
            rs.Close();
        }
        {
            CRecordset rs(&db);
            // The log-in is dated by the server's clock, not this machine's; the dialect supplies
            // the expression.
            rs.Open(CRecordset::forwardOnly, "SELECT " + db.GetDialect().CurrentDateTime(),
                    CRecordset::readOnly);
            DBTimeStamp time;
            Recordset::GetFieldValue(rs, short(0), time);
            rs.Close();
            // Zero-padded year-month-day hour:minute:second, which is 19 characters and so fits
            // the 20 that first_date keeps.
            now.Format("%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                       time.minute, time.second);
        }
        const CString info =
            QorNet::Internal::NextUserInfo(earlier, databaseName, stationCode, now);
        // The password is not kept in the profile, not even as a digest.
        db.ExecuteSQL(db.GetDialect().MergeValues("lumUserProfile", "UserID, UserData, UserInfo", 1,
                                                  "(?, ?, CAST(? AS xml))", 0),
                      {CDatabaseParam(userId), CDatabaseParam(""), CDatabaseParam(info)});
    } catch (CException* e) {
        // A profile that cannot be written never stops the log-in.
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    connection.Close();
    return 1;
}
