#include "CAnswerPlaces.h"

#include <optional>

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
        // A peer that has sent nothing is no sender yet; among senders, the one quiet longest is
        // the likeliest to have stopped.
        CAnswerConnection* leaving = nullptr;
        std::optional<CAnswerConnection::Clock::time_point> leavingHeard;
        for (CAnswerConnection* placed : m_placed) {
            if (!placed->IsReading())
                continue;
            const auto heard = placed->LastByteAt();
            if (!heard) {
                leaving = placed;
                break;
            }
            if (!leaving || *heard < *leavingHeard) {
                leaving = placed;
                leavingHeard = heard;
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
