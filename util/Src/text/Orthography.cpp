/*
 * Decides whether two words count as the same despite a spelling slip: after folding letters that
 * are often confused, they are compared by edit distance against a limit that grows with the first
 * word's length.
 */
#include "Orthography.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Orthography {

namespace {

constexpr int kCompared = 40;

CString Normalise(CString word) {
    word.MakeLower();
    word.Replace('ё', 'е');
    word.Replace('й', 'и');
    word.Replace('ъ', 'ь');
    word.Trim();
    return word;
}

long Levenshtein(const CString& a, const CString& b) {
    // Only the first kCompared characters of each word count, which also keeps every index within
    // the fixed-size row.
    const int n = std::min(a.GetLength(), kCompared);
    const int m = std::min(b.GetLength(), kCompared);
    int row[kCompared + 1];
    for (int j = 0; j <= m; ++j)
        row[j] = j;
    for (int i = 1; i <= n; ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= m; ++j) {
            const int above = row[j];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[m];
}

}  // namespace

int IsLike(const CString& word, const CString& other, long& allowed, long& distance) {
    const CString a = Normalise(word);
    const CString b = Normalise(other);
    // Example: a normalised first word of 6 characters allows (6+2)/4+1 = 3 edits, and one of 1
    // character allows 1.
    allowed = (a.GetLength() + 2) / 4 + 1;
    distance = INT_MAX;
    // When the lengths differ by more than the allowed number, the distance cannot fit. It then
    // stays INT_MAX and the result is 0 without being computed.
    if (allowed >= std::abs(a.GetLength() - b.GetLength()))
        distance = Levenshtein(a, b);
    return allowed >= distance ? 1 : 0;
}

}  // namespace Orthography
