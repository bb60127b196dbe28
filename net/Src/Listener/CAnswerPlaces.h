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
    /// A connection accepted this short while ago has not been judged yet: its peer may not have
    /// had the time to send its first bytes, or they may not have been looked at.
    static constexpr unsigned kFreshMilliseconds = 250;
    /// What a fresh connection counts as having sent at least: the smallest whole record.
    static constexpr size_t kFreshBytes = 24;
    /// A connection accepted this short while ago that nothing has been read from counts as a
    /// whole first read: a ping or a message may be on its way.
    static constexpr unsigned kComingMilliseconds = 25;

    /// `held` gets the bytes held now, for other threads to read.
    explicit CAnswerPlaces(std::atomic<size_t>& held);
    CAnswerPlaces(const CAnswerPlaces&) = delete;
    CAnswerPlaces& operator=(const CAnswerPlaces&) = delete;

    /// Gives the connection a place. When none is free, a connection whose record is still being
    /// read is closed to make room, never the new one: the one whose peer has sent the fewest
    /// bytes, of those alike the one accepted first, a fresh one counting kFreshBytes at least,
    /// or kReadBytes while nothing has been read from it within kComingMilliseconds.
    /// What a peer has sent decides, not when: peers that each send a few bytes and stop cannot
    /// displace one that has sent more, however recently they came. false when every place holds
    /// a record already whole and being answered.
    bool Enter(CAnswerConnection& connection);
    /// Gives the place back; nothing when the connection holds none.
    void Leave(CAnswerConnection& connection);

    /// A connection with a place goes from holding `from` bytes to holding `to`. The first
    /// kPlaceBytes of each place are always granted (room for them is kept free); more is
    /// granted while the total stays in bounds. false, with nothing changed, when it is not.
    bool Hold(size_t from, size_t to);

private:
    std::list<CAnswerConnection*> m_placed;  // in the order they came
    std::atomic<size_t>& m_held;
    size_t m_beyondPlaceBytes = 0;
};

}  // namespace QorNet::Internal
