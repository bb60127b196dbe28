/*
 * Runs the client's network work. After an optional log-in, it checks the settings, refuses to
 * start while blocking stations are running, starts a listener thread and registers a session that
 * carries its address and port. StopWork closes the session and the listener. m_nWorkState is 1
 * while the client works and 0 otherwise, and each start path stops earlier work first. Other
 * methods send notifications to sessions through Exchange, ping sessions found by an SQL query and
 * close the records of sessions that do not answer, and broadcast a message to every open session
 * listed in a database.
 */
#include "CQORClient.h"

#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CException.h"
#include "CListenThread.h"
#include "CNetNotification.h"
#include "CRecordset.h"
#include "Exchange.h"
#include "Logging.h"
#include "QorNetUtils.h"
#include "Recordset.h"
#include "Sessions/SessionStatements.h"
#include "UtilErrors.h"

namespace Logging = QorUtilLibrary::Logging;
using QorNet::Internal::kClientLogModule;
using QorNet::Internal::kClientLogSource;
namespace SessionSql = QorNet::Internal::SessionSql;
using QorNet::Internal::Exchange;

// Members are initialised in declaration order, so m_settings must be declared before m_connection
// for a constructed object to be passed here.
CQORClient::CQORClient() : m_connection(m_settings) {}

// Stops any running work; on an idle client, StopWork only reports the state and returns.
CQORClient::~CQORClient() {
    StopWork(nullptr);
}

int CQORClient::Initialize(CString& title, short stationCode, int readOnly, int& cancel,
                           long /*number*/, long authType, const CStationCodeArray* blocking,
                           CString* error) {
    return InitializeBy(
        "CQORClient::Initialize", authType,
        [&] { return InitializeTroughVELTAAuth(title, stationCode, cancel, authType, error); },
        stationCode, readOnly, cancel, blocking, error);
}

int CQORClient::InitializeSilent(CString& title, short stationCode, CString text1, CString text2,
                                 CString text3, CString text4, int readOnly, int& cancel,
                                 long /*number*/, long authType, const CStationCodeArray* blocking,
                                 CString* error) {
    return InitializeBy(
        "CQORClient::InitializeSilent", authType,
        [&] {
            return InitializeTroughVELTAAuthSilent(title, stationCode, text1, text2, text3, text4,
                                                   cancel, authType, error);
        },
        stationCode, readOnly, cancel, blocking, error);
}

// authType 1 or 2 runs the given log-in, which fills m_settings from the authoriser, and 3 to 5
// are refused. Any other value starts work with the registry settings alone. For example, authType
// 0 skips the log-in and needs the registry to hold the server, database, login and password.
int CQORClient::InitializeBy(const char* function, long authType, const std::function<int()>& logIn,
                             short stationCode, int readOnly, int& cancel,
                             const CStationCodeArray* blocking, CString* error) {
    Logging::Trace(Logging::Level::Tracing, kClientLogModule, kClientLogSource, function, __LINE__,
                   "Инициализация работы модуля сети...\r\n");
    // Loaded first, so the log-in overwrites only the values that the authoriser returns.
    m_settings.LoadRegistry(nullptr);
    if (authType == 1 || authType == 2) {
        Logging::Trace(Logging::Level::Tracing, kClientLogModule, kClientLogSource, function,
                       __LINE__,
                       "Инициализация подключения к MS SQL Server посредством авторизации "
                       "Ocrion...\r\n");
        // A failed or cancelled log-in returns 0 before any setting is checked.
        if (!logIn())
            return 0;
    } else if (authType >= 3 && authType <= 5) {
        CCommentCreater(error).CreateComment("Для таких типов БД авторизации пока нет!", 0);
        Logging::Trace(Logging::Level::Error, kClientLogModule, kClientLogSource, function,
                       __LINE__, "Для таких типов БД авториация не реализована!\r\n");
        return 0;
    }
    return StartWork(function, stationCode, readOnly, cancel, blocking, error);
}

