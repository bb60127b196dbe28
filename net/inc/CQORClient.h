#pragma once

#include <functional>
#include <memory>

#include "CAuthorizer.h"
#include "CConnectionDB.h"
#include "CGuid.h"
#include "CQORSession.h"
#include "CQORSessionArray.h"
#include "CSettingsDB.h"
#include "CString.h"
#include "MessageTarget.h"
#include "QorNetExport.h"
#include "WinTypes.h"
#include "_non_copyable_t.h"

class CDatabase;
class CListenThread;
class CNetNotification;

/// Joins this station to the network of stations that share one database: logs the operator
/// in, refuses to start while a blocking station works, answers other stations on a port of its
/// own and registers its session with that port. It also sends notifications and pings to
/// other stations. Used from one thread; every wait on another station has a time limit.
class QOR_NET_API CQORClient : public _non_copyable_t {
public:
    /// The ProgID under which the operator's log-in object is created.
    static constexpr const char* kAuthorizerProgID = CAuthorizer::kProgID;

    CQORClient();
    ~CQORClient() override;

    /// Logs in by `authType` (1, 2: the log-in object; 0 or above 5: the registry settings),
    /// checks the blocking stations, starts answering and registers the session. 1 on success;
    /// also 1, with nothing started, when `cancel` is set after the log-in step.
    int Initialize(CString& title, short stationCode, int readOnly, int& cancel, long number,
                   long authType, const CStationCodeArray* blocking, CString* error = nullptr);
    /// The same with the log-in object's silent log-in, which takes the four texts.
    int InitializeSilent(CString& title, short stationCode, CString text1, CString text2,
                         CString text3, CString text4, int readOnly, int& cancel, long number,
                         long authType, const CStationCodeArray* blocking,
                         CString* error = nullptr);
    /// Checks that a listener can be started on a connection the caller opened; registers no
    /// session and always reports 0.
    int InitializeWithOpenedDB(CString& title, int number, CString* error = nullptr);
    /// Closes the session and stops answering. 1 with "Неверное состояние!" when idle.
    int StopWork(CString* error = nullptr);

    /// Where received notifications go (see CListenThread), also while answering.
    void SetThreadCommand(HWND hostThread, UINT message);
    /// The address the station listens on and registers; empty (the default) listens on every
    /// address and registers the computer name. Takes effect at the next start.
    void SetListenAddress(const CString& address) { m_strListenAddress = address; }

    HWND GetMainWnd() const { return m_hMainWnd; }
    CQORSession* GetSession() { return &m_session; }
    const CQORSession* GetSession() const { return &m_session; }
    CSettingsDB* GetDBSettings() { return &m_settings; }
    CConnectionDB* GetConnection() { return &m_connection; }
    long GetKvUserID() const { return m_nKVUserID; }
    CString GetKvUserLogin() const { return m_strKVLogin; }
    CString GetKvUserPassword() const { return m_strKVPassword; }
    int IsWorking() const { return m_nWorkState == 1; }

    /// Sends the notification with this station's sender fields and waits for the answer at
    /// most three seconds. 1 when answered in time.
    int SendNotification(CString address, long port, CNetNotification& notification,
                         CString* error = nullptr);
    /// A ping record answered in time (port 0: nothing to ping, 1).
    int PingSession(CString address, long port);
    /// Only whether a connection can be made (port 0: 1).
    int LitePingSession(CString address, long port);
    /// Pings the first session row of `query` (trusted text of the caller's code) and closes it
    /// in the database when it does not answer. 1 unless the database failed.
    int PingSessionByQuery(CString query, CGuid& guid, int& answered, CString* error = nullptr);
    int PingSessionByID(CGuid guid, int& answered, CString* error = nullptr);
    /// Pings the other open sessions one after another until one does not answer (which is
    /// closed) or none is left.
    int PingAllSessions(CString* error = nullptr);
    /// Sends `remark` (or the scheme-reload message) to every open session of the database
    /// `databaseName`, read through `database`.
    void SendToAllOpenedSessions(CDatabase* database, CString databaseName, CString remark,
                                 CString* error = nullptr);

private:
    int InitializeTroughVELTAAuth(CString& title, short stationCode, int& cancel, long authType,
                                  CString* error);
    int InitializeTroughVELTAAuthSilent(CString& title, short stationCode, CString text1,
                                        CString text2, CString text3, CString text4, int& cancel,
                                        long authType, CString* error);
    int CheckKVUser(long userId, CString login, CString password, long stationCode,
                    CString serverName, CString databaseName, CString* error);
    /// The start common to both log-ins; `logIn` runs for the authorisation types 1 and 2.
    int InitializeBy(const char* function, long authType, const std::function<int()>& logIn,
                     short stationCode, int readOnly, int& cancel,
                     const CStationCodeArray* blocking, CString* error);
    /// Starts the listen thread and waits until it listens.
    int StartListening(CString* error);
    /// The steps after the log-in: settings check, blocking stations, listener, session.
    int StartWork(const char* function, short stationCode, int readOnly, int& cancel,
                  const CStationCodeArray* blocking, CString* error);
    /// The log-in through the authoriser object; `silent` holds the four texts or is null.
    int LogIn(const char* function, CString& title, short stationCode, long authType,
              const CString* silent, CString* error);
    int PingQuery(const CString& query, std::vector<CDatabaseParam> params, CGuid& guid,
                  int& answered, CString* error);
    void StopListening();

    CQORSession m_session;
    CSettingsDB m_settings;
    CConnectionDB m_connection;
    long m_nKVUserID = 0;
    CString m_strKVLogin;
    CString m_strKVPassword;
    bool m_bCallerConnection = false;
    std::unique_ptr<CListenThread> m_pListenThread;
    int m_nWorkState = 0;
    HWND m_hMainWnd = nullptr;
    UINT m_nMainWndMessage = 0;
    HWND m_hHostThread = nullptr;
    UINT m_nHostThreadMessage = 0;
    CString m_strListenAddress;
};
