/*
 * CDatabase runs ODBC connections, statements and transactions over the driver's wide-character
 * API. Texts go to the driver as UTF-16 through the dialect and come back as code page 1251.
 * Opening connects, records the socket that appeared while connecting, and registers a
 * ConnectionWatch with a process-wide watchdog thread. Each driver call that may wait on the
 * server runs inside a BusyCall, which arms that watch, and the watchdog shuts the socket down or
 * cancels the statement when the call outruns its time-out. A lost connection is remembered in
 * m_bConnectionLost until Close, and a commit with an unknown outcome in m_bCommitUnknown.
 */
#include "CDatabase.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "CDBException.h"
#include "CDatabaseInternal.h"
#include "CDatabaseOdbc.h"
#include "CRecordset.h"
#include "CodePage.h"

// BindParameters hands the driver pointers into a vector of long as SQLLEN indicators, which holds
// only while the two types have the same size.
static_assert(sizeof(SQLLEN) == sizeof(long), "parameter lengths are kept as long");

namespace QorUtil::Internal {

SQLHENV OdbcEnvironment() {
    // Allocated once for the process by its first caller and never freed. If allocation fails, the
    // null handle stays for good, and AllocConnect refuses every connection.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            return SQLHENV(SQL_NULL_HENV);
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

// length counts UTF-16 units, not bytes, and the text need not be terminated.
CString WideToText(const SQLWCHAR* text, size_t length) {
    return CString(CodePage::Utf16ToCp1251(
        std::u16string_view(reinterpret_cast<const char16_t*>(text), length)));
}

bool ReadDiagRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record,
                    DiagRecord& diag) {
    // The state is five characters plus the terminator the driver writes.
    SQLWCHAR state[6] = {};
    SQLWCHAR buffer[1024];
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &diag.native, buffer,
                                  SQLSMALLINT(std::size(buffer)), &length);
    // Failure, including no record at this index, tells the callers' record loops to stop.
    if (!Succeeded(rc))
        return false;
    diag.state = WideToText(state, 5);
    // length is the full message size, so a value at or beyond the buffer size means the text was
    // cut: a 1500-character message is read again into 1501 units.
    if (length >= SQLSMALLINT(std::size(buffer))) {
        std::vector<SQLWCHAR> big(size_t(length) + 1);
        rc = SQLGetDiagRecW(handleType, handle, record, state, &diag.native, big.data(),
                            SQLSMALLINT(big.size()), &length);
        if (!Succeeded(rc))
            return false;
        diag.message = WideToText(big.data(), std::min<size_t>(size_t(length), big.size() - 1));
    } else {
        diag.message = WideToText(buffer, size_t(length));
    }
    return true;
}

// Walks the key=value pairs of a connection string and returns the first one whose trimmed key
// matches case-insensitively. A braced value may hold ';', and '}}' stands for one '}': in
// "PWD={a}}b;c};Server=x" the PWD value is "a}b;c". Anything after the closing brace up to the
// next ';' is skipped, and value is assigned only on success.
bool FindConnectValue(const CString& connect, const char* key, CString& value) {
    const int n = connect.GetLength();
    int i = 0;
    while (i < n) {
        int eq = connect.Find('=', i);
        if (eq < 0)
            return false;
        CString name = connect.Mid(i, eq - i);
        name.Trim();
        int end = eq + 1;
        CString found;
        if (end < n && connect[end] == '{') {
            for (++end; end < n; ++end) {
                if (connect[end] == '}') {
                    if (end + 1 < n && connect[end + 1] == '}') {
                        found += '}';
                        ++end;
                        continue;
                    }
                    ++end;
                    break;
                }
                found += connect[end];
            }
            int semi = connect.Find(';', end);
            i = semi < 0 ? n : semi + 1;
        } else {
            int semi = connect.Find(';', end);
            if (semi < 0)
                semi = n;
            found = connect.Mid(end, semi - end);
            i = semi + 1;
        }
        if (name.CompareNoCase(key) == 0) {
            value = found;
            return true;
        }
    }
    return false;
}

// The inverse of the braced form FindConnectValue reads: "a}b" becomes "{a}}b}", so any value can
// be placed in a connection string.
CString EscapeConnectValue(const CString& value) {
    CString out = "{";
    for (int i = 0; i < value.GetLength(); ++i) {
        out += value[i];
        if (value[i] == '}')
            out += '}';
    }
    out += '}';
    return out;
}