int CQORClient::StartWork(const char* function, short stationCode, int readOnly, int& cancel,
                          const CStationCodeArray* blocking, CString* error) {
    CCommentCreater comment(error, function);
    // A cancel requested before the start returns 1 but starts nothing and leaves m_nWorkState
    // unchanged.
    if (cancel) {
        Logging::Trace(Logging::Level::Warning, kClientLogModule, kClientLogSource, function,
                       __LINE__, "Операция прервана по желанию пользователя!\r\n");
        return 1;
    }
    // All four values must be present, whether they came from the registry or from the log-in.
    if (m_settings.GetServerDB().IsEmpty() || m_settings.GetNameDB().IsEmpty() ||
        m_settings.GetLogin().IsEmpty() || m_settings.GetPassword().IsEmpty()) {
        comment.CreateComment("Заполните корректно все поля авторизации!", 0);
        Logging::Trace(Logging::Level::Error, kClientLogModule, kClientLogSource, function,
                       __LINE__, "Поля авторизации должны быть заполнены корректно!\r\n");
        return 0;
    }
    // A client that is already working closes its session first; if that close fails, the new
    // start is abandoned.
    if (m_nWorkState == 1 && !StopWork(error))
        return 0;

    // The start is refused while any station in the list has an open session, and the message
    // names each such station with its address.
    if (blocking && blocking->GetSize() > 0) {
        CQORSessionArray sessions;
        CString readError;
        // The session list is read through m_connection; a read error also refuses the start.
        if (!sessions.FillByList(blocking, m_connection, &readError)) {
            comment.CreateComment("Ошибка чтения блокирующих сессий\n" + readError, 0);
            return 0;
        }
        if (sessions.GetSize() > 0) {
            CString lines;
            for (long i = 0; i < sessions.GetSize(); ++i) {
                CQORSession* session = sessions.GetAt(i);
                lines += "'" + session->GetStation()->GetStationName() + "' на " +
                         session->GetIPAddress() + "\n";
            }
            CString text;
            text.Format("В сети запущены станции, одновременно с которыми работа невозможна:\n%s",
                        lines.GetString());
            comment.CreateComment(text, 0);
            return 0;
        }
    }

    if (!StartListening(error))
        return 0;

    // An empty or wildcard listen address cannot be called back, so the machine name is registered
    // instead.
    CString address = m_strListenAddress;
    if (address.IsEmpty() || address == "0.0.0.0")
        QorNet::Utils::GetMachineName(&address, nullptr);
    // The session records the port that the listener reports, so the listener must be ready before
    // this call.
    if (!m_session.StartSession(address, m_pListenThread->GetPort(), m_nKVUserID, stationCode,
                                readOnly, m_connection, error)) {
        // Stops the listener again, so a failed start leaves no thread and a state of 0.
        StopListening();
        m_nWorkState = 0;
        comment.AddError("Ошибка инициализации!");
        return 0;
    }
    m_nWorkState = 1;
    return 1;
}

int CQORClient::InitializeWithOpenedDB(CString& /*title*/, int /*number*/, CString* error) {
    CCommentCreater comment(error, "CQORClient::InitializeWithOpenedDB");
    // Makes StopWork pass false as the last argument of CloseSession.
    m_bCallerConnection = true;
    if (m_nWorkState == 1 && !StopWork(error))
        return 0;
    if (!StartListening(error))
        return 0;
    StopListening();
    m_nWorkState = 0;
    comment.AddError("Ошибка инициализации!");
    return 0;
}

int CQORClient::StartListening(CString* error) {
    // Each start builds a new thread and gives it, before it starts, the host window and message
    // stored by SetThreadCommand.
    m_pListenThread = std::make_unique<CListenThread>();
    // Port 0 is passed here; the session later records whatever GetPort returns.
    m_pListenThread->SetListenAddress(m_strListenAddress, 0);
    m_pListenThread->SetThreadCommand(m_hHostThread, m_nHostThreadMessage);
    if (!m_pListenThread->Start(nullptr)) {
        m_pListenThread.reset();
        CCommentCreater(error).CreateComment("Не могу создать нить ответа!", 0);
        return 0;
    }
    // A socket that cannot be bound fails the start as a thread that never gets ready does:
    // a station registered without a port could not be reached.
    if (!m_pListenThread->WaitReady(QorNet::Internal::kAnswerTimeoutMilliseconds, nullptr)) {
        // StopListening also drops the thread, so m_pListenThread is null after any failed start.
        StopListening();
        CCommentCreater(error).CreateComment("Ошибка инициализации! Ожидание ответа нити!", 0);
        return 0;
    }
    return 1;
}

void CQORClient::StopListening() {
    if (m_pListenThread) {
        m_pListenThread->Stop();
        m_pListenThread.reset();
    }
}

