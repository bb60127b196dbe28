// Checks in which the order of characters matters only partly or not at all.
#include <bitset>
#include <cstring>
#include <string_view>

#include "NumberText.h"
#include "ProbeB.h"

using namespace Checks::Internal;

namespace {

// The set of distinct byte values in a text, so "3211" and "123" give the same set {1, 2, 3}. The
// cast to unsigned char puts bytes above 0x7F, such as code page 1251 letters, at indexes 128 to
// 255 rather than negative ones.
std::bitset<256> Characters(std::string_view text) {
    std::bitset<256> set;
    for (char c : text)
        set.set(static_cast<unsigned char>(c));
    return set;
}

// Whether P's character i occurs among A's characters from..to (positions A lacks match nothing).
bool OccursIn(char c, std::string_view answer, size_t from, size_t to) {
    // Clamping lets callers pass a range that runs past the answer's end. A `from` at or beyond
    // the clamped end gives false.
    to = std::min(to, answer.size());
    for (size_t j = from; j < to; ++j)
        if (answer[j] == c)
            return true;
    return false;
}

}  // namespace

int32_t CheckSymbolsRepeated(int32_t maxScore, int32_t numberParam, const char*, const char* key,
                             const char* answer, int32_t* score) {
    // Identical texts score the maximum before any set arithmetic.
    if (std::strcmp(key, answer) == 0) {
        *score = maxScore;
        return 1;
    }
    const std::bitset<256> k = Characters(key);
    const std::bitset<256> a = Characters(answer);
    const int64_t keyCount = static_cast<int64_t>(k.count());
    const int64_t found = static_cast<int64_t>((k & a).count());
    // `missing` counts distinct key characters absent from the answer, and `foreign` counts
    // distinct answer characters absent from the key. Repeats never count twice.
    const int64_t missing = keyCount - found;
    const int64_t foreign = static_cast<int64_t>((a & ~k).count());
    const int64_t m = maxScore;

    int64_t s = 0;
    // Run at once so that each return ends the rules in their order. When no rule assigns s, the
    // score stays 0. Key "123", answer "124": found 2, foreign 1, so the foreign + found rule
    // gives 2 - 1 = 1 whatever numberParam is.
    [&] {
        // With every key character present and none foreign, the maximum set here survives. Either
        // numberParam 0 returns it at once, or foreign + found equals keyCount below.
        if (found == keyCount) {
            if (foreign == 0)
                s = m;
            // numberParam 100 never takes this branch. Key "123", answer "1234", numberParam 1:
            // foreign 1 gives 2 - 1 = 1.
            if (foreign == numberParam && numberParam != 100) {
                s = m - foreign;
                return;
            }
        }
        if (found != 0 && foreign + found == keyCount) {
            s = m - foreign;
            return;
        }
        if (found == keyCount)
            return;
        // Key "123", answer "45": found 0 skips the substitution rule, and 2 - 3 - 2 = -3 is
        // raised to 0 afterwards.
        if (numberParam == 100) {
            s = m - missing - foreign;
            return;
        }
        // Key "123", answer "12", numberParam 1: found 2 = 3 - 1 with nothing foreign, so the
        // score is one below the maximum.
        if (found == keyCount - numberParam && foreign == 0)
            s = m - 1;
    }();
    *score = s < 0 ? 0 : static_cast<int32_t>(s);
    return 1;
}

int32_t CheckSequencePairsCombinations(int32_t maxScore, int32_t, const char*, const char* key,
                                       const char* answer, int32_t* score) {
    *score = 0;
    const std::string_view whole(key);
    const std::string_view a(answer);
    const size_t hash = whole.find('#');
    // A '#' at position 0 leaves the whole key as the piece, so "#АБВГ" keeps five characters and
    // fails the even-length test.
    const std::string_view p =
        hash != std::string_view::npos && hash > 0 ? whole.substr(0, hash) : whole;
    const size_t n = p.size();
    const size_t la = a.size();
    // Any alternative after '#' written out in full is accepted.
    if (!a.empty() && la == n && whole.find(a) != std::string_view::npos) {
        *score = maxScore;
        return 1;
    }
    // An odd piece cannot split into halves, so there is no match and the score is 0.
    if (n % 2 != 0)
        return 0;
    const size_t h = n / 2;
    // For each first-half key position, counts whether its character appears anywhere among the
    // answer's first h positions. Order inside a half does not matter.
    int64_t first = 0;
    for (size_t i = 0; i < h; ++i)
        first += OccursIn(p[i], a, 0, h);
    const int64_t half = static_cast<int64_t>(h);
    // An answer one character short with its first half complete is still judged.
    if (!(n == la + 1 && first == half)) {
        // Otherwise a shorter answer, or one lacking two first-half characters, ends with score 0
        // but still returns 1. Key "АБВГ", answer "АБ": 4 > 2.
        if (n > la || first < half - 1)
            return 1;
    }
    int64_t second = 0;
    for (size_t i = h; i < n; ++i)
        second += OccursIn(p[i], a, h, la);
    // A longer answer loses one. Key "АБВГ", answer "АБВГД": first 2, second 2 (В and Г among
    // "ВГД"), less 1 gives 3 = n - 1, so maxScore - 1. Answer "АВБГ": first 1, second 1, t 2,
    // score 0.
    const int64_t t = first + second - (la > n ? 1 : 0);
    if (t == static_cast<int64_t>(n))
        *score = maxScore;
    else if (t == static_cast<int64_t>(n) - 1)
        *score = WrapScore(static_cast<int64_t>(maxScore) - 1);
    return 1;
}
