#include "CAnswerPlaces.h"

#include <algorithm>
#include <chrono>

#include "CAnswerConnection.h"
#include "CListenThread.h"

namespace QorNet::Internal {

namespace {

// Every place's own room is kept free below the bound, so a ping always gets in.
constexpr size_t kBeyondPlaces =
    CListenThread::kMaxHeldBytes - CListenThread::kMaxConnections * CAnswerPlaces::kPlaceBytes;
static_assert(CListenThread::kMaxHeldBytes >
              CListenThread::kMaxConnections * CAnswerPlaces::kPlaceBytes);

size_t BeyondPlace(size_t bytes) {
    return bytes > CAnswerPlaces::kPlaceBytes ? bytes - CAnswerPlaces::kPlaceBytes : 0;
}

}  // namespace

CAnswerPlaces::CAnswerPlaces(std::atomic<size_t>& held) : m_held(held) {}

bool CAnswerPlaces::Enter(CAnswerConnection& connection) {
    if (m_placed.size() >= static_cast<size_t>(CListenThread::kMaxConnections)) {
        // How recently a peer sent says little: a sender pausing between pieces is quieter than
        // peers that each sent a few bytes a moment ago. Of peers that sent alike, the one that
        // has had longest to send more is the likeliest to have stopped. A connection just
        // accepted that nothing has been read from may be a ping or a message on its way: it
        // counts as a whole first read, which either fits in, only for as long as its first
        // bytes take to come, so silent peers coming fast do not outweigh a slow sender.
        const auto now = CAnswerConnection::Clock::now();
        const auto freshSince = now - std::chrono::milliseconds(kFreshMilliseconds);
        const auto comingSince = now - std::chrono::milliseconds(kComingMilliseconds);
        CAnswerConnection* leaving = nullptr;
        size_t leavingSent = 0;
        for (CAnswerConnection* placed : m_placed) {
            if (!placed->IsReading())
                continue;
            size_t sent = placed->ReadBytes() + placed->WaitingBytes();
            if (placed->AcceptedAt() > comingSince && placed->ReadBytes() == 0)
                sent = std::max(sent, kReadBytes);
            else if (placed->AcceptedAt() > freshSince)
                sent = std::max(sent, kFreshBytes);
            if (!leaving || sent < leavingSent) {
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
