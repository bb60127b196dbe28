/*
 * Splits both comma lists without sorting. The answer is accepted when the two sizes agree and
 * every answer item equals some key item or passes COrfoCheck against it with kSpellingTolerance.
 */
#include "SpelledList.h"

#include <algorithm>

#include "AnswerList.h"
#include "COrfoCheck.h"

namespace Checks::Internal {

int CommaListSpelledLike(const CString& key, const CString& answer) {
    CItemArray keyItems;
    CItemArray answerItems;
    SplitByDelimiter(key, ',', keyItems, false);
    SplitByDelimiter(answer, ',', answerItems, false);
    if (keyItems.size() != answerItems.size())
        return 0;
    for (const CString& item : answerItems) {
        // Matching is not one-to-one: one key item can cover several answer items, so key "а,б"
        // accepts "а,а". Exact equality is tried first, so the spelling checker runs only for
        // differing items.
        const bool passes = std::any_of(keyItems.begin(), keyItems.end(), [&](const CString& k) {
            if (k == item)
                return true;
            COrfoCheck check;
            return check.Check(k, item, kSpellingTolerance) == 1;
        });
        if (!passes)
            return 0;
    }
    return 1;
}

}  // namespace Checks::Internal
