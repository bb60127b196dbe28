#pragma once

#include <atomic>
#include <cstddef>
#include <list>

namespace QorNet::Internal {

class CAnswerConnection;

/// What the listener's connections being read share: their places and the bytes held for their
/// records. Touched only on the listen thread; the held bytes are also published for others.
class CAnswerPlaces {
public:
    /// The bytes a connection asks for at a time, and the first read of each place: a ping or a
    /// message fits in it whole.
    static constexpr size_t kReadBytes = 64 * 1024;

    /// `held` gets the bytes held now, for other threads to read.
    explicit CAnswerPlaces(std::atomic<size_t>& held);
    CAnswerPlaces(const CAnswerPlaces&) = delete;
    CAnswerPlaces& operator=(const CAnswerPlaces&) = delete;

    /// Gives the connection a place; when none is free, the connection that has waited longest
    /// without a whole record is closed to make room, never the new one.
    void Enter(CAnswerConnection& connection);
    /// Gives the place back; nothing when the connection holds none.
    void Leave(CAnswerConnection& connection);

    /// Bytes for a record being read. A place's first read is always granted (room for every
    /// place's first read is kept free); more is granted while the total stays in bounds.
    bool Take(size_t bytes, bool firstRead);
    void GiveBack(size_t bytes, bool firstRead);

private:
    std::list<CAnswerConnection*> m_waiting;  // oldest first
    std::atomic<size_t>& m_held;
    size_t m_beyondFirstReads = 0;
};

}  // namespace QorNet::Internal
