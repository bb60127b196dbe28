// Checks that compare the answer with the key position by position.
#include <algorithm>
#include <cstring>
#include <string>

#include "AnswerList.h"
#include "ProbeB.h"

using namespace Checks::Internal;

namespace {

// Keeps each character not listed in drop, in order.
std::string WithoutChars(const char* text, const char* drop) {
    std::string out;
    for (; *text; ++text)
        if (!std::strchr(drop, *text))
            out += *text;
    return out;
}

// Compares only the shared length; callers charge the length difference their own way.
template <typename Sequence>
int64_t DifferingPositions(const Sequence& key, const Sequence& answer) {
    const size_t common = std::min(key.size(), answer.size());
    int64_t differing = 0;
    for (size_t i = 0; i < common; ++i)
        differing += !(key[i] == answer[i]);
    return differing;
}

// Unsorted, so item positions keep the written order.
CItemArray ListItems(const char* text) {
    CItemArray items;
    SplitByDelimiter(text, ',', items, false);
    return items;
}

// The score never goes below 0; above the 32-bit range it wraps as the host's integers do.
int32_t NotNegative(int64_t score) {
    return std::max(WrapScore(score), 0);
}

// An answer written without commas, or with blanks, in the key's comma-separated form.
std::string WithCommas(const char* answer) {
    // "1 2 3" and "12,3" both become "1,2,3": blanks go, a comma goes between adjacent non-commas,
    // and a trailing comma is dropped.
    const std::string bare = WithoutChars(answer, " ");
    std::string out;
    for (size_t i = 0; i < bare.size(); ++i) {
        out += bare[i];
        if (i + 1 < bare.size() && bare[i] != ',' && bare[i + 1] != ',')
            out += ',';
    }
    if (!out.empty() && out.back() == ',')
        out.pop_back();
    return out;
}

// "2" matches exactly two errors, "3-5" three to five.
bool MatchesErrorSpec(const std::string& part, int64_t errors) {
    // With errors=4, "3-5" matches and "4" matches, but "2" does not.
    const size_t dash = part.find('-');
    if (dash == std::string::npos)
        return ReadLong(part.c_str()) == errors;
    const int64_t low = ReadLong(part.substr(0, dash).c_str());
    const int64_t high = ReadLong(part.c_str() + dash + 1);
    return low <= errors && errors <= high;
}

}  // namespace

// A longer answer costs exactly 1; a shorter one costs each missing character. Key "abcd" against
// "abxd" gives 1 error, against "ab" gives 2.
int32_t CheckInplaceSymbol(int32_t maxScore, int32_t, const char*, const char* key,
                           const char* answer, int32_t* score) {
    const std::string_view k(key);
    const std::string_view a(answer);
    const int64_t lengthErrors =
        k.size() >= a.size() ? static_cast<int64_t>(k.size() - a.size()) : 1;
    *score = FlooredScore(maxScore, DifferingPositions(k, a) + lengthErrors);
    return 1;
}

// Items are compared position by position after an unsorted comma split.
int32_t CheckInplaceList(int32_t maxScore, int32_t, const char*, const char* key,
                         const char* answer, int32_t* score) {
    const CItemArray k = ListItems(key);
    const CItemArray a = ListItems(answer);
    // A longer answer costs nothing.
    const int64_t missing = k.size() > a.size() ? static_cast<int64_t>(k.size() - a.size()) : 0;
    *score = FlooredScore(maxScore, DifferingPositions(k, a) + missing);
    return 1;
}

// Errors are the key length minus the equal positions, so extra answer characters cost nothing.
// Key "abc" against "abxyz" gives 1 error.
int32_t CheckSymbolSequence(int32_t maxScore, int32_t, const char*, const char* key,
                            const char* answer, int32_t* score) {
    const std::string_view k(key);
    const std::string_view a(answer);
    const int64_t equal =
        static_cast<int64_t>(std::min(k.size(), a.size())) - DifferingPositions(k, a);
    *score = FlooredScore(maxScore, static_cast<int64_t>(k.size()) - equal);
    return 1;
}

