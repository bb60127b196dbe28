#pragma once

#include <atomic>
#include <cstddef>
#include <list>

namespace QorNet::Internal {

class CAnswerConnection;

/// What the listener's connections share: their places and the bytes held for their records.
/// Touched only on the listen thread; the held bytes are also published for others.
class CAnswerPlaces {
public:
    /// The bytes a connection reads at a time, and the first read of each place: a ping or a
    /// message fits in it whole.
    static constexpr size_t kReadBytes = 64 * 1024;
    /// What each place may hold whatever the others hold: room for its first read and for the
    /// record loaded from it, so a ping always gets in.
    static constexpr size_t kPlaceBytes = 2 * kReadBytes;

    /// `held` gets the bytes held now, for other threads to read.
    explicit CAnswerPlaces(std::atomic<size_t>& held);
    CAnswerPlaces(const CAnswerPlaces&) = delete;
    CAnswerPlaces& operator=(const CAnswerPlaces&) = delete;

    /// Gives the connection a place. When none is free, a connection whose record is still being
    /// read is closed to make room, never the new one: the one that has waited longest without
    /// sending a byte, or when each has sent some, the one whose last byte came longest ago.
    /// false when every place holds a record already whole and being answered.
    bool Enter(CAnswerConnection& connection);
    /// Gives the place back; nothing when the connection holds none.
    void Leave(CAnswerConnection& connection);

    /// A connection with a place goes from holding `from` bytes to holding `to`. The first
    /// kPlaceBytes of each place are always granted (room for them is kept free); more is
    /// granted while the total stays in bounds. false, with nothing changed, when it is not.
    bool Hold(size_t from, size_t to);

private:
    std::list<CAnswerConnection*> m_placed;  // oldest first
    std::atomic<size_t>& m_held;
    size_t m_beyondPlaceBytes = 0;
};

}  // namespace QorNet::Internal