// Copies the connection string pair by pair, keeping keys and other values unchanged. The values
// of PWD and Password are replaced by asterisks, braced or not as they were: "UID=u;PWD={x;y}"
// gives "UID=u;PWD={******}". The closing brace is found first, so a ';' inside braces does not
// split the pair; text without '=' is copied as it stands.
CString HideConnectPassword(const CString& connect) {
    CString out;
    int i = 0, n = connect.GetLength();
    while (i < n) {
        int eq = connect.Find('=', i);
        if (eq < 0) {
            out += connect.Mid(i);
            break;
        }
        CString key = connect.Mid(i, eq - i);
        int end = eq + 1;
        bool braced = end < n && connect[end] == '{';
        if (braced) {
            ++end;
            while (end < n) {
                if (connect[end] == '}') {
                    if (end + 1 < n && connect[end + 1] == '}') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        int semi = connect.Find(';', end);
        if (semi < 0)
            semi = n;
        CString bare = key;
        bare.Trim();
        out += key + "=";
        if (bare.CompareNoCase("PWD") == 0 || bare.CompareNoCase("Password") == 0)
            out += braced ? "{******}" : "******";
        else
            out += connect.Mid(eq + 1, semi - eq - 1);
        if (semi < n)
            out += ';';
        i = semi + 1;
    }
    return out;
}

namespace {

// The watchdog looks this often; a cut call needs a little longer to come back. The cut comes
// early by both, so that the whole call ends within the time-out and the grace.
const int64_t kWatchTickNs = 50'000'000;
const int64_t kCutLeadNs = 400'000'000;

int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One thread for the process looks at the open connections a few times a second.
class Watchdog {
public:
    // Never deleted, because the detached thread uses this object for as long as it runs.
    static Watchdog& Instance() {
        static Watchdog* instance = new Watchdog;  // lives to the end of the process
        return *instance;
    }

    void Add(const std::shared_ptr<ConnectionWatch>& watch) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watches.push_back(watch);
        // The thread starts with the first watch and then runs for the rest of the process.
        if (!m_started) {
            m_started = true;
            std::thread([this] { Run(); }).detach();
        }
    }

    void Remove(const std::shared_ptr<ConnectionWatch>& watch) {
        std::lock_guard<std::mutex> lock(m_mutex);  // waits for a cut in progress
        std::erase(m_watches, watch);
    }

private:
    void Run() {
        for (;;) {
            // Sleeping outside the lock lets Add and Remove go ahead between rounds.
            std::this_thread::sleep_for(std::chrono::nanoseconds(kWatchTickNs));
            std::lock_guard<std::mutex> lock(m_mutex);
            int64_t now = SteadyNow();
            for (const auto& watch : m_watches) {
                // busySince above zero is the start time of a call under way; 0 means idle, and -1
                // means the call is already claimed for a cut.
                int64_t since = watch->busySince.load();
                const int64_t cutAfter = watch->cutAfterNs.load();
                if (since <= 0 || cutAfter <= 0 || now - since < cutAfter)
                    continue;
                // The compare-and-swap to -1 settles the race with BusyCall's destructor:
                // whichever changes busySince first decides, and a destructor that finds -1 waits
                // for the cut.
                if (!watch->busySince.compare_exchange_strong(since, -1))
                    continue;  // the call ended just now
                watch->expired = true;
                {
                    std::lock_guard<std::mutex> cut(watch->cutMutex);
                    // cutting is set before the cut thread starts, so a call that ends at once
                    // already waits for it.
                    watch->cutting = true;
                }
                // A cancel request may wait on the dead server itself: it runs on its own, and
                // the call it frees waits for it before letting its statement go.
                std::thread([watch] {
                    Cut(*watch);
                    std::lock_guard<std::mutex> cut(watch->cutMutex);
                    watch->cutting = false;
                    watch->cutDone.notify_all();
                }).detach();
            }
        }
    }

    static void Cut(ConnectionWatch& watch) {
        // A server that stopped answering does not answer a cancel request either: closing
        // the socket under the waiting call is what frees it.
        struct stat st;
        // The inode check makes sure the descriptor still names the connection's socket and not
        // something that reused its number. Unlike close, shutdown leaves the descriptor number
        // taken until the driver closes it itself.
        if (watch.socket >= 0 && ::fstat(watch.socket, &st) == 0 && S_ISSOCK(st.st_mode) &&
            st.st_ino == watch.socketInode) {
            ::shutdown(watch.socket, SHUT_RDWR);
            return;
        }
        // Without a known socket, the statement is cancelled instead, if the call has one.
        if (void* hstmt = watch.hstmt.load())
            SQLCancel(hstmt);
    }

    std::mutex m_mutex;
    std::vector<std::shared_ptr<ConnectionWatch>> m_watches;
    bool m_started = false;
};

}  // namespace

void WatchConnection(const std::shared_ptr<ConnectionWatch>& watch) {
    Watchdog::Instance().Add(watch);
}

void UnwatchConnection(const std::shared_ptr<ConnectionWatch>& watch) {
    Watchdog::Instance().Remove(watch);
}

// timeout is in seconds, as m_dwQueryTimeout is.
CString TimedOutText(unsigned long timeout) {
    CString text;
    text.Format("Сервер базы данных не ответил за %lu с: запрос прерван, соединение закрыто.",
                timeout);
    return text;
}

const char kCommitUnknownText[] =
    "Связь с сервером прервалась во время фиксации транзакции: неизвестно, сохранены ли "
    "изменения. Перечитайте данные, прежде чем повторять.";

// commitUnknown chooses the text saying the commit's outcome is unknown over the one saying the
// changes were lost.
CString LostTransactionText(bool commitUnknown) {
    CString text = "Соединение с сервером базы данных потеряно";
    if (commitUnknown)
        return text + ". " + kCommitUnknownText;
    return text + ": транзакция прервана, её изменения не сохранены.";
}

// Lists the process's open sockets as descriptor and inode pairs, from the entries of
// /proc/self/fd; names that are not numbers and the listing's own descriptor are skipped. The
// inode tells a socket apart from a later one given the same number.
std::vector<std::pair<int, unsigned long>> OpenSockets() {
    std::vector<std::pair<int, unsigned long>> sockets;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return sockets;
    int own = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        struct stat st;
        if (end == entry->d_name || *end != '\0' || fd == own || ::fstat(int(fd), &st) != 0 ||
            !S_ISSOCK(st.st_mode))
            continue;
        sockets.emplace_back(int(fd), static_cast<unsigned long>(st.st_ino));
    }
    ::closedir(dir);
    return sockets;
}

// Arms the connection's watch for one driver call. The cut comes after the time-out plus the grace
// less kCutLeadNs, but never before the time-out itself: 30 s with a 5 s grace gives 34.6 s, and
// 30 s with no grace gives 30 s. A time-out of 0, or a connection without a watch, arms nothing.
BusyCall::BusyCall(const CDatabase& database, void* hstmt) : m_watch(database.m_pWatch.get()) {
    // The time-out of this moment: it may have changed since the connection opened.
    int64_t cutAfter = 0;
    if (database.m_dwQueryTimeout != 0) {
        const int64_t timeout = int64_t(database.m_dwQueryTimeout) * 1'000'000'000;
        cutAfter = std::max(
            timeout, timeout + int64_t(database.m_dwCancelGrace) * 1'000'000'000 - kCutLeadNs);
    }
    if (!m_watch || cutAfter <= 0) {
        m_watch = nullptr;
        return;
    }
    m_watch->cutAfterNs = cutAfter;
    m_watch->hstmt = hstmt;
    // busySince is stored last, so the watchdog never sees a running call with the previous call's
    // time-out or statement.
    m_watch->busySince = SteadyNow();
}

BusyCall::~BusyCall() {
    // Resetting to 0 ends the call. A value below zero means the watchdog had already claimed it,
    // and the wait lasts until the cut thread clears cutting.
    if (m_watch && m_watch->busySince.exchange(0) < 0) {
        std::unique_lock<std::mutex> lock(m_watch->cutMutex);
        m_watch->cutDone.wait(lock, [this] { return !m_watch->cutting; });
    }
}

}  // namespace QorUtil::Internal

using namespace QorUtil::Internal;

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    Close();
}

