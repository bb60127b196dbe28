// Checks that compare the key and the answer as sets of items.
#include <algorithm>

#include "AnswerList.h"
#include "ProbeB.h"

using namespace Checks::Internal;

namespace {

// Selects how JudgeSet turns the item counts into a score. Exact only decides the return value;
// the other three pass an error count to FlooredScore.
enum class Scoring { Exact, Polytomic, NoMore, NoError };

// Gives SplitByDelimiter the Splitter signature, so plain comma lists share JudgeSet with the pair
// and symbol splitters.
void SplitList(const CString& text, CItemArray& items, bool sort) {
    SplitByDelimiter(text, ',', items, sort);
}

using Splitter = void (*)(const CString&, CItemArray&, bool);

// The score starts at maxScore, so Exact and the early returns of NoMore and NoError keep the full
// score. Every path but an Exact mismatch returns 1.
int32_t JudgeSet(Splitter split, Scoring scoring, int32_t maxScore, int32_t numberParam,
                 const char* textParam, const char* key, const char* answer, int32_t* score) {
    *score = maxScore;
    CItemArray keyItems;
    CItemArray answerItems;
    // Both sides are split with sorting on before CountFoundItems compares them.
    split(key, keyItems, true);
    split(answer, answerItems, true);
    const int64_t k = static_cast<int64_t>(keyItems.size());
    const int64_t a = static_cast<int64_t>(answerItems.size());
    const int64_t found = CountFoundItems(keyItems, answerItems);
    // Key items the answer lacks.
    const int64_t missing = k - found;

    switch (scoring) {
        case Scoring::Exact:
            // Exact needs equal sizes and every key item found. The score itself stays at maxScore
            // either way.
            return a == k && found == k ? 1 : 0;
        case Scoring::Polytomic:
            *score = FlooredScore(maxScore, missing);
            return 1;
        case Scoring::NoMore: {
            // A key of at most N items against an answer of more keeps the full score.
            if (k <= numberParam && a > numberParam)
                return 1;
            // The answer may hold as many items as the key or as textParam's number, whichever is
            // larger. With k=3, a=5, found=2 and textParam "4", the errors are 1 missing plus a
            // surplus of 5-4=1, so 2.
            const int64_t allowed = std::max<int64_t>(k, ReadLong(textParam));
            const int64_t surplus = a > allowed ? a - allowed : 0;
            *score = FlooredScore(maxScore, missing + surplus);
            return 1;
        }
        case Scoring::NoError: {
            // The same exemption as NoMore: a key of at most numberParam items against a longer
            // answer keeps the full score.
            if (k <= numberParam && a > numberParam)
                return 1;
            // Answer items not found in the key. The value is clamped at 0, so a found count above
            // a never lowers the error count.
            const int64_t wrong = std::max<int64_t>(a - found, 0);
            *score = FlooredScore(maxScore, missing + wrong);
            return 1;
        }
    }
    // Reached by none of the four enumerators.
    return 0;
}

}  // namespace

// Each generated export has the common check signature and only binds a splitter and a scoring to
// JudgeSet.
#define QOR_SET_CHECK(name, splitter, scoring)                                                    \
    int32_t name(int32_t maxScore, int32_t numberParam, const char* textParam, const char* key,   \
                 const char* answer, int32_t* score) {                                            \
        return JudgeSet(splitter, scoring, maxScore, numberParam, textParam, key, answer, score); \
    }

// Twelve exports: three splitters, each with all four scorings.
QOR_SET_CHECK(CheckNumberLetterPair, SplitNumberLetterPairs, Scoring::Exact)
QOR_SET_CHECK(CheckNumberLetterPairPolytomic, SplitNumberLetterPairs, Scoring::Polytomic)
QOR_SET_CHECK(CheckNumberLetterPairNoMore, SplitNumberLetterPairs, Scoring::NoMore)
QOR_SET_CHECK(CheckNumberLetterPairNoError, SplitNumberLetterPairs, Scoring::NoError)
QOR_SET_CHECK(CheckSymbolPair, SplitSymbols, Scoring::Exact)
QOR_SET_CHECK(CheckSymbolPairPolytomic, SplitSymbols, Scoring::Polytomic)
QOR_SET_CHECK(CheckSymbolPairNoMore, SplitSymbols, Scoring::NoMore)
QOR_SET_CHECK(CheckSymbolPairNoError, SplitSymbols, Scoring::NoError)
QOR_SET_CHECK(CheckList, SplitList, Scoring::Exact)
QOR_SET_CHECK(CheckListPolytomic, SplitList, Scoring::Polytomic)
QOR_SET_CHECK(CheckListNoMore, SplitList, Scoring::NoMore)
QOR_SET_CHECK(CheckListNoError, SplitList, Scoring::NoError)
