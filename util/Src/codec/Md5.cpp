#include "Md5.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace QorUtil::Internal::Digest {

namespace {

// Control sums are taken of every form on every load and save, mostly short texts: a plain
// MD5 here costs a fraction of what setting up a library digest context for each text does.

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

inline uint32_t RotateLeft(uint32_t x, int count) {
    return (x << count) | (x >> (32 - count));
}

inline uint32_t LoadLittleEndian(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Step I (0 to 63) of the compression: its function, message word, constant and shift.
template <int I>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t* words) {
    uint32_t f;
    if constexpr (I < 16)
        f = d ^ (b & (c ^ d));
    else if constexpr (I < 32)
        f = c ^ (d & (b ^ c));
    else if constexpr (I < 48)
        f = b ^ c ^ d;
    else
        f = c ^ (b | ~d);
    constexpr int word = I < 16   ? I
                         : I < 32 ? (5 * I + 1) & 15
                         : I < 48 ? (3 * I + 5) & 15
                                  : (7 * I) & 15;
    a = b + RotateLeft(a + f + kSine[I] + words[word], kShift[I]);
}

// Four steps, the registers turning one place each time.
template <int I>
inline void Steps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* words) {
    Step<I>(a, b, c, d, words);
    Step<I + 1>(d, a, b, c, words);
    Step<I + 2>(c, d, a, b, words);
    Step<I + 3>(b, c, d, a, words);
}

template <int... Quads>
inline void AllSteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* words,
                     std::integer_sequence<int, Quads...>) {
    (Steps<4 * Quads>(a, b, c, d, words), ...);
}

void Compress(uint32_t state[4], const unsigned char* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = LoadLittleEndian(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    AllSteps(a, b, c, d, words, std::make_integer_sequence<int, 16>());
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void LegacyMd5Stream::Reset() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_length = 0;
}

void LegacyMd5Stream::Add(const unsigned char* data, size_t length) {
    if (length == 0)
        return;
    if (m_length < sizeof m_head) {
        const size_t take = std::min<size_t>(length, sizeof m_head - size_t(m_length));
        std::memcpy(m_head + m_length, data, take);
    }
    size_t pending = size_t(m_length % 64);
    m_length += length;
    if (pending) {
        const size_t take = std::min<size_t>(length, 64 - pending);
        std::memcpy(m_pending + pending, data, take);
        data += take;
        length -= take;
        pending += take;
        if (pending < 64)
            return;
        Compress(m_state, m_pending);
    }
    for (; length >= 64; data += 64, length -= 64)
        Compress(m_state, data);
    if (length)
        std::memcpy(m_pending, data, length);
}

void LegacyMd5Stream::Finish(unsigned char digest[16]) const {
    uint32_t state[4] = {m_state[0], m_state[1], m_state[2], m_state[3]};
    const size_t rest = size_t(m_length % 64);
    // The leftover bytes come from the start of the input; the padding counts all L bytes.
    unsigned char tail[128] = {};
    if (rest)
        std::memcpy(tail, m_head, rest);
    tail[rest] = 0x80;
    const size_t tailLength = rest < 56 ? 64 : 128;
    const uint64_t bits = m_length * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
    Compress(state, tail);
    if (tailLength == 128)
        Compress(state, tail + 64);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(state[i] >> (8 * j));
}

void LegacyMd5(const unsigned char* data, size_t length, unsigned char digest[16]) {
    LegacyMd5Stream stream;
    stream.Add(data, length);
    stream.Finish(digest);
}

}  // namespace QorUtil::Internal::Digest
