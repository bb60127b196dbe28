/*
 * Checks Orthography::IsLike over a table of word pairs, comparing whether it calls them alike,
 * the distance it allows and the distance it reports, then shows that characters past the fortieth
 * are not compared.
 */
#include "Orthography.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Orthography, IsLike) {
    struct {
        const char* word;
        const char* other;
        int like;
        long allowed;
        // Rows expecting INT_MAX pair words whose lengths differ by more than the allowed
        // distance: 3 against 7 letters with 2 allowed, 0 against 2 with 1 allowed.
        long distance;
    } cases[] = {
        {"ёлка", "елка", 1, 2, 0},
        {"Йод", "иод", 1, 2, 0},
        {"объём", "обьем", 1, 2, 0},
        {"сова", "слова", 1, 2, 1},
        {"сова", "сила", 1, 2, 2},
        {"сова", "пила", 0, 2, 3},
        {"кот", "котлета", 0, 2, INT_MAX},
        {" Кот ", "кот", 1, 2, 0},
        {"bcac", "ac", 1, 2, 2},  // Levenshtein: two deletions
        {"", "", 1, 1, 0},
        {"", "ab", 0, 1, INT_MAX},
        {"программирование", "програмирование", 1, 5, 1},
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, so every row proves IsLike writes them, refusals included.
        long allowed = -1, distance = -1;
        EXPECT_EQ(Orthography::IsLike(c.word, c.other, allowed, distance), c.like)
            << c.word << " | " << c.other;
        EXPECT_EQ(allowed, c.allowed) << c.word;
        EXPECT_EQ(distance, c.distance) << c.word << " | " << c.other;
    }
}

TEST(Orthography, ComparesTheFirstFortyCharacters) {
    CString a(std::string(40, 'a') + "bbbbbbbbbb");
    CString b(std::string(40, 'a') + "cccccccccc");
    long allowed = 0, distance = 0;
    EXPECT_EQ(Orthography::IsLike(a, b, allowed, distance), 1);
    EXPECT_EQ(distance, 0);
}
