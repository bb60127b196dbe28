/*
 * Runs a listening socket on a thread of its own, with its own io_context, and routes the records
 * read from its connections. Start launches Run, which binds, reports the outcome as a phase in
 * State, and then runs the io_context until Stop or an accept failure ends it. WaitReady blocks on
 * State's condition variable until the phase leaves starting. Each accepted connection gets its
 * own CAnswerConnection, and all of them share one CAnswerPlaces, the record limits, and Handle.
 * Handle drops pings, shows messages, and posts every other record to the host window set by
 * SetThreadCommand.
 */
#include "CListenThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "CAnswerConnection.h"
#include "CAnswerPlaces.h"
#include "CAnswerSocket.h"
#include "CException.h"
#include "CNetNotification.h"
#include "CRecordBuffer.h"
#include "Notifier.h"

namespace asio = boost::asio;
using QorNet::Internal::CAnswerConnection;
using QorNet::Internal::CAnswerPlaces;
using QorNet::Internal::CAnswerSocket;

namespace {

// Used when SetLimits is never called: a 16,777,216-byte record limit and a ten-second timeout.
const DWORD kDefaultMaxRecordBytes = 16 * 1024 * 1024;
const DWORD kDefaultTimeoutMilliseconds = 10000;

}  // namespace

// Shared by the owner's thread and the listen thread. The address, port and limits are written
// without a lock, so they must be set before Start. lock guards io, phase, failure and boundPort;
// hostLock guards only the host pair, so posting a record never waits on a phase change.
struct CListenThread::State {
    enum Phase { idle, starting, listening, failed, ended };

    CString address;
    int port = 0;
    DWORD maxRecordBytes = kDefaultMaxRecordBytes;
    DWORD timeoutMilliseconds = kDefaultTimeoutMilliseconds;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> heldBytes{0};

    mutable std::mutex lock;
    std::condition_variable changed;
    // Set by Run under lock so Stop can stop the loop; null before Run sets it and after Run ends.
    asio::io_context* io = nullptr;  // the running thread's, for Stop
    Phase phase = idle;
    CString failure;
    int boundPort = 0;

    std::mutex hostLock;
    HWND host = nullptr;
    UINT hostMessage = 0;

    // Notifies after releasing the lock, so a woken WaitReady can take the lock at once.
    void SetPhase(Phase next, int bound, const CString& reason = CString()) {
        {
            std::lock_guard<std::mutex> guard(lock);
            phase = next;
            boundPort = bound;
            failure = reason;
        }
        changed.notify_all();
    }
};

CListenThread::CListenThread() : m_state(std::make_unique<State>()) {}

CListenThread::~CListenThread() {
    Stop();
}

void CListenThread::SetListenAddress(const CString& address, int port) {
    m_state->address = address;
    m_state->port = port;
}

void CListenThread::SetLimits(DWORD maxRecordBytes, DWORD timeoutMilliseconds) {
    m_state->maxRecordBytes = maxRecordBytes;
    m_state->timeoutMilliseconds = timeoutMilliseconds;
}

void CListenThread::SetThreadCommand(HWND hostThread, UINT message) {
    std::lock_guard<std::mutex> guard(m_state->hostLock);
    m_state->host = hostThread;
    m_state->hostMessage = message;
}

BOOL CListenThread::Start(CString* error) {
    // Assigning a new thread to a joinable std::thread would terminate the process, so an ended
    // thread is joined first and a running one is refused.
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(m_state->lock);
            if (m_state->phase == State::starting || m_state->phase == State::listening) {
                if (error)
                    *error = "Нить ответа уже запущена!";
                return FALSE;
            }
        }
        m_thread.join();  // it ended on its own: binding failed
    }
    // The records it reads are freed later, often on another thread: their long texts must go
    // back to the system then as their buffers do.
    CRecordBuffer::KeepLargeBlocksMapped();
    m_state->stopping = false;
    // Set before the thread exists, so a WaitReady called right after Start cannot see an earlier
    // failed or ended phase and return at once.
    m_state->SetPhase(State::starting, 0);
    try {
        m_thread = std::thread(&CListenThread::Run, this);
    } catch (const std::system_error&) {
        m_state->SetPhase(State::idle, 0);
        if (error)
            *error = "Не могу создать нить ответа!";
        return FALSE;
    }
    return TRUE;
}