int32_t CheckListSequence(int32_t maxScore, int32_t, const char*, const char* key,
                          const char* answer, int32_t* score) {
    const CItemArray k = ListItems(key);
    const CItemArray a = ListItems(answer);
    const int64_t equal =
        static_cast<int64_t>(std::min(k.size(), a.size())) - DifferingPositions(k, a);
    *score = FlooredScore(maxScore, static_cast<int64_t>(k.size()) - equal);
    return 1;
}

// Mode 0 charges mismatches plus the length difference either way. Mode 3 bands that total, and
// mode 100 charges maxScore for a longer answer. Any other numberParam leaves errors at maxScore.
// In mode 3 with key length 6, a total of 2 costs 1, 3 costs 2, and 4 costs 6.
int32_t CheckInplaceSymbolWithLength(int32_t maxScore, int32_t numberParam, const char*,
                                     const char* key, const char* answer, int32_t* score) {
    const std::string_view k(key);
    const std::string_view a(answer);
    const int64_t lk = static_cast<int64_t>(k.size());
    const int64_t la = static_cast<int64_t>(a.size());
    const int64_t mismatches = DifferingPositions(k, a);
    int64_t errors = maxScore;
    if (numberParam == 0) {
        errors = mismatches + std::abs(lk - la);
    } else if (numberParam == 3) {
        // The whole key wrong loses the key's length even when that is 3.
        const int64_t e = mismatches + std::abs(lk - la);
        if (e == lk)
            errors = lk;
        else if (e == 0)
            errors = 0;
        else if (e > 3)
            errors = lk;
        else if (e <= 2)
            errors = 1;
        else
            errors = 2;
    } else if (numberParam == 100) {
        errors = mismatches + (la > lk ? maxScore : lk - la);
    }
    *score = FlooredScore(maxScore, errors);
    return 1;
}

int32_t CheckNumberInplace(int32_t maxScore, int32_t, const char*, const char* key,
                           const char* answer, int32_t* score) {
    *score = 0;
    const std::string k = WithoutChars(key, " ");
    std::string a = WithoutChars(answer, " ");
    if (k == a) {
        *score = maxScore;
        return 1;
    }
    // A longer answer costs one point. Padding with '$' makes each missing character a mismatch.
    // With maxScore 5, key "12345" against "12045" gives d=1, so 4. Beyond 3 mismatches the value
    // is 0 before the extra is applied.
    const int64_t extra = a.size() > k.size() ? -1 : 0;
    if (a.size() < k.size())
        a.resize(k.size(), '$');
    int64_t equal = 0;
    for (size_t i = 0; i < k.size(); ++i)
        equal += k[i] == a[i];
    const int64_t d = static_cast<int64_t>(k.size()) - equal;
    int64_t value = 0;
    if (d == 0)
        value = maxScore;
    else if (d == 1)
        value = static_cast<int64_t>(maxScore) - 1;
    else if (d <= 3)
        value = static_cast<int64_t>(maxScore) - 2;
    *score = NotNegative(value + extra);
    return 1;
}

int32_t CheckInplaceSymbolEx(int32_t maxScore, int32_t numberParam, const char* textParam,
                             const char* key, const char* answer, int32_t* score) {
    // The answer is first put in the key's comma form. If it is still longer than the key, it
    // scores 0 and still returns 1.
    const std::string a = WithCommas(answer);
    if (a.size() > std::strlen(key)) {
        *score = 0;
        return 1;
    }
    return CheckInplaceSymbol(maxScore, numberParam, textParam, key, a.c_str(), score);
}

int32_t CheckInplaceListEx(int32_t maxScore, int32_t numberParam, const char* textParam,
                           const char* key, const char* answer, int32_t* score) {
    const std::string a = WithCommas(answer);
    if (a.size() > std::strlen(key)) {
        *score = 0;
        return 1;
    }
    return CheckInplaceList(maxScore, numberParam, textParam, key, a.c_str(), score);
}

