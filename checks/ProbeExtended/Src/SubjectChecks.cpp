/*
 * Subject-specific checks exported by ProbeExtended; none reads numberParam or textParam. Some
 * write a score computed from key and answer. CheckRoot and CheckCyrCommaOrfo instead preset the
 * maximum and let the return value decide. CheckInterval is a stub, and CheckMatrix is bound to
 * its very code through a symbol alias.
 */
#include <algorithm>
#include <cstring>

#include "AnswerList.h"
#include "ProbeExtended.h"
#include "SpelledList.h"

using namespace Checks::Internal;

// The key must be a prefix of the answer, so an empty key matches any answer.
int32_t CheckRoot(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                  int32_t* score) {
    *score = maxScore;
    const size_t lk = std::strlen(key);
    // Checking the lengths first keeps memcmp within the answer's bytes.
    return std::strlen(answer) >= lk && std::memcmp(answer, key, lk) == 0 ? 1 : 0;
}

// Key characters keep their repeats, while answer characters are sorted and made distinct. The
// score is maxScore - key length + key characters found: key "абв" and answer "аг" give 3 - 3 + 1
// = 1, and "ввааб" becomes а, б, в and gives 3.
int32_t CheckPolitLetter(int32_t maxScore, int32_t, const char*, const char* key,
                         const char* answer, int32_t* score) {
    *score = maxScore;
    CItemArray keyItems;
    CItemArray answerItems;
    SplitSymbols(key, keyItems, false);
    SplitSymbols(answer, answerItems, true);
    // More distinct answer characters than key characters, such as "абвг" for "абв", scores 0.
    if (answerItems.size() > keyItems.size()) {
        *score = 0;
        return 1;
    }
    // Not raised to 0: a key longer than the maximum score can score below zero.
    const int64_t found = CountFoundItems(keyItems, answerItems);
    *score =
        WrapScore(static_cast<int64_t>(maxScore) - static_cast<int64_t>(keyItems.size()) + found);
    return 1;
}

// Compares position by position over the shorter length, ignoring answer characters past the key.
// "cats" scores full for "cat", while "dog" gives 1 - 3 + 0 = -2.
int32_t CheckEnglish(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                     int32_t* score) {
    const size_t lk = std::strlen(key);
    const size_t common = std::min(lk, std::strlen(answer));
    int64_t same = 0;
    for (size_t i = 0; i < common; ++i)
        same += key[i] == answer[i];
    *score = WrapScore(static_cast<int64_t>(maxScore) - static_cast<int64_t>(lk) + same);
    return 1;
}

int32_t CheckCyrCommaOrfo(int32_t maxScore, int32_t, const char*, const char* key,
                          const char* answer, int32_t* score) {
    *score = maxScore;
    return CommaListSpelledLike(key, answer);
}

// With equal lengths, no difference scores the maximum, one or two differences (such as the swap
// in "12354") score one less, and more score 0. With unequal lengths each difference is
// subtracted, down to 0: "1234" for "12345" differs once and scores 1 of 2.
int32_t CheckBiologyB7B8(int32_t maxScore, int32_t, const char*, const char* key,
                         const char* answer, int32_t* score) {
    *score = maxScore;
    std::string k(key);
    std::string a(answer);
    if (k.size() == a.size()) {
        size_t differing = 0;
        for (size_t i = 0; i < k.size(); ++i)
            differing += k[i] != a[i];
        if (differing == 0)
            *score = maxScore;
        else if (differing <= 2)
            *score = WrapScore(static_cast<int64_t>(maxScore) - 1);
        else
            *score = 0;
        return 1;
    }
    // Padding with '$' makes every missing position a difference unless the other text holds a
    // '$' there too.
    const size_t length = std::max(k.size(), a.size());
    k.resize(length, '$');
    a.resize(length, '$');
    int64_t differing = 0;
    for (size_t i = 0; i < length; ++i)
        differing += k[i] != a[i];
    *score = FlooredScore(maxScore, differing);
    return 1;
}

int32_t CheckInterval(int32_t, int32_t, const char*, const char*, const char*, int32_t*) {
    // Never matches and leaves the host's preset score: the host goes on to the next key.
    return 0;
}

// The alias makes CheckMatrix a second symbol for the same code, so any change to CheckInterval
// changes both. The target must be defined in this translation unit under the C name
// "CheckInterval", which the header's extern "C" declaration gives it.
QOR_CHECK_API int32_t CheckMatrix(int32_t, int32_t, const char*, const char*, const char*, int32_t*)
    __attribute__((alias("CheckInterval")));