// Does nothing when a handle already exists. The login time-out is set on the handle before
// connecting, and only when it is nonzero.
void CDatabase::AllocConnect(DWORD /*options*/) {
    if (m_hdbc)
        return;
    SQLHENV env = OdbcEnvironment();
    if (!env)
        AfxThrowDBException(SQL_INVALID_HANDLE, CString());
    SQLHDBC hdbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &hdbc);
    if (!Succeeded(rc))
        AfxThrowDBException(rc, CString());
    m_hdbc = hdbc;
    if (m_dwLoginTimeout != 0)
        SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(uintptr_t(m_dwLoginTimeout)), 0);
}

namespace {

// The driver a "DSN=name" connection string reaches, from the data source list.
CString DsnDriver(const CString& connect) {
    CString upper = connect;
    upper.MakeUpper();
    // "DSN=" must start the string or follow ';' or a blank, so a key such as FILEDSN does not
    // match. A missing or empty name, or a missing Driver entry, gives an empty text.
    int at = upper.Find("DSN=");
    if (at < 0 || (at > 0 && upper[at - 1] != ';' && upper[at - 1] != ' '))
        return CString();
    int end = connect.Find(';', at);
    CString dsn = connect.Mid(at + 4, (end < 0 ? connect.GetLength() : end) - at - 4);
    dsn.Trim();
    char driver[512] = {};
    if (dsn.IsEmpty() ||
        SQLGetPrivateProfileString(dsn, "Driver", "", driver, sizeof driver, "odbc.ini") <= 0)
        return CString();
    return driver;
}

}  // namespace

