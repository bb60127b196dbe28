/*
 * Checks the exact condition text CPLike builds, reaching the protected letter helpers through a
 * subclass.
 */
#include "CPLike.h"

#include <gtest/gtest.h>

namespace {

// Exposes the protected letter helpers.
class Like : public CPLike {
public:
    using CPLike::DeleteSymbol;
    using CPLike::ReplaceSymbol;
};

TEST(CPLike, GenerateSQL2) {
    Like like;
    // k = 0 gives "%в" (neighbours) and "%б%" (letters 0 and 2), and k = 1 gives "а%". An empty
    // word leaves only the closing clause.
    EXPECT_EQ(like.GenerateSQL2("N", "абв"),
              "( ( N LIKE '%в')OR ( N LIKE '%б%')OR ( N LIKE 'а%')OR ( N LIKE 'ААА%' ) )");
    EXPECT_EQ(like.GenerateSQL2("N", ""), "( ( N LIKE 'ААА%' ) )");
}

TEST(CPLike, GenerateSQL3) {
    Like like;
    EXPECT_EQ(like.GenerateSQL3("Word", "абв"), "(( Word LIKE 'ААА%')OR( len(Word)<5 ))");
    EXPECT_EQ(like.GenerateSQL3("Word", ""), "(( Word LIKE 'ААА%')OR( len(Word)<5 ))");
    EXPECT_EQ(like.GenerateSQL3("N", "абвг"), like.GenerateSQL2("N", "абвг"));
    // n = 5 walks the pairs i, a: (0, 2) gives "%б%д" and "%б%г%", (0, 3) gives "%бв%", and (1, 3)
    // gives "а%в%".
    EXPECT_EQ(like.GenerateSQL3("N", "абвгд"),
              "( ( N LIKE '%б%д' )OR ( N LIKE '%б%г%')OR ( N LIKE '%бв%' )OR ( N LIKE 'а%в%' )OR"
              " ( N LIKE 'ААА%' ))");
}

TEST(CPLike, LetterHelpersRejectOutOfRangeIndexes) {
    Like like;
    EXPECT_EQ(like.DeleteSymbol("абв", 1), "ав");
    EXPECT_EQ(like.ReplaceSymbol("абв", 2), "аб%");
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(like.DeleteSymbol("абв", index), "") << index;
        EXPECT_EQ(like.ReplaceSymbol("абв", index), "") << index;
    }
}

// The word and the column used to go into the statement unchecked, so a quote in the word or
// SQL in the column text changed the statement.
TEST(CPLike, QuoteInWordOrSqlInColumnCannotChangeTheStatement) {
    Like like;
    // In "a'b", the middle pattern "%'%" comes out as "%''%". For the two-letter word, only the
    // neighbour pattern "%" is made.
    EXPECT_EQ(like.GenerateSQL2("N", "a'b"),
              "( ( N LIKE '%b')OR ( N LIKE '%''%')OR ( N LIKE 'a%')OR ( N LIKE 'ААА%' ) )");
    EXPECT_EQ(like.GenerateSQL2("N", "ab'"),
              "( ( N LIKE '%''')OR ( N LIKE '%b%')OR ( N LIKE 'a%')OR ( N LIKE 'ААА%' ) )");
    EXPECT_EQ(like.GenerateSQL2("dbo.[Words].Text", "аб"),
              "( ( dbo.[Words].Text LIKE '%')OR ( dbo.[Words].Text LIKE 'ААА%' ) )");
    // Each of these has a character outside letters, digits, '_', '.', '[' and ']', or is empty.
    for (const char* column : {"", "N; DROP TABLE x", "N) OR (1=1", "N--", "N'"}) {
        EXPECT_EQ(like.GenerateSQL2(column, "абв"), "") << column;
        EXPECT_EQ(like.GenerateSQL3(column, "абвгд"), "") << column;
    }
}

}  // namespace