// Returns 1 on an idle client too, with a state message as the error text, so callers can stop
// without checking the state.
int CQORClient::StopWork(CString* error) {
    const char* function = "CQORClient::StopWork";
    CCommentCreater comment(error, function);
    Logging::Trace(Logging::Level::Tracing, kClientLogModule, kClientLogSource, function, __LINE__,
                   "Остановка работы модуля сети...\r\n");
    if (m_nWorkState != 1) {
        comment.CreateComment("Неверное состояние!", 0);
        return 1;
    }
    // When the close fails, the listener keeps running and the state stays 1, so a later StopWork
    // can try again.
    if (!m_session.CloseSession(error, !m_bCallerConnection)) {
        comment.AddError("Ошибка закрытия!");
        return 0;
    }
    StopListening();
    m_nWorkState = 0;
    Logging::Trace(Logging::Level::Info, kClientLogModule, kClientLogSource, function, __LINE__,
                   "Модуль работы с сетью остановлен.\r\n");
    return 1;
}

// Stored for threads started later, and passed on at once to a thread that is already running.
void CQORClient::SetThreadCommand(HWND hostThread, UINT message) {
    m_hHostThread = hostThread;
    m_nHostThreadMessage = message;
    if (m_pListenThread)
        m_pListenThread->SetThreadCommand(hostThread, message);
}

int CQORClient::SendNotification(CString address, long port, CNetNotification& notification,
                                 CString* error) {
    CCommentCreater comment(error, "CQORClient::SendNotification");
    // A session with port 0 has no listener to reach.
    if (port == 0) {
        comment.CreateComment("Нельзя отправить сообщение на сессию с нулевым портом!", 0);
        return 0;
    }
    // The notification carries this client's station code and name, operator login and full name,
    // address and listening port as the sender.
    notification.SetStationCode(m_session.GetStation()->GetStationCode());
    notification.SetStationName(m_session.GetStation()->GetStationName());
    notification.SetUserName(m_session.GetOperator()->GetLogin() + " (" +
                             m_session.GetOperator()->GetUserFIO() + ")");
    notification.SetComputerName(m_session.GetIPAddress());
    notification.SetFromPort(m_session.GetPort());

    Exchange exchange;
    CString text;
    // Only answered counts as success. Each failure kind gets its own text, and the two file
    // failures include the cause and the OS error.
    switch (exchange.Run(address, port, &notification, nullptr)) {
        case Exchange::answered:
            return 1;
        case Exchange::notConnected:
            text.Format("Не отвечает порт: %s (%d)", address.GetString(), int(port));
            break;
        case Exchange::writeFailed:
            text.Format("Ошибка файла!\n%d  %d", exchange.GetCause(), int(exchange.GetOsError()));
            break;
        case Exchange::readFailed:
            text.Format("Ошибка файла глобальная!\n%d  %d", exchange.GetCause(),
                        int(exchange.GetOsError()));
            break;
    }
    comment.CreateComment(text, 0);
    return 0;
}

// A session with port 0 counts as answering, so the callers below never close it for failing to
// answer.
int CQORClient::PingSession(CString address, long port) {
    if (port == 0)
        return 1;  // a session that cannot be reached is not judged
    CNetNotification ping;
    ping.SetType(CNetNotification::kPing);
    CNetNotification answer;
    // Success needs Exchange to report answered for a ping notification with a reply object.
    return Exchange().Run(address, port, &ping, &answer) == Exchange::answered ? 1 : 0;
}

// Same check as PingSession, but Exchange receives no notification and no reply object.
int CQORClient::LitePingSession(CString address, long port) {
    if (port == 0)
        return 1;
    return Exchange().Run(address, port, nullptr, nullptr) == Exchange::answered ? 1 : 0;
}

int CQORClient::PingSessionByQuery(CString query, CGuid& guid, int& answered, CString* error) {
    return PingQuery(query, {}, guid, answered, error);
}

