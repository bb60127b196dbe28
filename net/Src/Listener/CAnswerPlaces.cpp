#include "CAnswerPlaces.h"

#include "CAnswerConnection.h"
#include "CListenThread.h"

namespace QorNet::Internal {

namespace {

// Every place's first read is kept free below the bound, so a ping always gets in.
constexpr size_t kBeyondFirstReads =
    CListenThread::kMaxHeldBytes - CListenThread::kMaxConnections * CAnswerPlaces::kReadBytes;
static_assert(CListenThread::kMaxHeldBytes >
              CListenThread::kMaxConnections * CAnswerPlaces::kReadBytes);

}  // namespace

CAnswerPlaces::CAnswerPlaces(std::atomic<size_t>& held) : m_held(held) {}

void CAnswerPlaces::Enter(CAnswerConnection& connection) {
    // Closing leaves the place, which takes the connection off the list.
    while (m_waiting.size() >= static_cast<size_t>(CListenThread::kMaxConnections))
        m_waiting.front()->Close();
    m_waiting.push_back(&connection);
}

void CAnswerPlaces::Leave(CAnswerConnection& connection) {
    m_waiting.remove(&connection);
}

bool CAnswerPlaces::Take(size_t bytes, bool firstRead) {
    if (!firstRead) {
        if (bytes > kBeyondFirstReads - m_beyondFirstReads)
            return false;
        m_beyondFirstReads += bytes;
    }
    m_held += bytes;
    return true;
}

void CAnswerPlaces::GiveBack(size_t bytes, bool firstRead) {
    if (!firstRead)
        m_beyondFirstReads -= bytes;
    m_held -= bytes;
}

}  // namespace QorNet::Internal
