// Checks that decide an answer by its value: exact text, numbers, intervals and spelling.
#include <cmath>
#include <cstring>
#include <vector>

#include "AnswerList.h"
#include "COrfoCheck.h"
#include "ProbeB.h"
#include "SpelledList.h"

using namespace Checks::Internal;

namespace {

// The absolute difference between key and answer must be strictly below this.
constexpr double kFractionTolerance = 0.000001;

// Turns "--" into "-", so a key "--5" and an answer "-5" read as the same number.
CString WithSingleMinus(const char* text) {
    CString s(text);
    s.Replace("--", "-");
    return s;
}

// ReadDouble stops at a comma, so the comma becomes a point first: "0,5" and ".5" both read 0.5.
CString AsDecimal(const char* text) {
    CString s = WithSingleMinus(text);
    s.Replace(',', '.');
    return s;
}

// Interval kinds: 0 [a;b], 1 (a;b), 2 [a;b), 3 (a;b]; -1 before any bracket.
struct ParsedIntervals {
    // Every bound in the order read. Bounds 2j and 2j + 1 form interval j.
    std::vector<double> bounds;
    // One kind for each closing bracket, in order.
    std::vector<int> kinds;
};

// Empties the token so the next bound starts fresh. An empty token reads 0.
double ReadBound(CString& token) {
    token.Replace(',', '.');
    const double value = ReadDouble(token);
    token.Empty();
    return value;
}

// Only digits, points and commas collect into a bound, so "[-5;5]" reads as [5;5]. A comma between
// intervals is dropped when the next opening bracket empties the token.
ParsedIntervals ParseIntervals(const char* key) {
    ParsedIntervals parsed;
    CString token;
    int kind = -1;
    auto close = [&] {
        parsed.bounds.push_back(ReadBound(token));
        parsed.kinds.push_back(kind);
    };
    for (; *key; ++key) {
        const char c = *key;
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
            token += c;
        } else if (c == '[' || c == '{') {
            kind = 0;
            token.Empty();
        } else if (c == '(') {
            kind = 1;
            token.Empty();
        } else if (c == ']') {
            // ']' after '(' gives (a;b].
            if (kind == 1)
                kind = 3;
            close();
        } else if (c == ')') {
            // ')' after '[' gives [a;b). After '(' the kind stays 1.
            if (kind == 0)
                kind = 2;
            close();
        } else if (c == '}') {
            close();
        } else if (c == '#' || c == ';') {
            // A separator stores the lower bound without a kind. Between intervals it stores an
            // extra 0 that shifts the pairing: "[1;2];[4;5]" yields bounds 1, 2, 0, 4, 5 and
            // intervals [1;2] and [0;4].
            parsed.bounds.push_back(ReadBound(token));
        }
        // Anything else, the minus sign too, is not part of a bound.
    }
    return parsed;
}

// Kind -1, a closing bracket with no opening one, matches nothing.
bool InInterval(double v, double lower, double upper, int kind) {
    switch (kind) {
        case 0:
            return lower <= v && v <= upper;
        case 1:
            return lower < v && v < upper;
        case 2:
            return lower <= v && v < upper;
        case 3:
            return lower < v && v <= upper;
        default:
            return false;
    }
}

}  // namespace

// Any answer is accepted with score 0.
int32_t CheckEmpty(int32_t, int32_t, const char*, const char*, const char*, int32_t* score) {
    *score = 0;
    return 1;
}

// Byte-for-byte equality, so case and trailing blanks count. The score stays at the maximum either
// way, and only the return value tells a match.
int32_t CheckAlphabet(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                      int32_t* score) {
    *score = maxScore;
    return std::strcmp(key, answer) == 0 ? 1 : 0;
}

// Compares leading integers as 64-bit values. "12abc" and "+12" match "12", "007" matches "7", and
// "4294967296" does not equal "0".
int32_t CheckNumber(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                    int32_t* score) {
    *score = maxScore;
    return ReadInt64(WithSingleMinus(key)) == ReadInt64(WithSingleMinus(answer)) ? 1 : 0;
}