int32_t CheckSequence(int32_t maxScore, int32_t numberParam, const char*, const char* key,
                      const char* answer, int32_t* score) {
    *score = maxScore;
    const std::string k(key);
    std::string a(answer);
    // With no tolerance, the answer only has to start with the key, and the score stays maxScore.
    if (numberParam <= 0)
        return a.compare(0, k.size(), k) == 0 ? 1 : 0;
    if (a == k)
        return 1;
    // The answer is cut or padded with '*' to the key's length. With maxScore 3, numberParam 2,
    // key "abcd" and answer "abxde": the cut "abxd" differs in 1 position, so 2, then minus 1 for
    // the cut gives 1.
    int64_t tooLong = 0;
    if (a.size() > k.size()) {
        a.resize(k.size());
        tooLong = 1;
    } else {
        a.resize(k.size(), '*');
    }
    const int64_t differing = DifferingPositions(k, a);
    const int64_t value = differing > numberParam ? 0 : static_cast<int64_t>(maxScore) - 1;
    *score = NotNegative(value - tooLong);
    return 1;
}

int32_t CheckOrderedSequenceNoExtra(int32_t maxScore, int32_t, const char*, const char* key,
                                    const char* answer, int32_t* score) {
    *score = 0;
    const std::string_view k(key);
    const std::string_view a(answer);
    // A shorter answer scores 0 and returns 0. A longer one costs one extra error.
    if (a.size() < k.size())
        return 0;
    *score = FlooredScore(maxScore, DifferingPositions(k, a) + (a.size() > k.size() ? 1 : 0));
    return 1;
}

int32_t CheckUnorderedSequenceNoExtra(int32_t maxScore, int32_t, const char*, const char* key,
                                      const char* answer, int32_t* score) {
    *score = 0;
    // Separators are stripped. Each missing character and each answer character absent from the
    // key costs one. Key "a,b,c" against "a x" gives 5-1-1=3 for maxScore 5.
    const std::string k = WithoutChars(key, " ,-;");
    const std::string a = WithoutChars(answer, " ,-;");
    if (a.size() > k.size())
        return 0;
    int64_t value = static_cast<int64_t>(maxScore) - static_cast<int64_t>(k.size() - a.size());
    for (char c : a)
        value -= k.find(c) == std::string::npos ? 1 : 0;
    *score = NotNegative(value);
    return 1;
}

int32_t CheckNumberEqualOrLess(int32_t maxScore, int32_t, const char* textParam, const char* key,
                               const char* answer, int32_t* score) {
    *score = 0;
    const std::string_view k(key);
    const std::string_view a(answer);
    // A longer answer scores 0 but returns 1.
    if (a.size() > k.size())
        return 1;
    if (a == k) {
        *score = maxScore;
        return 1;
    }
    const int64_t errors = DifferingPositions(k, a) + static_cast<int64_t>(k.size() - a.size());
    const std::string_view rules(textParam);
    // Without rules the error count goes to FlooredScore, yet the return is 0.
    if (rules.empty()) {
        *score = FlooredScore(maxScore, errors);
        return 0;
    }

    // Rules "P>E;P>E1-E2;...": the first whose error part covers the count costs P points.
    std::string token;
    int64_t penalty = 0;
    bool collecting = false;
    bool afterGreater = false;
    bool ruleClosed = false;
    // '=' is ignored. For "1>1;2>2-3", the first rule gives penalty 1 for exactly 1 error. The
    // unterminated second rule is checked after the loop and gives penalty 2 for 2 to 3 errors.
    for (size_t i = 0; i < rules.size(); ++i) {
        const char c = rules[i];
        if (c == '=')
            continue;
        if (c == '>') {
            penalty = ReadLong(token.c_str());
            token.clear();
            collecting = false;
            afterGreater = true;
        } else if (c == ';') {
            const std::string part = token;
            token.clear();
            collecting = true;
            afterGreater = false;
            ruleClosed = true;
            if (MatchesErrorSpec(part, errors)) {
                *score = NotNegative(maxScore - penalty);
                return 1;
            }
        } else if (i == 0 || collecting) {
            token += c;
            collecting = true;
            ruleClosed = false;
        } else if (afterGreater) {
            token += c;
        }
    }
    if (!ruleClosed && MatchesErrorSpec(token, errors)) {
        *score = NotNegative(maxScore - penalty);
        return 1;
    }
    // No rule covered the count, so the score stays 0.
    return 0;
}
