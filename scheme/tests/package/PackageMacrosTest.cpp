/*
 * Checks CPackageMacros and CReplaceMacros. CPackageMacros parses a package-name template made of
 * single-letter runs in square brackets, an optional field in braces and dashes between them, then
 * checks, reads and writes fields of a package name by letter. CReplaceMacros writes digits and
 * dashes into a name's positions, leaving '?' positions as they are. Init keeps the template
 * without its square brackets, and field positions in a name are located by the dashes and
 * positions of that kept text. A refused Init leaves the former template in place and writes its
 * reason to the error text. Macros initialises a parser and fails the test with the message if
 * Init refuses.
 */
#include <gtest/gtest.h>

#include "CPackageMacros.h"
#include "CReplaceMacros.h"

namespace PackageMacrosTest {
namespace {

using SCHEME::CPackageMacros;
using SCHEME::CReplaceMacros;

// kBadStructure is the error for a name whose dashes do not match the template, and kShort is the
// error for a name that ends inside a fixed field.
const char kBadStructure[] = "Неверная структура названия пакета.";
const char kShort[] = "Короткое название пакета.";

// Returns the same object so that a method can be called on it in one expression. A refused macro
// fails the test but the object is still returned.
CPackageMacros& Macros(CPackageMacros& macros, const char* macro) {
    CString error;
    EXPECT_TRUE(macros.Init(macro, &error)) << macro << ": " << error.GetString();
    return macros;
}

TEST(PackageMacros, InitKeepsTheMacroWithoutSquareBrackets) {
    // clang-format off
    struct Case { const char* macro; const char* kept; } cases[] = {
        {"[SSS]-[EE]-{I}", "SSS-EE-{I}"},
        {"[SS][EE]",       "SSEE"},
        {"{I}",            "{I}"},
        {"[ss]-{i}",       "ss-{i}"},
        {"[]-{}",          "-{}"},
        {"--[S]",          "--S"},
        {"",               ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CPackageMacros macros;
        CString error = "прежний текст";
        // On success Init returns 1 and leaves the caller's error text untouched. Only square
        // brackets are dropped, so "[SS][EE]" becomes "SSEE", and empty brackets or an empty
        // template are accepted.
        EXPECT_EQ(macros.Init(c.macro, &error), 1) << c.macro;
        EXPECT_EQ(macros.GetMacros(), c.kept) << c.macro;
        EXPECT_EQ(error, "прежний текст") << c.macro;
    }
}

TEST(PackageMacros, InitRefusesMalformedMacrosAndKeepsTheFormerOne) {
    // clang-format off
    struct Case { const char* macro; const char* error; } cases[] = {
        {"[S-S]",     "Внутри скобок найден символ '-'."},
        {"[SE]",      "Внутри скобок могут находится только символы одного типа."},
        {"[Ss]",      "Внутри скобок могут находится только символы одного типа."},
        {"S",         "Между закрытой и открытой скобками может быть только символ '-'."},
        {"[S]E[E]",   "Между закрытой и открытой скобками может быть только символ '-'."},
        {"{I}-[SS]",  "Найдены скобки '[]' после скобок '{}'."},
        {"[SS",       "Не найдена пара к открытой скобке '['."},
        {"{I",        "Не найдена пара к открытой скобке '{'."},
        {"[S}",       "Не найдена пара к закрытой скобке '}'."},
        {"{S]",       "Не найдена пара к закрытой скобке ']'."},
        {"[S[S]]",    "Повторная открытая скобка '['."},
        {"[S{S}]",    "Повторная открытая скобка '{'."},
        {"[SX]",      "Макрос названия пакета должен состоять из символов '-BSADIE{}[]'."},
        {"[S] ",      "Между закрытой и открытой скобками может быть только символ '-'."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CPackageMacros macros;
        // Each case starts from an accepted "[BB]", so seeing "BB" afterwards shows that a refused
        // Init keeps the former template. The trailing blank in "[S] " is refused as a character
        // outside brackets.
        Macros(macros, "[BB]");
        CString error = "прежний текст";
        EXPECT_EQ(macros.Init(c.macro, &error), 0) << c.macro;
        EXPECT_EQ(error, c.error) << c.macro;
        EXPECT_EQ(macros.GetMacros(), "BB") << c.macro;
        // A null error pointer still gives the same refusal.
        EXPECT_EQ(macros.Init(c.macro, nullptr), 0) << c.macro;
    }
}

TEST(PackageMacros, VerifyPackageAsksForTheDashesOfTheMacro) {
    // clang-format off
    struct Case { const char* macro; const char* name; int fits; } cases[] = {
        {"[SSS]-[EE]-{I}", "123-45-6789", 1},
        {"[SSS]-[EE]-{I}", "123-456789",  0},  // no dash where the variable field begins
        {"[SSS]-[EE]-{I}", "1234567",     0},  // too few dashes
        {"[SSS]-[EE]-{I}", "123-45",      1},  // the variable field may be missing
        {"[SSS]-[EE]",     "123-4",       1},
        {"[SSS]-[EE]",     "12345",       0},
        {"{I}",            "6789",        1},
        {"{I}-{E}",        "678-9",       1},  // positions count the braces
        {"{I}-{E}",        "67-89",       0},
        {"[SS]-",          "12",          1},  // a trailing dash asks for nothing
        {"",               "anything",    1},
    };
    // clang-format on
    for (const Case& c : cases) {
        CPackageMacros macros;
        // Positions come from the kept template with braces included. In "{I}-{E}" the dash is at
        // index 3, so "678-9" fits and "67-89" does not. A name may end before the brace field,
        // and for "[SS]-" a name with no dash fits.
        EXPECT_EQ(Macros(macros, c.macro).VerifyPackage(c.name), c.fits)
            << c.macro << " " << c.name;
    }
}

TEST(PackageMacros, GetDataReadsTheFieldOfALetter) {
    // clang-format off
    struct Case { const char* macro; const char* name; char letter; int result; const char* value; const char* error; } cases[] = {
        {"[SSS]-[EE]-{I}", "123-45-6789", 'S', 1, "123",  ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'E', 1, "45",   ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'I', 1, "6789", ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'B', 1, "",     ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 's', 1, "",     ""},  // case matters
        {"[SSS]-[EE]-{I}", "123-45-",     'I', 1, "",     ""},
        {"[SSS]-[EE]-{I}", "123-45",      'I', 1, "",     ""},
        {"[SSS]-[EE]-{I}", "123-456789",  'S', 0, "",     kBadStructure},
        {"[SSS]-[EE]-{I}", "1234567",     'S', 0, "",     kBadStructure},
        {"[SSS]-[EE]",     "123-4",       'S', 1, "123",  ""},
        {"[SSS]-[EE]",     "123-4",       'E', 0, "",     kShort},
        {"{I}",            "6789",        'I', 1, "6789", ""},
        {"{I}-{E}",        "678-9-10",    'E', 1, "9",    ""},
        {"[SS][EE]",       "1234",        'S', 1, "12",   ""},
        {"[SS][EE]",       "1234",        'E', 1, "34",   ""},
        {"[S]-[S]",        "1-2",         'S', 1, "2",    ""},  // a later run overwrites
    };
    // clang-format on
    for (const Case& c : cases) {
        CPackageMacros macros;
        CString value = "прежнее";
        CString error;
        // GetData copies the letter's template positions out of the name. A letter missing from
        // the template, or in the other case, gives 1 with an empty value. The brace field runs
        // from its start to the next dash or the end, so "{I}-{E}" on "678-9-10" gives "9". When a
        // letter occurs in two runs the later run wins. The former value is cleared on every path.
        EXPECT_EQ(Macros(macros, c.macro).GetData(c.letter, c.name, value, &error), c.result)
            << c.macro << " " << c.name << " " << c.letter;
        EXPECT_EQ(value, c.value) << c.macro << " " << c.name << " " << c.letter;
        EXPECT_EQ(error, c.error) << c.macro << " " << c.name << " " << c.letter;
    }
}

TEST(PackageMacros, SetDataWritesTheFieldOfALetter) {
    // clang-format off
    struct Case { const char* macro; const char* name; char letter; const char* value; int result; const char* after; const char* error; } cases[] = {
        {"[SSS]-[EE]-{I}", "123-45-6789", 'S', "abc", 1, "abc-45-6789", ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'I', "1",   1, "123-45-1",    ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'B', "x",   1, "123-45-6789", ""},
        {"[SSS]-[EE]-{I}", "123-45",      'I', "1",   1, "123-45",      ""},
        {"{I}-{E}",        "678-9-10",    'E', "abc", 1, "678-abc-10",  ""},
        {"[SSS]-[EE]-{I}", "123-45-6789", 'S', "ab",  0, "123-45-6789",
         "Длина входных данных отличается от длины данных в названии пакета."},
        {"[SSS]-[EE]-{I}", "123-456789",  'S', "abc", 0, "123-456789",  kBadStructure},
        {"[S]-[E]-{S}",    "1-2-3",       'S', "x",   1, "x-2-x",       ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        CPackageMacros macros;
        CString name = c.name;
        CString error;
        // A fixed run needs a value of the same length, so "ab" for three S positions is refused
        // with the length error. A brace field takes any length, as "6789" becoming "1" and "9"
        // becoming "abc" show, and every run of the letter is written, here both S fields. On
        // failure the name is left as it was.
        EXPECT_EQ(Macros(macros, c.macro).SetData(c.letter, name, c.value, &error), c.result)
            << c.macro << " " << c.name << " " << c.letter;
        EXPECT_EQ(name, c.after) << c.macro << " " << c.name << " " << c.letter;
        EXPECT_EQ(error, c.error) << c.macro << " " << c.name << " " << c.letter;
    }
}

TEST(PackageMacros, SetDataOnANameTooShortForAFixedFieldChangesNothing) {
    CPackageMacros macros;
    CString name = "123-4";
    CString error;
    // "123-4" ends inside the two-position E field, so SetData gives kShort and does not touch the
    // name.
    EXPECT_EQ(Macros(macros, "[SSS]-[EE]").SetData('E', name, "xy", &error), 0);
    EXPECT_EQ(error, kShort);
    EXPECT_EQ(name, "123-4");
}

TEST(ReplaceMacros, RewritesEveryPositionButTheQuestionMarks) {
    // clang-format off
    struct Case { const char* macro; const char* name; int result; const char* after; const char* error; } cases[] = {
        {"??????3", "0101023-X", 1, "0101023-X", ""},
        {"??????3", "0101021-X", 1, "0101023-X", ""},
        {"??????3", "0101021",   1, "0101023",   ""},
        {"-?1",     "abc",       1, "-b1",       ""},
        {"",        "abc",       1, "abc",       ""},
        {"??????3", "010102",    0, "010102",    "Название пакета короче, чем макрос замены."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CReplaceMacros macros;
        CString error;
        ASSERT_EQ(macros.Init(c.macro, &error), 1) << c.macro;
        CString name = c.name;
        // Each digit or dash of the replace template is written at its position, and '?' keeps the
        // name's character, so "-?1" on "abc" gives "-b1". Positions past the template stay as
        // they are. A name shorter than the template is refused and left unchanged.
        EXPECT_EQ(macros.ReplacePackage(name, &error), c.result) << c.macro << " " << c.name;
        EXPECT_EQ(name, c.after) << c.macro << " " << c.name;
        EXPECT_EQ(error, c.error) << c.macro << " " << c.name;
    }
}

TEST(ReplaceMacros, InitRefusesOtherCharactersAndKeepsTheFormerMacro) {
    CReplaceMacros macros;
    ASSERT_EQ(macros.Init(" ??3 ", nullptr), 1);  // blanks at the ends pass the check and stay
    EXPECT_EQ(macros.GetMacros(), " ??3 ");
    CString error;
    // A letter is refused with the allowed character set in the message, and the earlier template
    // stays.
    EXPECT_EQ(macros.Init("??A", &error), 0);
    EXPECT_EQ(error, "Макрос названия пакета должен состоять из символов '-?0-9'.");
    EXPECT_EQ(macros.GetMacros(), " ??3 ");
}

}  // namespace
}  // namespace PackageMacrosTest
