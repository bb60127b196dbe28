// Running compiled rules on no form: the language itself, its built-ins that need no form, the
// state kept between runs, and run errors that end a run instead of the program.
#include <gtest/gtest.h>

#include <string>

#include "CMacroTree.h"

namespace MacroRunTest {
namespace {

using MACRO::CMacroTree;

int Variable(const CMacroTree& tree, const char* name) {
    return tree.GetMainParams()->FindVariable(name)->GetValue().GetInt();
}

TEST(MacroRun, EvaluatesTheBuiltInsThatNeedNoForm) {
    // Each rule returns true exactly when the built-in gives what the comment-free text says.
    // clang-format off
    const char* rules[] = {
        "return Int('12abc') == 12 && Int('abc') == 0 && Int(' -7') == -7 && Int('+3x') == 3;",
        "return Int('99999999999') == Int('2147483647') && Int('-99999999999') == Int('-2147483648');",
        "return Left('abc', 5) == 'abc' && Left('abc', 0) == '' && Left('abc', -1) == '';",
        "return Right('abcd', 2) == 'cd' && Right('ab', 9) == 'ab';",
        "return Mid('abcdef', 2, 2) == 'cd' && Mid('abc', 1) == 'bc' && Mid('abc', 7) == '';",
        "return Len('') == 0 && Len('абв') == 3 && Str(-42) == '-42';",
        "return 'B' != 'b' && !('B' == 'b') && 'a' < 'b' && 'b' >= 'a' && 'ab' > 'a';",
        "return 1 < 2 && 2 <= 2 && 3 > 2 && !(2 >= 3) || false();",
        "return 10 - 4 - 3 == 9 && 100 / 10 / 5 == 50 && (0 - 7) / 2 == 0 - 3 && 2 + 3 * 4 == 14;",
        "return 65536 * 65536 == 0 && 65535 * 65535 + 65535 + 65535 + 1 == 0;",
        "return (0 - 32768 * 65536) / (0 - 1) == 0 - 32768 * 65536 && 0 - 32768 * 65536 - 1 == 0 - 32768 * 65536 + 1;",
        "return Format('100%') == '100%' && Format('%d%%', 5) == '5%';",
        "return Format('%s-%03d', 'a', 7) == 'a-007' && Format('%5s|%-3d|', 'x', 1) == '    x|1  |';",
        "return Format('%d:%d', 1, 2) == '1:2' && Format('%d %s', 1, 'b') == '1 b' && Format('%s%s', 'a', 'b') == 'ab';",
        "return Format('%x %X', 255, 255) == 'ff FF' && Format('%ld%c', 3, 65) == '3A';",
        "return LowerCase('ПрИвЕт AB') == 'привет ab' && UpperCase('ёж z') == 'ЁЖ Z';",
        "return IsNumber('123') && !IsNumber('12a') && IsDouble('1,5', ',') && !IsDouble('1,,5', ',') && IsDouble('15', '');",
        "return IsFromAlphabet('а-я', 'где') && !IsFromAlphabet('а-я', 'g');",
        "return 'a\\nb' == Format('a%sb', Format('\\n'));",
        "#('a comment'); return true();",
        "int a; int b; a = 5; b = a++; return b == 5 && a == 6;",
        "int a; int b; a = 5; b = a--; return b == 5 && a == 4;",
        "int i; string s; for (i = 0; i < 3; i++) s = s + 'a'; return s == 'aaa' && i == 3;",
        "int i; for (i = 0; true(); i++) if (i == 4) return i == 4; return false();",
        "bool x; x = true(); if (x) return true(); return false();",
        "if (1 > 2) return false(); else { if (2 > 1) return true(); } return false();",
        "int n; bool b; b = false() && n++ == 0; b = true() || n++ == 0; return n == 0;",
        "int n; bool b; b = true() && n++ == 0; b = false() || n++ == 1; return n == 2 && b;",
        "If(true(), Return(true())); return false();",
    };
    // clang-format on
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        CMacroTree tree;
        ASSERT_EQ(tree.CreateTree(rule), 1) << tree.GetError().GetString();
        ASSERT_EQ(tree.Execute(nullptr), 1) << tree.GetError().GetString();
        EXPECT_EQ(tree.GetMainParams()->GetResult().GetArgumentType(), MACRO::ArgBool);
        EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 1);
    }
}

TEST(MacroRun, VariablesAndNodeValuesLastFromFormToForm) {
    CMacroTree tree;
    ASSERT_EQ(tree.CreateTree("int n; n = n + 1; return true();"), 1);
    for (int form = 0; form < 3; ++form)
        ASSERT_EQ(tree.Execute(nullptr), 1);
    EXPECT_EQ(Variable(tree, "n"), 3);

    // The result keeps the last returned value; a declaration does nothing at run time.
    ASSERT_EQ(tree.CreateTree("int n; n = n + 1; if (n == 2) return false(); return true();"), 1);
    ASSERT_EQ(tree.Execute(nullptr), 1);
    EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 1);
    ASSERT_EQ(tree.Execute(nullptr), 1);
    EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 0);
}

