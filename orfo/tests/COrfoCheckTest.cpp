#include "COrfoCheck.h"
#include "RecordingNotifier.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* key;
    const char* answer;
    int tolerance;
    int expected;
};

TEST(COrfoCheck, WordTable) {
    const WordCase cases[] = {
        {"молоко", "малако", 3, 1},     // two unshared о->а against a budget of 3
        {"дерево", "тирифа", 3, 0},     // five errors against 3
        {"касса", "каса", 3, 1},        // one doubled letter
        {"касса", "кассса", 3, 0},      // three errors against 2
        {"лестница", "лесница", 3, 1},  // one missing letter costs 2
        {"ёлка", "ЕЛКА", 3, 1},         // case and ё do not count
        {"йод", "иод", 3, 1},           // й reads as и
        {"подъезд", "подъезд", 3, 1},   // same word
        {"подъезд", "подьезд", 3, 1},   // ъ reads as ь
        {"кот", "кто", 3, 0},           // skeletons differ in two places
        {"корова", "карова", 3, 1},     // one unshared vowel
        {"корова", "кирова", 3, 1},     // a wrong letter in the skeleton
        {"корова", "каров", 3, 1},      // a missing letter and a vowel: 2 + 1 within 3
        {"вода", "вота", 0, 1},         // tolerance 0 still allows one error
        {"вода", "фота", 0, 0},         // but not two
        {"MILK", "milk", 3, 1},         // Latin capitals fold too
        {"", "", 3, 1},                 // empty against empty
        {"", "а", 3, 0},                // an extra letter costs 2 against a budget of 1
        {"кошка", "кошко", 3, 1},       // the answer's о->а is one error
        {"кошка", "кашкэ", 3, 0},       // a wrong letter (2) and an unshared vowel against 2
    };
    for (const WordCase& c : cases) {
        COrfoCheck check;
        EXPECT_EQ(check.Check(c.key, c.answer, c.tolerance), c.expected)
            << c.key << " / " << c.answer << " tolerance " << c.tolerance;
    }
}

TEST(COrfoCheck, AnyWordMatchesItselfForEveryTolerance) {
    for (const char* word : {"а", "молоко", "подъезд", "ИЮЛЬ", "ёжик", "длинношеее", "xyz"}) {
        for (int tolerance : {0, 1, 3, 9}) {
            COrfoCheck check;
            EXPECT_EQ(check.Check(word, word, tolerance), 1) << word << " " << tolerance;
        }
    }
}

// How many unshared changes a key of 1..14 letters allows: one at tolerance 0 whatever the length,
// one more for every three letters at tolerance 3. A key "тктк..." against an answer with its
// first e letters voiced ("дгдг...") costs exactly e unshared changes.
TEST(COrfoCheck, ErrorBudgetGrowsWithKeyLength) {
    struct Budget {
        int tolerance;
        int allowed[14];  // by key length 1..14
    };
    // clang-format off
    const Budget budgets[] = {
        {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {3, {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5}},
    };
    // clang-format on
    for (const Budget& b : budgets) {
        for (int length = 1; length <= 14; ++length) {
            const int allowed = b.allowed[length - 1];
            for (int errors = 1; errors <= length; ++errors) {
                CString key;
                CString answer;
                for (int i = 0; i < length; ++i) {
                    key += i % 2 ? "к" : "т";
                    answer += i >= errors ? (i % 2 ? "к" : "т") : (i % 2 ? "г" : "д");
                }
                COrfoCheck check;
                EXPECT_EQ(check.Check(key, answer, b.tolerance), errors <= allowed ? 1 : 0)
                    << "tolerance " << b.tolerance << " length " << length << " errors " << errors;
            }
        }
    }
}

TEST(COrfoCheck, LeavesCallerTextsAlone) {
    const CString key("Молоко");
    const CString answer("МАЛАКО");
    COrfoCheck check;
    EXPECT_EQ(check.Check(key, answer, 3), 1);
    EXPECT_EQ(key, "Молоко");
    EXPECT_EQ(answer, "МАЛАКО");
}

TEST(COrfoCheck, ReusedCheckerForgetsEarlierComparison) {
    COrfoCheck check;
    // An early rejection leaves changes behind; they must not count against the next pair.
    EXPECT_EQ(check.Check("кот", "кто", 3), 0);
    EXPECT_EQ(check.Check("молоко", "малако", 3), 1);
    EXPECT_EQ(check.Check("вода", "вота", 0), 1);
}

TEST(COrfoCheck, ShowsNoMessageForTableWords) {
    Platform::RecordingNotifier notifier;
    for (const char* pair : {"касса", "кассса", "жжёный", "сосиска"}) {
        COrfoCheck check;
        check.Check(pair, "касаа", 3);
    }
    EXPECT_TRUE(notifier.Boxes().empty());
}

}  // namespace
