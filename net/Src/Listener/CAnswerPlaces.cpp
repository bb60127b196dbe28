#include "CAnswerPlaces.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "CAnswerConnection.h"
#include "CListenThread.h"

// Who gives way when the listener is full.
//
// A connection that has sent nothing yet waits in a room of its own, holding no more than its
// socket; only its first bytes give it one of the places where records are read. So peers that
// connect and say nothing compete only with each other, however many come at once: when the room
// is full, the one that has waited longest with no byte on its way is closed, as it has had the
// longest to speak. A ping or a message comes with its bytes, and a sender has sent some, so
// neither is ever weighed against silent peers.
//
// When the places are full, a connection whose first bytes have come takes the place of one whose
// record is still being read, never the other way round: the one whose peer has sent the fewest
// bytes (read, and waiting to be read), of those alike the one accepted first; one placed within
// kFreshMilliseconds counts kFreshBytes at least, as the rest of its first bytes may be coming.
// What a peer has sent decides, not when: peers that each send a few bytes and stop must outsend
// a sender to take its place, however the sender spaces its pieces.
//
// In the room and in the places alike a peer address has a share, a quarter. A new connection
// whose address holds its share already displaces only that address's own; otherwise, when an
// address holds more than its share, the one holding the most gives way. So one host's flood
// never takes the room or the place of another host's connection; among addresses within their
// shares (many hosts, or one host alone) the rules above decide.

namespace QorNet::Internal {

namespace {

using Connections = std::list<CAnswerConnection*>;
using Address = boost::asio::ip::address;

// Every place's own room is kept free below the bound, so a ping always gets in.
constexpr size_t kBeyondPlaces =
    CListenThread::kMaxHeldBytes - CListenThread::kMaxConnections * CAnswerPlaces::kPlaceBytes;
static_assert(CListenThread::kMaxHeldBytes >
              CListenThread::kMaxConnections * CAnswerPlaces::kPlaceBytes);

size_t BeyondPlace(size_t bytes) {
    return bytes > CAnswerPlaces::kPlaceBytes ? bytes - CAnswerPlaces::kPlaceBytes : 0;
}

/// The address whose connections give way to `newcomer` among `held`, by the shares; none: any.
std::optional<Address> Yielding(const Connections& held, const CAnswerConnection& newcomer,
                                size_t share) {
    std::map<Address, size_t> counts;
    for (const CAnswerConnection* connection : held)
        ++counts[connection->PeerAddress()];
    if (counts[newcomer.PeerAddress()] + 1 > share)
        return newcomer.PeerAddress();
    std::optional<Address> most;
    size_t mostCount = share;
    for (const auto& [address, count] : counts)
        if (count > mostCount) {
            most = address;
            mostCount = count;
        }
    return most;
}

}  // namespace

CAnswerPlaces::CAnswerPlaces(std::atomic<size_t>& held) : m_held(held) {}

bool CAnswerPlaces::Arrive(CAnswerConnection& connection) {
    if (m_waiting.size() >= static_cast<size_t>(CListenThread::kMaxWaiting)) {
        const std::optional<Address> yielding =
            Yielding(m_waiting, connection, CListenThread::kMaxWaiting / kShareDivisor);
        CAnswerConnection* leaving = nullptr;
        for (CAnswerConnection* waiting : m_waiting) {  // the first to come first
            // One whose bytes are here is about to take a place.
            if ((!yielding || waiting->PeerAddress() == *yielding) &&
                waiting->WaitingBytes() == 0) {
                leaving = waiting;
                break;
            }
        }
        if (!leaving)
            return false;
        leaving->Close();  // which leaves the room
    }
    m_waiting.push_back(&connection);
    return true;
}

bool CAnswerPlaces::Enter(CAnswerConnection& connection) {
    m_waiting.remove(&connection);
    if (m_placed.size() >= static_cast<size_t>(CListenThread::kMaxConnections)) {
        const std::optional<Address> yielding =
            Yielding(m_placed, connection, CListenThread::kMaxConnections / kShareDivisor);
        const auto freshSince =
            CAnswerConnection::Clock::now() - std::chrono::milliseconds(kFreshMilliseconds);
        CAnswerConnection* leaving = nullptr;
        size_t leavingSent = 0;
        for (CAnswerConnection* placed : m_placed) {
            if (!placed->IsReading() || (yielding && placed->PeerAddress() != *yielding))
                continue;
            size_t sent = placed->ReadBytes() + placed->WaitingBytes();
            if (placed->PlacedAt() > freshSince)
                sent = std::max(sent, kFreshBytes);
            if (!leaving || sent < leavingSent ||
                (sent == leavingSent && placed->AcceptedAt() < leaving->AcceptedAt())) {
                leaving = placed;
                leavingSent = sent;
            }
        }
        if (!leaving)
            return false;
        leaving->Close();  // which leaves its place
    }
    m_placed.push_back(&connection);
    return true;
}

void CAnswerPlaces::Leave(CAnswerConnection& connection) {
    m_waiting.remove(&connection);
    m_placed.remove(&connection);
}

bool CAnswerPlaces::Hold(size_t from, size_t to) {
    const size_t before = BeyondPlace(from);
    const size_t after = BeyondPlace(to);
    if (after > before && after - before > kBeyondPlaces - m_beyondPlaceBytes)
        return false;
    m_beyondPlaceBytes = m_beyondPlaceBytes - before + after;
    if (to > from)
        m_held += to - from;
    else
        m_held -= from - to;
    return true;
}

}  // namespace QorNet::Internal