BOOL CDatabase::Connect(const CString& given, DWORD /*options*/) {
    CString connect = given;
    // The dialect chosen from the string and its data source's driver may add options; a ';' is
    // put in between when the string lacks a trailing one.
    CString extra =
        CDbDialect::FromConnectString(given, DsnDriver(given)).ExtraConnectOptions(given);
    if (!extra.IsEmpty()) {
        if (!connect.IsEmpty() && connect[connect.GetLength() - 1] != ';')
            connect += ';';
        connect += extra;
    }
    std::u16string text = m_dialect.ToServerText(connect);
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // Connections opened at the same time by other threads would leave several new sockets to
    // the same server, none of them known for ours, and a call on a server that stopped
    // answering could then not be cut off: connecting goes one at a time.
    static std::mutex connecting;
    std::unique_lock<std::mutex> oneAtATime(connecting);
    // Comparing the socket list before and after the connect tells which socket the driver opened.
    auto socketsBefore = OpenSockets();
    SQLRETURN rc = SQLDriverConnectW(m_hdbc, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                     SQLSMALLINT(text.size()), out, SQLSMALLINT(std::size(out)),
                                     &outLength, SQL_DRIVER_NOPROMPT);
    auto socketsAfter = OpenSockets();
    oneAtATime.unlock();
    // The completed string repeats the password: clear both copies.
    std::fill(text.begin(), text.end(), u'\0');
    std::memset(out, 0, sizeof(out));
    // SQL_NO_DATA comes back as FALSE without an exception; OpenEx then frees the handle.
    if (rc == SQL_NO_DATA)
        return FALSE;
    if (!Succeeded(rc))
        ThrowDBException(rc);
    auto watch = std::make_shared<ConnectionWatch>();
    // The connection's socket is the one that appeared while connecting; when several did (other
    // code opened one meanwhile), none is taken and a cancel request is all there is, which a
    // server process that stopped never acts on.
    std::vector<std::pair<int, unsigned long>> added;
    // Sockets are compared as descriptor and inode pairs, so a number closed and reused during the
    // connect counts as new.
    for (const auto& socket : socketsAfter)
        if (std::find(socketsBefore.begin(), socketsBefore.end(), socket) == socketsBefore.end())
            added.push_back(socket);
    if (added.size() > 1) {
        // Others opened sockets meanwhile: the driver's leads to the port the string names.
        CString port;
        // A Port key wins. Otherwise the port is what follows ',' in a "host,port" Server value,
        // so "Server=db,1433" gives 1433; with neither, the port stays empty.
        if (!FindConnectValue(connect, "Port", port) && FindConnectValue(connect, "Server", port))
            port = port.Find(',') >= 0 ? port.Mid(port.Find(',') + 1) : CString();
        port.Trim();
        // Sockets whose peer port differs, or whose peer cannot be read, are dropped. With no port
        // every socket is dropped, and none is taken.
        std::erase_if(added, [&](const std::pair<int, unsigned long>& socket) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            if (port.IsEmpty() ||
                ::getpeername(socket.first, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
                return true;
            // Only IPv4 and IPv6 peers have a port; any other peer counts as -1 and is dropped.
            int peerPort = peer.ss_family == AF_INET
                               ? ntohs(reinterpret_cast<sockaddr_in*>(&peer)->sin_port)
                           : peer.ss_family == AF_INET6
                               ? ntohs(reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port)
                               : -1;
            return peerPort != atoi(port);
        });
    }
    if (added.size() == 1) {
        watch->socket = added[0].first;
        watch->socketInode = added[0].second;
    }
    // The watch is registered even without a socket, so a time-out still cancels the statement and
    // marks the connection lost.
    m_pWatch = watch;
    WatchConnection(watch);
    return TRUE;
}

void CDatabase::GetConnectInfo() {
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // SQLGetInfoW gives the length in bytes. It is turned into characters and capped at 255, which
    // leaves the terminator inside the 256-unit buffer.
    if (Succeeded(SQLGetInfoW(m_hdbc, SQL_DBMS_NAME, name, sizeof(name), &length)))
        m_dialect = CDbDialect::FromDbmsName(
            WideToText(name, std::min<size_t>(size_t(length) / sizeof(SQLWCHAR), 255)));
    SQLUSMALLINT txn = 0;
    // The connection supports transactions unless the driver reports SQL_TC_NONE.
    if (Succeeded(SQLGetInfoW(m_hdbc, SQL_TXN_CAPABLE, &txn, sizeof(txn), nullptr)))
        m_bTransactions = txn != SQL_TC_NONE;
}

BOOL CDatabase::OpenEx(LPCTSTR connect, DWORD options) {
    // Asking for both no dialog and a forced dialog is refused by an exception.
    if ((options & noOdbcDialog) && (options & forceOdbcDialog))
        AfxThrowInvalidArgException();
    // Any earlier connection is closed first, including its open transaction, which Close rolls
    // back.
    Close();
    m_bUpdatable = (options & openReadOnly) == 0;
    try {
        AllocConnect(options);
        if (!Connect(CString(connect), options)) {
            Free();
            return FALSE;
        }
        // m_strConnect keeps the caller's string, without the options the dialect added.
        m_strConnect = connect;
        GetConnectInfo();
    } catch (...) {
        Free();
        throw;
    }
    return TRUE;
}

namespace {

// The server closed its end while no call waited on it (session ended, server shut down or
// crashed): whatever is sent next can only fail. A server that vanished without closing (a dead
// host, a cut link) is not seen here.
bool ServerHungUp(const ConnectionWatch& watch) {
    struct stat st;
    // Looks only while no call is under way and the descriptor still names the connection's
    // socket. The zero poll time-out makes this an immediate test.
    if (watch.socket < 0 || watch.busySince.load() != 0 || ::fstat(watch.socket, &st) != 0 ||
        !S_ISSOCK(st.st_mode) || st.st_ino != watch.socketInode)
        return false;
    pollfd fd{watch.socket, POLLRDHUP, 0};
    return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// What the driver itself learned of its connection; no round trip.
bool DriverSaysDead(SQLHDBC hdbc) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return Succeeded(SQLGetConnectAttr(hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

}  // namespace

BOOL CDatabase::IsOpen() const {
    // Once lost, a connection stays not open until Close resets m_bConnectionLost. The hang-up
    // check below sets that flag, so every later call fails at once.
    if (!m_hdbc || m_bConnectionLost)
        return FALSE;
    if (m_pWatch && ServerHungUp(*m_pWatch)) {
        m_bConnectionLost = TRUE;
        return FALSE;
    }
    return TRUE;
}

void CDatabase::Free() {
    if (m_hdbc) {
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = nullptr;
    }
}

void CDatabase::Close() {
    // The loop ends only when each CRecordset::Close takes its recordset out of m_recordsets.
    while (!m_recordsets.empty())
        m_recordsets.back()->CRecordset::Close();
    if (m_hdbc) {
        // An open transaction is rolled back first, because ODBC refuses to disconnect while one
        // is in progress.
        SQLEndTran(SQL_HANDLE_DBC, m_hdbc, SQL_ROLLBACK);
        SQLDisconnect(m_hdbc);
    }
    if (m_pWatch) {
        UnwatchConnection(m_pWatch);
        m_pWatch.reset();
    }
    Free();
    m_strConnect.Empty();
    m_dialect = CDbDialect();
    m_bTransactions = FALSE;
    // The lost and commit-unknown marks end with the connection.
    m_bConnectionLost = FALSE;
    m_bCommitUnknown = FALSE;
}

CString CDatabase::GetDatabaseName() const {
    if (!m_hdbc)
        return CString();
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!Succeeded(SQLGetInfoW(m_hdbc, SQL_DATABASE_NAME, name, sizeof(name), &length)))
        return CString();
    return WideToText(name, std::min<size_t>(size_t(length) / sizeof(SQLWCHAR), 255));
}

void CDatabase::ThrowDBException(short retCode, void* hstmt) {
    AfxThrowDBException(retCode, this, hstmt);
}

void* CDatabase::AllocStatement() {
    if (!m_hdbc)
        AfxThrowDBException(SQL_INVALID_HANDLE, CString());
    if (!IsOpen()) {
        // Said as the driver says it, so that callers asking IsConnectionLost learn it too.
        auto* e = new CDBException(AFX_SQL_ERROR);
        e->m_strError = "Соединение с сервером базы данных потеряно.\n";
        e->m_strStateNativeOrigin = "State:08003,Native:0,Origin:\n";
        throw e;
    }
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &hstmt);
    if (!Succeeded(rc))
        ThrowDBException(rc);
    // The query time-out is set per statement; BusyCall's cut time comes from the same
    // m_dwQueryTimeout.
    ++m_nStatements;
    if (m_dwQueryTimeout != 0)
        SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(uintptr_t(m_dwQueryTimeout)), 0);
    return hstmt;
}

// Binds each parameter as input number i+1, from its own buffer in buffers and with its length or
// SQL_NULL_DATA in lengths. The driver keeps pointers into both until the statement runs, so the
// caller must keep them alive and unchanged until then; both are sized once here, before any
// address is taken.
void CDatabase::BindParameters(void* hstmt, const std::vector<CDatabaseParam>& params,
                               std::vector<std::vector<char>>& buffers,
                               std::vector<long>& lengths) {
    buffers.assign(params.size(), {});
    lengths.assign(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        const CDatabaseParam& p = params[i];
        std::vector<char>& buffer = buffers[i];
        SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, digits = 0;
        SQLULEN columnSize = 1;
        switch (p.GetKind()) {
            case CDatabaseParam::kInteger: {
                long long v = p.GetInteger();
                // Values within 32 bits go as SQL_INTEGER, others as SQL_BIGINT: 3000000000 is
                // bound as an 8-byte BIGINT.
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    int32_t v32 = int32_t(v);
                    buffer.resize(sizeof v32);
                    std::memcpy(buffer.data(), &v32, sizeof v32);
                    cType = SQL_C_SLONG;
                    sqlType = SQL_INTEGER;
                    columnSize = 10;
                } else {
                    buffer.resize(sizeof v);
                    std::memcpy(buffer.data(), &v, sizeof v);
                    cType = SQL_C_SBIGINT;
                    sqlType = SQL_BIGINT;
                    columnSize = 19;
                }
                break;
            }
            case CDatabaseParam::kDouble: {
                double v = p.GetDouble();
                buffer.resize(sizeof v);
                std::memcpy(buffer.data(), &v, sizeof v);
                cType = SQL_C_DOUBLE;
                sqlType = SQL_DOUBLE;
                columnSize = 15;
                break;
            }
            case CDatabaseParam::kText: {
                // The driver would cut the text at the NUL and report success.
                if (!m_dialect.TextHoldsNul() &&
                    p.GetText().str().find('\0') != std::string::npos) {
                    CString text;
                    text.Format(
                        "Текстовое значение параметра %d содержит нулевой символ, "
                        "который сервер не может сохранить.\n",
                        int(i + 1));
                    AfxThrowDBException(AFX_SQL_ERROR, text);
                }
                std::u16string w = m_dialect.ToServerText(p.GetText());
                // The buffer also holds the terminator, but the length passed counts only the
                // text, in bytes: 5000 UTF-16 units give a length of 10000 and, being over 4000,
                // the long type.
                buffer.resize((w.size() + 1) * sizeof(char16_t));
                std::memcpy(buffer.data(), w.c_str(), buffer.size());
                cType = SQL_C_WCHAR;
                sqlType = w.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                columnSize = std::max<size_t>(w.size(), 1);
                lengths[i] = long(w.size() * sizeof(char16_t));
                break;
            }
            case CDatabaseParam::kBinary: {
                const auto& b = p.GetBinary();
                buffer.assign(b.begin(), b.end());
                // An empty value still gets a one-byte buffer so the driver has an address, with
                // its length 0.
                if (buffer.empty())
                    buffer.resize(1);
                cType = SQL_C_BINARY;
                sqlType = b.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
                columnSize = std::max<size_t>(b.size(), 1);
                lengths[i] = long(b.size());
                break;
            }
            case CDatabaseParam::kTimeStamp: {
                const DBTimeStamp& t = p.GetTimeStamp();
                SQL_TIMESTAMP_STRUCT ts{
                    SQLSMALLINT(t.year), t.month, t.day, t.hour, t.minute, t.second, t.fraction};
                buffer.resize(sizeof ts);
                std::memcpy(buffer.data(), &ts, sizeof ts);
                cType = SQL_C_TYPE_TIMESTAMP;
                sqlType = SQL_TYPE_TIMESTAMP;
                // 23 characters and 3 fraction digits fit "yyyy-mm-dd hh:mm:ss.fff".
                columnSize = 23;
                digits = 3;
                break;
            }
            case CDatabaseParam::kNull:
                break;
        }
        // A null of any kind is sent as SQL_NULL_DATA. A kNull parameter keeps the char and
        // varchar defaults and gets a buffer the size of a double only so that its pointer is not
        // null.
        if (p.IsNull()) {
            lengths[i] = SQL_NULL_DATA;
            if (buffer.empty())
                buffer.resize(sizeof(double));
        } else if (cType != SQL_C_WCHAR && cType != SQL_C_BINARY) {
            // Fixed-size values report their buffer size; text and binary values set their lengths
            // above.
            lengths[i] = long(buffer.size());
        }
        SQLRETURN rc =
            SQLBindParameter(hstmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType,
                             columnSize, digits, buffer.data(), SQLLEN(buffer.size()), &lengths[i]);
        if (!Succeeded(rc))
            ThrowDBException(rc, hstmt);
    }
}

