#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "CString.h"
#include "MessageTarget.h"
#include "QorNetExport.h"
#include "WinTypes.h"

class CNetNotification;

/// The thread that answers other stations. It listens on its port, and for each connection
/// reads one notification, answers at once with the type plus 1000000, then handles the record:
/// a ping is dropped, a message is shown through the notifier without waiting for the user,
/// anything else is posted to the host thread as Post(message, -1, record) and the host deletes
/// the record. A record that is truncated, malformed, larger than the limit or not complete by
/// the time-out closes its connection only; the listener goes on.
///
/// Connections are read side by side, each against its own time-out, so a peer that sends
/// slowly or nothing at all delays no other; records are handled in the order they are
/// complete. A peer that sends nothing within kFirstByteMilliseconds is closed. At most
/// kMaxWaiting connections wait for their first bytes and kMaxConnections are read at once;
/// who gives way when they are full is said in Listener/CAnswerPlaces.cpp. All records not yet
/// handed on hold at most kMaxHeldBytes together, counting everything the listener holds for
/// them; a record that would take more closes its connection.
///
/// The thread belongs to this object: Start runs it, the ready signal tells when it listens (or
/// why it cannot), Stop and the destructor end it and wait for it.
class QOR_NET_API CListenThread {
public:
    /// Connections being read at one time.
    static constexpr int kMaxConnections = 32;
    /// Connections that have sent nothing yet, at one time: each holds only its socket, and a
    /// burst of silent peers larger than the places waits here without touching them.
    static constexpr int kMaxWaiting = 128;
    /// A sender writes its record as soon as it is connected: a peer silent this long is no
    /// sender, and must not hold a place for the whole record time-out.
    static constexpr unsigned kFirstByteMilliseconds = 1000;
    /// The bytes all connections together may hold for records not yet handed on: room for a few
    /// records at the default limit side by side, while peers that each send most of a record
    /// and stop cannot take the listener's memory.
    static constexpr size_t kMaxHeldBytes = 64 * 1024 * 1024;

    /// Defaults: any IPv4 address, a port the system picks, 16 MiB and 10 s per record.
    CListenThread();
    ~CListenThread();
    CListenThread(const CListenThread&) = delete;
    CListenThread& operator=(const CListenThread&) = delete;

    /// Where to listen (a numeric address; empty means any), before Start.
    void SetListenAddress(const CString& address, int port = 0);
    /// The most bytes one record may take and the time one connection may take, before Start.
    /// A record is also refused when the bytes held for the others leave it no room.
    void SetLimits(DWORD maxRecordBytes, DWORD timeoutMilliseconds);

    /// Where received records go; a null target or a zero message takes nothing (the record is
    /// then freed). Takes effect from the next record, also while the thread runs.
    void SetThreadCommand(HWND hostThread, UINT message);

    /// Starts the thread; FALSE when it already runs or cannot be started.
    BOOL Start(CString* error = nullptr);
    /// Waits at most `milliseconds` for the socket to listen. 1 when it listens; 0 on the
    /// time-out, or when binding or listening failed (then with the reason in the error text).
    int WaitReady(DWORD milliseconds, CString* error = nullptr);
    /// Closes the socket and waits until the thread has ended; nothing when it does not run.
    void Stop();

    /// Whether the socket listens now.
    BOOL IsListening() const;
    /// The port the socket is bound to; 0 when it does not listen.
    int GetPort() const;
    /// The bytes held now for records not yet handed on, never above kMaxHeldBytes.
    size_t GetHeldBytes() const;

private:
    struct State;
    void Run();
    void Handle(CNetNotification* record);

    std::unique_ptr<State> m_state;
    std::thread m_thread;
};