// Returns 1 only when listening. It returns 0 on timeout, on failure or after the thread has
// ended, and fills error only for failed: a timeout with the phase still starting gives 0 and
// leaves error untouched.
int CListenThread::WaitReady(DWORD milliseconds, CString* error) {
    std::unique_lock<std::mutex> guard(m_state->lock);
    m_state->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                              [this] { return m_state->phase != State::starting; });
    if (m_state->phase == State::listening)
        return 1;
    if (m_state->phase == State::failed && error)
        *error = m_state->failure;
    return 0;
}

void CListenThread::Stop() {
    if (!m_thread.joinable())
        return;
    // Set before stopping the io_context so Run's loop does not call run again. If Run has not yet
    // published io, it sees this flag and skips the loop.
    m_state->stopping = true;
    {
        // Held while stopping so Run cannot clear the pointer and destroy its io_context in
        // between.
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (m_state->io)
            m_state->io->stop();
    }
    m_thread.join();
}

BOOL CListenThread::IsListening() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->phase == State::listening;
}

int CListenThread::GetPort() const {
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->phase == State::listening ? m_state->boundPort : 0;
}

size_t CListenThread::GetHeldBytes() const {
    return m_state->heldBytes;
}

void CListenThread::Run() {
    State& state = *m_state;
    // Connections still open when the thread ends give their places back as the io_context
    // below destroys them: the places outlive it.
    CAnswerPlaces places(state.heldBytes);
    // Declared after places, so connections still owned by the io_context are destroyed while
    // places still exists.
    asio::io_context io;
    // Without work of its own the io_context would count as stopped between operations.
    auto work = asio::make_work_guard(io);
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.io = &io;
    }
    CAnswerSocket socket(io);
    CString failure;
    if (!socket.Listen(state.address, state.port, failure)) {
        {
            std::lock_guard<std::mutex> guard(state.lock);
            state.io = nullptr;
        }
        state.SetPhase(State::failed, 0, failure);
        return;
    }
    // Reports the port actually bound, which is the one the system chose when port 0 was asked
    // for.
    state.SetPhase(State::listening, socket.GetPort());
    // Settings are taken once: the thread never reads what the owner may still change.
    const DWORD maxRecordBytes = state.maxRecordBytes;
    const DWORD timeoutMilliseconds = state.timeoutMilliseconds;
    // The handlers capture Run's locals by reference, which is valid because they run only inside
    // Run's loop below. The failure handler stops io, which also ends the loop.
    socket.StartAccepting(
        [&](asio::ip::tcp::socket connection) {
            std::make_shared<CAnswerConnection>(
                std::move(connection), maxRecordBytes, timeoutMilliseconds, places,
                [this](CNetNotification* record) { Handle(record); })
                ->Start();
        },
        [&io] { io.stop(); });
    // run returns after an exception thrown from a handler; the loop calls it again until Stop or
    // the failure handler has stopped it.
    while (!state.stopping && !io.stopped()) {
        try {
            io.run();
        } catch (CException* e) {
            e->Delete();  // nothing a peer sends may end the listener
        } catch (...) {
        }
    }
    socket.Close();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.io = nullptr;
    }
    state.SetPhase(State::ended, 0);
}

// Takes ownership of record on every path: it is either deleted here or handed over with a
// successful Post.
void CListenThread::Handle(CNetNotification* record) {
    switch (record->GetType()) {
        case CNetNotification::kPing:
            delete record;
            return;
        case CNetNotification::kMessage:
            // Shown on the notifier's own thread; the listener does not wait for the user.
            AfxMessageBoxLater(record->GetRemark(), MB_OK | MB_ICONINFORMATION);
            delete record;
            return;
        default:
            break;
    }
    // Held across Post so SetThreadCommand cannot change the target while a record is being
    // posted.
    std::lock_guard<std::mutex> guard(m_state->hostLock);
    const bool posted = m_state->host && m_state->hostMessage &&
                        m_state->host->Post(m_state->hostMessage, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(record));
    if (!posted)
        delete record;  // nobody takes it: it must not be lost in memory
}