namespace {

/// Appends the statement's informational messages, less the SQL Server driver's prefix.
void CollectMessages(SQLHSTMT hstmt, CStringArray* messages) {
    if (!messages || !hstmt)
        return;
    for (SQLSMALLINT record = 1;; ++record) {
        DiagRecord diag;
        if (!ReadDiagRecord(SQL_HANDLE_STMT, hstmt, record, diag))
            break;
        diag.message.Replace("[Microsoft][ODBC SQL Server Driver][SQL Server]", "");
        messages->Add(diag.message);
    }
}

}  // namespace

// Runs a batch directly and walks through every result it produces, reading and dropping rows.
// With changed, the batch must be one statement that returns no rows and whose row count the
// driver knows; anything else is refused by an exception. The statement handle is cancelled and
// freed on any exception, and freed after success.
void CDatabase::ExecuteBatch(LPCTSTR sql, const std::vector<CDatabaseParam>* params,
                             CStringArray* messages, long* changed) {
    if (!sql)
        AfxThrowInvalidArgException();
    auto refuse = [](const char* why) {
        AfxThrowDBException(AFX_SQL_ERROR,
                            CString("Нельзя подсчитать изменённые строки: ") + why + ".\n");
    };
    SQLHSTMT hstmt = AllocStatement();
    try {
        std::vector<std::vector<char>> buffers;
        std::vector<long> lengths;
        if (params)
            BindParameters(hstmt, *params, buffers, lengths);
        // Messages from an earlier call are dropped before this batch adds its own.
        if (messages)
            messages->RemoveAll();
        std::u16string text =
            m_dialect.ToServerText(m_dialect.ForDirectRun(m_dialect.ConvertBrackets(CString(sql))));
        SQLRETURN rc;
        // Each attempt runs under its own BusyCall, so a call that hangs is cut by the watchdog;
        // SQL_STILL_EXECUTING only repeats the call.
        do {
            BusyCall busy(*this, hstmt);
            rc = SQLExecDirectW(hstmt, reinterpret_cast<SQLWCHAR*>(text.data()),
                                SQLINTEGER(text.size()));
        } while (rc == SQL_STILL_EXECUTING);
        if (rc == SQL_SUCCESS_WITH_INFO)
            CollectMessages(hstmt, messages);
        // SQL_NO_DATA from the run itself is not an error: ODBC 3 reports it for a searched update
        // or delete that matched no rows.
        if (!Succeeded(rc) && rc != SQL_NO_DATA)
            ThrowDBException(rc, hstmt);
        for (bool first = true;; first = false) {
            SQLSMALLINT columns = 0;
            do {
                rc = SQLNumResultCols(hstmt, &columns);
            } while (rc == SQL_STILL_EXECUTING);
            if (!Succeeded(rc))
                ThrowDBException(rc, hstmt);
            if (changed) {
                // A result after the change's own is another statement's: its count or its rows.
                if (!first)
                    refuse("за оператором следует другой");
                if (columns > 0)
                    refuse("оператор сам возвращает строки");
                SQLLEN rows = -1;
                rc = SQLRowCount(hstmt, &rows);
                if (!Succeeded(rc))
                    ThrowDBException(rc, hstmt);
                *changed = long(rows);
            }
            // Rows are read to the end and dropped, so a failure on any fetch throws here.
            if (columns > 0) {
                auto fetch = [&] {
                    BusyCall busy(*this, hstmt);
                    return SQLFetch(hstmt);
                };
                while ((rc = fetch()) != SQL_NO_DATA) {
                    if (rc == SQL_STILL_EXECUTING)
                        continue;
                    if (!Succeeded(rc))
                        ThrowDBException(rc, hstmt);
                }
            }
            do {
                BusyCall busy(*this, hstmt);
                rc = SQLMoreResults(hstmt);
            } while (rc == SQL_STILL_EXECUTING);
            // SQL_NO_DATA from SQLMoreResults means the batch has no more results.
            if (rc == SQL_NO_DATA)
                break;
            if (rc == SQL_SUCCESS_WITH_INFO)
                CollectMessages(hstmt, messages);
            if (!Succeeded(rc))
                ThrowDBException(rc, hstmt);
        }
        // A count the driver left at -1 is refused only now, after every result has been read.
        if (changed && *changed < 0)
            refuse("драйвер не сообщил их число");
    } catch (...) {
        // Cancelling first asks the driver to stop any processing still going on the statement
        // before its handle is freed.
        SQLCancel(hstmt);
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
}

void CDatabase::ExecuteSQL(LPCTSTR sql) {
    ExecuteBatch(sql, nullptr, nullptr);
}

void CDatabase::ExecuteSQL(LPCTSTR sql, const std::vector<CDatabaseParam>& params) {
    ExecuteBatch(sql, &params, nullptr);
}

long CDatabase::ExecuteSQLCounted(LPCTSTR sql, const std::vector<CDatabaseParam>& params) {
    // changed starts at -1; ExecuteBatch either sets it to the driver's count or throws.
    long changed = -1;
    ExecuteBatch(sql, &params, nullptr, &changed);
    return changed;
}

// Turning autocommit off makes the next statement start a transaction. On success, the
// commit-unknown mark is cleared.
BOOL CDatabase::BeginTrans() {
    if (!IsOpen())
        return FALSE;
    SQLRETURN rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (Succeeded(rc))
        m_bCommitUnknown = FALSE;
    return Succeeded(rc);
}

// Ends the transaction with SQL_COMMIT or SQL_ROLLBACK, then turns autocommit back on. A failure
// leaves its reason in m_strTransactionError. When the connection turns out to be lost, FALSE
// comes back at once without restoring autocommit. A commit cut off this way sets
// m_bCommitUnknown, which lasts until the next BeginTrans or Close, so a following rollback still
// says the outcome is unknown.
BOOL CDatabase::EndTransaction(short how) {
    m_strTransactionError.Empty();
    if (!m_hdbc)
        return FALSE;
    // The server ended the transaction with the connection. The driver may have forgotten it
    // and would report success for sending nothing.
    if (!IsOpen() || DriverSaysDead(m_hdbc)) {
        m_bConnectionLost = TRUE;
        m_strTransactionError = LostTransactionText(m_bCommitUnknown);
        return FALSE;
    }
    SQLRETURN rc;
    {
        // There is no statement handle, so the watchdog can cut this call only through its socket.
        BusyCall busy(*this, nullptr);
        rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, how);
    }
    if (!Succeeded(rc)) {
        // A watchdog cut comes first in the text, followed by the driver's own records.
        if (m_pWatch && m_pWatch->expired) {
            m_bConnectionLost = TRUE;
            m_strTransactionError = TimedOutText(m_dwQueryTimeout);
        }
        for (SQLSMALLINT record = 1;; ++record) {
            DiagRecord diag;
            if (!ReadDiagRecord(SQL_HANDLE_DBC, m_hdbc, record, diag))
                break;
            if (IsConnectionLostState(diag.state))
                m_bConnectionLost = TRUE;
            if (!m_strTransactionError.IsEmpty())
                m_strTransactionError += ' ';
            m_strTransactionError += diag.message;
        }
        // A failure without a lost-connection state still counts as lost when the driver says the
        // connection is dead.
        if (!m_bConnectionLost && DriverSaysDead(m_hdbc))
            m_bConnectionLost = TRUE;
        if (m_bConnectionLost) {
            // The request may have reached the server and been carried out: nobody can say.
            if (how == SQL_COMMIT) {
                m_bCommitUnknown = TRUE;
                if (!m_strTransactionError.IsEmpty())
                    m_strTransactionError += ' ';
                m_strTransactionError += kCommitUnknownText;
            }
            return FALSE;
        }
    }
    SQLRETURN back = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    // TRUE only when both ending the transaction and returning to autocommit succeed.
    return Succeeded(rc) && Succeeded(back);
}

BOOL CDatabase::CommitTrans() {
    return EndTransaction(SQL_COMMIT);
}

BOOL CDatabase::Rollback() {
    return EndTransaction(SQL_ROLLBACK);
}
