#pragma once

#include <atomic>
#include <cstddef>
#include <list>

namespace QorNet::Internal {

class CAnswerConnection;

/// What the listener's connections share: room for those that have sent nothing yet, places for
/// those being read, and the bytes held for their records. Who gives way when they are full is
/// decided, and explained, in CAnswerPlaces.cpp. Touched only on the listen thread; the held
/// bytes are also published for others.
class CAnswerPlaces {
public:
    /// The bytes a connection reads at a time, and the first read of each place: a ping or a
    /// message fits in it whole.
    static constexpr size_t kReadBytes = 64 * 1024;
    /// What each place may hold whatever the others hold: room for its first read and for the
    /// record loaded from it, so a ping always gets in.
    static constexpr size_t kPlaceBytes = 2 * kReadBytes;
    /// A connection that got its place this short while ago has not been judged yet: the rest of
    /// its first bytes may still be coming, or they may not have been looked at.
    static constexpr unsigned kFreshMilliseconds = 250;
    /// What a fresh connection counts as having sent at least: the smallest whole record.
    static constexpr size_t kFreshBytes = 24;
    /// One peer address's share of the room and of the places: a quarter.
    static constexpr size_t kShareDivisor = 4;

    /// `held` gets the bytes held now, for other threads to read.
    explicit CAnswerPlaces(std::atomic<size_t>& held);
    CAnswerPlaces(const CAnswerPlaces&) = delete;
    CAnswerPlaces& operator=(const CAnswerPlaces&) = delete;

    /// Takes a connection just accepted into the room of those that have sent nothing, closing
    /// one that still has not to make room; false when none can give way.
    bool Arrive(CAnswerConnection& connection);
    /// Moves a connection whose first bytes have come from the room to a place, closing one whose
    /// record is still being read to make room, never the new one; false when none can give way.
    bool Enter(CAnswerConnection& connection);
    /// Gives the room or the place back; nothing when the connection holds neither.
    void Leave(CAnswerConnection& connection);

    /// A connection with a place goes from holding `from` bytes to holding `to`. The first
    /// kPlaceBytes of each place are always granted (room for them is kept free); more is
    /// granted while the total stays in bounds. false, with nothing changed, when it is not.
    bool Hold(size_t from, size_t to);

private:
    std::list<CAnswerConnection*> m_waiting;  // in the order they came
    std::list<CAnswerConnection*> m_placed;   // in the order they got their places
    std::atomic<size_t>& m_held;
    size_t m_beyondPlaceBytes = 0;
};

}  // namespace QorNet::Internal
