/*
 * Provides the in-process authoriser object that the client creates through the object factory.
 * Its Login method gets credentials from a prompt and its SilentLogin method takes them as
 * arguments; both then open a database connection and look up the operator, and return a bag of
 * properties. The prompt is a process-wide hook that SetPrompt sets and Login reads under a mutex;
 * when no hook is set, the Qt login dialog is used if a QApplication is running. Register adds the
 * factory only when none exists. Each answer holds the same set of properties: Empty sets their
 * defaults and the outcome overwrites some of them.
 */
#include "CAuthorizer.h"

#include <QApplication>

#include <map>
#include <mutex>

#include "CConnectionDB.h"
#include "CLoginDialog.h"
#include "COperator.h"
#include "CSettingsDB.h"
#include "DispatchObject.h"
#include "ObjectFactory.h"

namespace QorNet::Internal {

namespace {

// Guards g_prompt, because SetPrompt may replace it on one thread while Login reads it on another.
std::mutex g_promptLock;
// Stays empty until SetPrompt gives a prompt; an empty prompt makes Login use the dialog or count
// the log-in as cancelled.
CAuthorizer::Prompt g_prompt;

/// A read-only bag of named properties.
class CAuthorizationResult : public DispatchObject {
public:
    // Set and Invoke both lowercase the key, so "ErrorCode" and "errorcode" name one value;
    // setting a name again overwrites the earlier value.
    void Set(const char* name, Variant value) { m_values[CString(name).MakeLower()] = value; }