// ReadDouble reads "0x10" as 0, so that answer equals a key of 0.
int32_t CheckFractional(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                        int32_t* score) {
    *score = maxScore;
    const double k = ReadDouble(AsDecimal(key));
    const double a = ReadDouble(AsDecimal(answer));
    return std::fabs(k - a) < kFractionTolerance ? 1 : 0;
}

// A key of only "+" or "-" checks just the answer's first character. A key starting with a sign
// needs that same first character and the same magnitude. Any other key compares magnitudes only,
// so "2,5" accepts "-2,5". The first byte is compared, not a parsed sign, so a blank before "-2.5"
// fails the key "-2,5".
int32_t CheckSignFractional(int32_t maxScore, int32_t, const char*, const char* key,
                            const char* answer, int32_t* score) {
    *score = maxScore;
    const CString k = AsDecimal(key);
    const CString a = AsDecimal(answer);
    // Texts end in a NUL, so an empty text's first character is NUL and two empty texts agree.
    const bool sameSign = k.GetString()[0] == a.GetString()[0];
    if (k == "-" || k == "+")
        return sameSign ? 1 : 0;
    const bool sameValue =
        std::fabs(std::fabs(ReadDouble(k)) - std::fabs(ReadDouble(a))) < kFractionTolerance;
    if (k.GetString()[0] == '-' || k.GetString()[0] == '+')
        return sameSign && sameValue ? 1 : 0;
    return sameValue ? 1 : 0;
}

// Unlike the other value checks, the score is 0 unless the value lies in one of the intervals; the
// first hit gives the maximum. A text with no decimal beginning, such as "nan", reads 0.
int32_t CheckInterval(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                      int32_t* score) {
    *score = 0;
    CString a(answer);
    a.Replace(',', '.');
    const double v = ReadDouble(a);
    const ParsedIntervals parsed = ParseIntervals(key);
    for (size_t j = 0; j < parsed.kinds.size(); ++j) {
        // A ';' between intervals adds a bound, so the last one may lack its upper bound.
        if (2 * j + 1 >= parsed.bounds.size())
            continue;
        if (InInterval(v, parsed.bounds[2 * j], parsed.bounds[2 * j + 1], parsed.kinds[j])) {
            *score = maxScore;
            return 1;
        }
    }
    return 0;
}

// The score stays at the maximum. The return is whatever COrfoCheck's Check gives for key, answer
// and kSpellingTolerance.
int32_t CheckOrthography(int32_t maxScore, int32_t, const char*, const char* key,
                         const char* answer, int32_t* score) {
    *score = maxScore;
    COrfoCheck check;
    return check.Check(key, answer, kSpellingTolerance);
}

int32_t CheckCyrCommaOrfo(int32_t maxScore, int32_t, const char*, const char* key,
                          const char* answer, int32_t* score) {
    *score = maxScore;
    return CommaListSpelledLike(key, answer);
}

// maxScore 2 gives 2 × 9000 + 1 = 18001. maxScore 0, numberParam 3 and text "x" give 1 + 900 + 90
// = 991. Non-positive numbers and an empty or null text add nothing, and the null test comes
// before the text is read.
int32_t CheckLibrary(int32_t maxScore, int32_t numberParam, const char* textParam, const char*,
                     const char*, int32_t* score) {
    // Reports which arguments reached the plug-in; wraps like the host's 32-bit arithmetic.
    int64_t value = 1;
    if (maxScore > 0)
        value = WrapScore(static_cast<int64_t>(maxScore) * 9000 + 1);
    if (numberParam > 0)
        value = WrapScore(value + 900);
    if (textParam != nullptr && *textParam != '\0')
        value = WrapScore(value + 90);
    *score = WrapScore(value);
    return 1;
}
