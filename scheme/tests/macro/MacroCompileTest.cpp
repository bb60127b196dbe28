// Compiling rule texts: every compile message with the range it points at, the grouping of the
// operators, the shapes of the tree, and texts too deep to compile.
#include <gtest/gtest.h>

#include <string>

#include "CMacroTree.h"

namespace MacroCompileTest {
namespace {

using MACRO::CMacroTree;

// start and end are character offsets into text with end exclusive. They are only checked when
// message is set.
struct CompileCase {
    const char* text;
    const char* message;  // null: the text compiles
    long start, end;
};

const char* const NoFunction = "Для данного выражения нет подходящей функции";
const char* const Uninterpretable = "Невозможно интерпретировать строку";
const char* const NoStatements = "Нет строк, не являющихся объявлением переменных";
const char* const BadDeclaration = "Некорректное объявление переменной";

// The text compiles, or fails with the case's message over the case's range.
void ExpectCompile(const CompileCase& c) {
    SCOPED_TRACE(c.text);
    CMacroTree tree;
    // CreateTree returns 1 on success and 0 on failure. On failure, the message is read from
    // GetError and the range from the main parameters.
    const int compiled = tree.CreateTree(c.text);
    if (!c.message) {
        EXPECT_EQ(compiled, 1) << tree.GetError().GetString();
        EXPECT_STREQ(tree.GetError(), "");
        return;
    }
    EXPECT_EQ(compiled, 0);
    EXPECT_STREQ(tree.GetError(), c.message);
    EXPECT_EQ(tree.GetMainParams()->GetErrorStart(), c.start);
    EXPECT_EQ(tree.GetMainParams()->GetErrorEnd(), c.end);
}

// Worked range: in "int a; a = 100000;" the literal occupies offsets 11 to 16, so the range is
// 11..17. 99999 and -99999 still compile. The #( form compiles, while //( is refused as having no
// function over offsets 1..14. Quote marks hide ; = < and ) inside strings from statement
// splitting.
TEST(MacroCompile, MessagesAndTheirRanges) {
    // clang-format off
    const CompileCase cases[] = {
        {"", "Текст правила не может быть пустым.", 0, 0},
        {"   ", NoStatements, 0, 0},
        {"int a; bool b, c;", NoStatements, 0, 17},
        {"return true();", nullptr, 0, 0},
        {"int a; a = 99999; return true();", nullptr, 0, 0},
        {"int a; a = -99999; return true();", nullptr, 0, 0},
        {"int a; a = 100000; return true();", Uninterpretable, 11, 17},
        {"int a; int a; return true();", BadDeclaration, 6, 13},
        {"int a; { int a; return true(); } return true();", BadDeclaration, 9, 15},
        {"int 1a b; return true();", BadDeclaration, 0, 9},
        {"int ; return true();", BadDeclaration, 0, 5},
        {"string s=1; return true();", BadDeclaration, 0, 11},
        {"return true;", Uninterpretable, 7, 11},
        {"return true();x", "Последняя строка может заканчиваться только ; или }", 14, 15},
        {"return true()", "Последняя строка может заканчиваться только ; или }", 0, 13},
        {"return true());", "Неверная скобочная структура", 0, 15},
        {"return true(); }", "Неверная скобочная структура", 0, 16},
        {"return true(){}", "Невозможно обработать строчку", 0, 15},
        {"if (true()) return true(); else return false(); else return true();",
         "Невозможно привязать слово else к соответствующему if", 47, 67},
        {"else return true();", "Невозможно привязать слово else к соответствующему if", 0, 19},
        {"return my f();", "Имя функции не должно содержать пробелов: 'my f'", 7, 13},
        {"return f(a)(b);", "Неверная скобочная структура для функции 'f'", 7, 14},
        {"y = 1; return true();", "Переменная не была объявлена", 0, 2},
        {"string s; s++; return true();", "++ или -- работает только с числовыми переменнными", 10, 11},
        {"bool b; b--; return true();", "++ или -- работает только с числовыми переменнными", 8, 9},
        {"return 5;", NoFunction, 0, 9},
        {"return ;", NoFunction, 0, 8},
        {"int x; return -x == 1;", NoFunction, 14, 16},
        {"return Unknown();", NoFunction, 7, 16},
        {"return true() && 'a';", NoFunction, 7, 20},
        {"return Len('a', 'b') == 1;", NoFunction, 7, 20},
        {"#('any text'); return true();", nullptr, 0, 0},
        {"//('any text'); return true();", NoFunction, 1, 14},
        {"string s; s = 'a<b'; s = 'x;y'; s = 'p=q'; s = 'a)'; return s == 'a)';", nullptr, 0, 0},
        {"if (true()) { return true(); } else { return false(); }", nullptr, 0, 0},
        {"int i; for (i = 0; i < 3; i++) { i = i; } return true();", nullptr, 0, 0},
        {"int i; for (;;) i = 1; return true();", NoFunction, 7, 22},
        {"{ { return true(); } }", nullptr, 0, 0},
        {"{}", NoStatements, 1, 1},
        {"\treturn\ttrue();\r\n", nullptr, 0, 0},
    };
    // clang-format on
    for (const CompileCase& c : cases)
        ExpectCompile(c);
}

// A statement of a block runs from the end of the one before it, blanks included, so the ranges
// of the messages about whole statements start there and not at the statement's first letter.
TEST(MacroCompile, RuleErrorRangesDoNotStartOneBlankLate) {
    // In the tab case, the range 6..14 covers the newline and tab before the second declaration.
    // In the trailing blanks cases it starts at the end of the previous statement.
    const char* const LoneElse = "Невозможно привязать слово else к соответствующему if";
    // clang-format off
    const CompileCase cases[] = {
        {"int a; int a; return true();", BadDeclaration, 6, 13},
        {"return true(); else return false();", LoneElse, 14, 35},
        {"int a;\n\tint a; return true();", BadDeclaration, 6, 14},
        {"{ int a; int a; return true(); }", BadDeclaration, 8, 15},
        {"{ return true(); }  int a, a;", BadDeclaration, 18, 29},
        {"if (true()) { return true(); } else { return false(); }   else { return true(); }", LoneElse, 55, 81},
        {"int a; return true();  else return false();", LoneElse, 21, 43},
    };
    // clang-format on
    for (const CompileCase& c : cases)
        ExpectCompile(c);
}

// The tree written out as name(children), literals as their value, for comparing shapes.
std::string Shape(const CMacroTree& node) {
    const CString& name = node.GetFunctionName();
    // DONE marks a leaf holding a value. Integers print as numbers and strings in quotes, every
    // variable prints as $ whatever its name, and any other type prints as _.
    if (name == "DONE") {
        const MACRO::CArgument& value = node.GetValue();
        switch (value.GetArgumentType()) {
            case MACRO::ArgInt:
                return std::to_string(value.GetInt());
            case MACRO::ArgString:
                return "'" + value.Text().str() + "'";
            case MACRO::ArgVariable:
                return "$";
            default:
                return "_";
        }
    }
    // Children are joined with commas and no spaces, so the expected texts in the next test must
    // match exactly.
    std::string text = name.str() + "(";
    for (long i = 0; i < node.GetChildCount(); ++i)
        text += (i ? "," : "") + Shape(*node.GetChild(i));
    return text + ")";
}

// Subtraction and division group to the right, so b - c - 1 becomes -(b, -(c, 1)), and && binds
// tighter than ||. Declarations leave no node. A single remaining statement is the root itself,
// while several are wrapped in Sequence.
TEST(MacroCompile, OperatorsGroupAsTheStoredRulesExpect) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // clang-format off
    const Case cases[] = {
        {"int a; int b; int c; a = b - c - 1;", "SetI($,-(GetI($),-(GetI($),1)))"},
        {"int a; a = 8 / 4 / 2;", "SetI($,/(8,/(4,2)))"},
        {"int a; a = 1 + 2 * 3 - 4;", "SetI($,+(1,-(*(2,3),4)))"},
        {"bool x; int y; int z; x = y == z;", "SetB($,==(GetI($),GetI($)))"},
        {"bool x; x = true() || false() && true();", "SetB($,||(true(),&&(false(),true())))"},
        {"bool x; x = !(1 < 2) && false();", "SetB($,&&(!(<(1,2)),false()))"},
        {"string s; s = 'a\\nb' + Mid('xy', 1);", "SetS($,+('a\nb',Mid('xy',1)))"},
        {"if (1 < 2) return true(); else return false();", "IfElse(<(1,2),Return(true()),Return(false()))"},
        {"int i; for (i = 0; i < 2; i++) i = i;", "For(SetI($,0),<(GetI($),2),++($),SetI($,GetI($)))"},
        {"int i; i = 1; i--;", "Sequence(SetI($,1),--($))"},
        {"#('a, b (c'); return true();", "Sequence(#('a, b (c'),Return(true()))"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMacroTree tree;
        ASSERT_EQ(tree.CreateTree(c.text), 1) << tree.GetError().GetString();
        EXPECT_EQ(Shape(tree), c.shape);
    }
}

TEST(MacroCompile, DeepNestingIsRefusedNotOverflowed) {
    CMacroTree tree;
    // MaxDepth plus ten nested ! operators must be refused with a depth message, not compiled by
    // unbounded recursion.
    const std::string deep = "return " + std::string(CMacroTree::MaxDepth + 10, '!') + "true();";
    EXPECT_EQ(tree.CreateTree(deep.c_str()), 0);
    EXPECT_STREQ(tree.GetError(), "Слишком глубокая вложенность в тексте правила");

    // The same tree object is reused after the refusal. A flat chain of 100 additions (1 plus 100
    // ones gives 101) must still compile under the depth limit.
    std::string chain = "int a; a = 1";
    for (int i = 0; i < 100; ++i)
        chain += " + 1";
    EXPECT_EQ(tree.CreateTree((chain + "; return a == 101;").c_str()), 1)
        << tree.GetError().GetString();
}

// A fresh tree has an empty error and no main parameters. A failed compile between two good ones
// must not leave variables or its message behind, so the count is 1 again and the error clears.
TEST(MacroCompile, ASecondCompileStartsAfresh) {
    CMacroTree tree;
    EXPECT_STREQ(tree.GetError(), "");
    EXPECT_EQ(tree.GetMainParams(), nullptr);
    ASSERT_EQ(tree.CreateTree("int a; return a == 0;"), 1);
    EXPECT_EQ(tree.GetMainParams()->GetVariables().size(), 1u);
    EXPECT_EQ(tree.CreateTree("int a; int a; return true();"), 0);
    ASSERT_EQ(tree.CreateTree("int a; return a == 0;"), 1);
    EXPECT_EQ(tree.GetMainParams()->GetVariables().size(), 1u);
    EXPECT_STREQ(tree.GetError(), "");
}

}  // namespace
}  // namespace MacroCompileTest