    // Matches the member by name only and ignores the DISPID; only a property get with no
    // arguments succeeds.
    HRESULT Invoke(const CString& name, DISPID, WORD flags, const std::vector<Variant>& args,
                   Variant* result, EXCEPINFO*) override {
        auto it = m_values.find(CString(name).MakeLower());
        if (it == m_values.end())
            return DISP_E_MEMBERNOTFOUND;
        if (!(flags & DISPATCH_PROPERTYGET) || !args.empty())
            return DISP_E_BADPARAMCOUNT;
        if (result)
            *result = it->second;
        return S_OK;
    }

private:
    std::map<CString, Variant> m_values;
};

class CAuthorization : public DispatchObject {
public:
    HRESULT Invoke(const CString& name, DISPID, WORD flags, const std::vector<Variant>& args,
                   Variant* result, EXCEPINFO*) override {
        // Both members are methods, so a property get on this object reports an unknown member.
        if (!(flags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        // Login leaves server and database empty, so Check keeps the values it loaded from the
        // registry settings.
        CString login, password, server, database;
        if (name.CompareNoCase("Login") == 0) {
            if (args.size() != 2)
                return DISP_E_BADPARAMCOUNT;
            // Copied under the lock and called after the lock is released, so a modal dialog never
            // holds the mutex while it is open.
            CAuthorizer::Prompt prompt;
            {
                std::lock_guard<std::mutex> guard(g_promptLock);
                prompt = g_prompt;
            }
            // The widget dialog needs a QApplication. Under a plain QCoreApplication, or with no
            // application object, the absence of a prompt makes the log-in count as cancelled.
            if (!prompt && qobject_cast<QApplication*>(QCoreApplication::instance()))
                prompt = &CLoginDialog::Ask;
            if (!prompt || !prompt(login, password))
                return Answer(Cancelled(), result);
        } else if (name.CompareNoCase("SilentLogin") == 0) {
            // Arguments 0 and 1 are the auth type and station code that the client sends first,
            // and they are not read here. A non-text argument raises _com_error, which is reported
            // as a type mismatch.
            if (args.size() != 6)
                return DISP_E_BADPARAMCOUNT;
            try {
                login = args[2].GetText();
                password = args[3].GetText();
                server = args[4].GetText();
                database = args[5].GetText();
            } catch (const _com_error&) {
                return DISP_E_TYPEMISMATCH;
            }
        } else {
            return DISP_E_MEMBERNOTFOUND;
        }
        return Answer(Check(login, password, server, database), result);
    }

private:
    // When there is no result slot, the new answer is released at once; otherwise it is handed
    // back inside the result Variant.
    static HRESULT Answer(CAuthorizationResult* answer, Variant* result) {
        if (result)
            *result = Variant(static_cast<IDispatch*>(answer), false);
        else
            answer->Release();
        return S_OK;
    }

    // Presets every property that the client reads, so a get of any of them succeeds on any path;
    // Cancelled and Check only overwrite values.
    static CAuthorizationResult* Empty() {
        auto* answer = new CAuthorizationResult;
        for (const char* text : {"ServerName", "DBName", "SQLLogin", "SQLPassword", "UserLogin",
                                 "UserPassword", "ErrorText"})
            answer->Set(text, Variant(""));
        answer->Set("ErrorCode", Variant(0));
        answer->Set("UserID", Variant(0));
        answer->Set("DriverDB", Variant(0));
        answer->Set("Authorized", Variant(false));
        answer->Set("Cancelled", Variant(false));
        return answer;
    }

    static CAuthorizationResult* Cancelled() {
        CAuthorizationResult* answer = Empty();
        answer->Set("Cancelled", Variant(true));
        return answer;
    }

    // ErrorCode 1 means the login or password is missing, 2 means the connection failed, and 3
    // means no operator was found for the login; success leaves ErrorCode at 0 and sets Authorized
    // to true.
    static CAuthorizationResult* Check(const CString& login, const CString& password,
                                       const CString& server, const CString& database) {
        CAuthorizationResult* answer = Empty();
        CSettingsDB settings;
        // The registry values are kept unless a non-empty server or database is passed, as
        // SilentLogin can do.
        settings.LoadRegistry(nullptr);
        if (!server.IsEmpty())
            settings.SetServerDB(server);
        if (!database.IsEmpty())
            settings.SetNameDB(database);
        settings.SetLogin(login);
        settings.SetPassword(password);
        settings.SetKVLogin(login);
        if (login.IsEmpty() || password.IsEmpty()) {
            answer->Set("ErrorCode", Variant(1));
            answer->Set("ErrorText", Variant("Введите имя пользователя и пароль."));
            return answer;
        }
        // The server checks the password: nothing here compares it.
        CConnectionDB connection(settings);
        CString reason;
        if (!connection.Open(&reason)) {
            answer->Set("ErrorCode", Variant(2));
            answer->Set("ErrorText", Variant("Вход не выполнен:\r\n" + reason));
            return answer;
        }
        COperator op;
        if (!op.ReadByLogin(connection, login, &reason)) {
            answer->Set("ErrorCode", Variant(3));
            answer->Set("ErrorText", Variant(reason));
            return answer;
        }
        answer->Set("Authorized", Variant(true));
        answer->Set("ServerName", Variant(settings.GetServerDB()));
        answer->Set("DBName", Variant(settings.GetNameDB()));
        answer->Set("DriverDB", Variant(settings.GetDriverDB()));
        answer->Set("SQLLogin", Variant(login));
        answer->Set("SQLPassword", Variant(password));
        answer->Set("UserID", Variant(static_cast<int>(op.GetOperatorID())));
        answer->Set("UserLogin", Variant(login));
        answer->Set("UserPassword", Variant(password));
        return answer;
    }
};

}  // namespace

}  // namespace QorNet::Internal

namespace CAuthorizer {

void SetPrompt(Prompt prompt) {
    std::lock_guard<std::mutex> guard(QorNet::Internal::g_promptLock);
    QorNet::Internal::g_prompt = std::move(prompt);
}

void Register() {
    // Skips registration when the prog id already has a factory, so LogIn can call this on every
    // log-in.
    if (!ObjectFactory::IsRegistered(CAuthorizer::kProgID))
        ObjectFactory::Register(CAuthorizer::kProgID, []() -> IDispatch* {
            return new QorNet::Internal::CAuthorization;
        });
}

}  // namespace CAuthorizer