TEST(MacroRun, ARuleThatDoesNotReturnFails) {
    CMacroTree tree;
    ASSERT_EQ(tree.CreateTree("int n; n = 1; if (n == 2) return true();"), 1);
    EXPECT_EQ(tree.Execute(nullptr), 0);
    EXPECT_EQ(Variable(tree, "n"), 1);
    EXPECT_EQ(tree.GetMainParams()->GetResult().GetArgumentType(), MACRO::ArgUntyped);
}

TEST(MacroRun, SecondReturnDoesNotRunAfterTheFirst) {
    CMacroTree tree;
    ASSERT_EQ(tree.CreateTree("int n; if (true()) return false(); n = 5; return true();"), 1);
    EXPECT_EQ(tree.Execute(nullptr), 1);
    EXPECT_EQ(tree.GetMainParams()->GetResult().GetBool(), 0);
    EXPECT_EQ(Variable(tree, "n"), 0);
}

// Faults a rule author can write end the run with a reason; the station goes on.
TEST(MacroRun, DivisionByZeroAndOtherRunErrorsFailTheRun) {
    struct Case {
        const char* rule;
        const char* reason;
    };
    const char* tooLong = "Правило выполняется слишком долго.";
    // clang-format off
    const Case cases[] = {
        {"int a; a = 1 / 0; return true();", "Деление на ноль в правиле."},
        {"int a; int b; a = 1 / b; return true();", "Деление на ноль в правиле."},
        {"return Format('%s', 5) == '';", "Неверный формат в правиле: '%s'"},
        {"return Format('%d', 'x') == '';", "Неверный формат в правиле: '%d'"},
        {"return Format('%n', 5) == '';", "Неверный формат в правиле: '%n'"},
        {"return Format('%d %d', 5) == '';", "Неверный формат в правиле: '%d %d'"},
        {"return Format('%*d', 5) == '';", "Неверный формат в правиле: '%*d'"},
        {"return Format('%99999d', 5) == '';", "Неверный формат в правиле: '%99999d'"},
        {"return Format('%f', 5) == '';", "Неверный формат в правиле: '%f'"},
        {"int i; for (i = 0; true(); i++) i = i; return true();", tooLong},
        {"string s; s = 'ab'; for (; true(); ) s = s + s; return true();", "Слишком длинный текст в правиле."},
        {"string s; for (; true(); ) s = s + 'abcdefghij'; return true();", tooLong},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CMacroTree tree;
        ASSERT_EQ(tree.CreateTree(c.rule), 1) << tree.GetError().GetString();
        EXPECT_EQ(tree.Execute(nullptr), 0);
        EXPECT_STREQ(tree.GetError(), c.reason);
    }
}

TEST(MacroRun, EveryFormGetsTheWholeStepBudget) {
    CMacroTree tree;
    // Each run takes well over half the budget: two runs together would not fit in one.
    ASSERT_EQ(tree.CreateTree("int i; for (i = 0; i < 50000; i++) i = i; return true();"), 1);
    EXPECT_EQ(tree.Execute(nullptr), 1) << tree.GetError().GetString();
    EXPECT_EQ(tree.Execute(nullptr), 1) << tree.GetError().GetString();
}

// The budget counts one step for every node run (literals and variable references take none) and
// one for every further argument a statement or && || asks for. Each rule below runs its loop N
// times; the largest N that fits is pinned, so a change in how a run is done cannot change where
// a long rule stops.
TEST(MacroRun, TheStepBudgetStopsEveryRuleAtTheSameNodeRun) {
    struct Case {
        const char* rule;  // N stands for the loop count
        long largest;
    };
    // clang-format off
    const Case cases[] = {
        {"int i; for (i = 0; i < N; i++) i = i; return true();", 99999},
        {"int i; int s; for (i = 0; i < N; i++) { if (i > 0 && i != 3 || !(i == 2)) s = s + i * 2 / 1; else s = s - 1; } return true();", 43477},
        {"int i; bool b; for (i = 0; i < N; i++) { b = i >= 0 || i <= 0; if (b) i--; i++; } return true();", 55555},
        {"int i; string t; for (i = 0; i < N; i++) { t = Str(i); if (Len(t) > 0 && t != 'x') i = i; } return true();", 43477},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const long count : {c.largest, c.largest + 1}) {
            std::string rule = c.rule;
            // Number literals have at most five digits.
            rule.replace(
                rule.find('N'), 1,
                std::to_string(count / 1000) + " * 1000 + " + std::to_string(count % 1000));
            SCOPED_TRACE(rule);
            CMacroTree tree;
            ASSERT_EQ(tree.CreateTree(rule.c_str()), 1) << tree.GetError().GetString();
            EXPECT_EQ(tree.Execute(nullptr), count == c.largest ? 1 : 0);
            EXPECT_STREQ(tree.GetError(),
                         count == c.largest ? "" : "Правило выполняется слишком долго.");
        }
    }
}

}  // namespace
}  // namespace MacroRunTest