// Reads only the first row: column 0 is the session id, and IPAddress and Port are read by name.
// No row gives 1 with answered 0 and an empty guid. A session that does not answer has its record
// closed by id and still gives 1 with answered 0. Only a query or close error gives 0.
int CQORClient::PingQuery(const CString& query, std::vector<CDatabaseParam> params, CGuid& guid,
                          int& answered, CString* error) {
    CCommentCreater comment(error, "CQORClient::PingSessionByQuery");
    // Reset before the query, so a failure or an empty result never leaves the caller's old id in
    // place.
    guid = CGuid::GuidEmpty();
    answered = 0;
    CString address;
    long port = 0;
    bool found = false;
    CRecordset rs(m_connection.GetDatabasePtr());
    try {
        rs.SetParameters(std::move(params));
        rs.Open(CRecordset::forwardOnly, query, CRecordset::readOnly);
        if (!rs.IsEOF()) {
            CGuid read(CString{});
            Recordset::GetFieldValue(rs, short(0), read);
            Recordset::GetFieldValue(rs, CString("IPAddress"), address);
            Recordset::GetFieldValue(rs, CString("Port"), port);
            // The caller's guid is set only after all three fields have been read.
            guid = read;
            found = true;
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        rs.Close();
        answered = 0;
        return 0;
    }
    if (!found)
        return 1;
    answered = PingSession(address, port);
    if (answered)
        return 1;
    // The record of the session that did not answer is closed in the database by its id.
    const auto close =
        SessionSql::CloseSession(m_connection.GetConnection().GetDialect(), guid.AsText());
    try {
        m_connection.GetConnection().ExecuteSQL(close.sql, close.params);
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Needs an open database connection. The found id is thrown away, so the caller learns only
// whether the session answered.
int CQORClient::PingSessionByID(CGuid guid, int& answered, CString* error) {
    if (!m_connection.IsOpen()) {
        CCommentCreater(error).CreateComment("CQORClient::PingSessionByID\nНет соединения с базой!",
                                             0);
        return 0;
    }
    const auto statement =
        SessionSql::PingByID(m_connection.GetConnection().GetDialect(), guid.AsText());
    CGuid found(CString{});
    return PingQuery(statement.sql, statement.params, found, answered, error);
}

// Walks sessions in the order PingNext gives, passing this client's own session id and the last id
// seen, which starts empty and is updated by PingQuery. The loop continues while sessions answer.
// It ends with 1 when no session is left or when one does not answer (after its record is closed),
// and with 0 on a database error.
int CQORClient::PingAllSessions(CString* error) {
    if (!m_connection.IsOpen()) {
        CCommentCreater(error).CreateComment("CQORClient::PingAllSessions\nНет соединения с базой!",
                                             0);
        return 0;
    }
    CGuid last = CGuid::GuidEmpty();
    for (;;) {
        const auto statement =
            SessionSql::PingNext(m_connection.GetConnection().GetDialect(),
                                 m_session.GetSessionID2().AsText(), last.AsText());
        int answered = 0;
        if (!PingQuery(statement.sql, statement.params, last, answered, error))
            return 0;
        if (!answered)
            return 1;
    }
}

// Switches the given database to databaseName first when the dialect has a statement for that,
// then reads the address and port of every open session.
void CQORClient::SendToAllOpenedSessions(CDatabase* database, CString databaseName, CString remark,
                                         CString* error) {
    CCommentCreater comment(error, "CQORClient::SendToAllOpenedSessions");
    // The name is quoted, never taken as a statement of its own.
    const CString use = database->GetDialect().UseDatabase(databaseName);
    if (!use.IsEmpty())
        database->ExecuteSQL(use);
    CRecordset rs(database);
    std::vector<std::pair<CString, long>> targets;
    // All targets are read and the recordset is closed before any send, so no cursor stays open
    // while the sends wait on the network.
    try {
        rs.Open(CRecordset::forwardOnly, SessionSql::OpenAddresses().sql, CRecordset::readOnly);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CString address;
            long port = 0;
            Recordset::GetFieldValue(rs, short(0), address);
            Recordset::GetFieldValue(rs, short(1), port);
            targets.emplace_back(address, port);
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        rs.Close();
        return;
    }
    for (const auto& [address, port] : targets) {
        CNetNotification message;
        message.SetType(CNetNotification::kMessage);
        // An empty remark is replaced by the standard notice to close and reopen the application.
        message.SetRemark(remark.IsEmpty() ? CString("Внимание! Перегружена схема. Для продолжения "
                                                     "работы требуется закрыть и заново открыть "
                                                     "приложение!")
                                           : remark);
        // A failed send to one session does not stop the rest, and SendNotification refuses ports
        // of 0.
        SendNotification(address, port, message, error);
    }
}
