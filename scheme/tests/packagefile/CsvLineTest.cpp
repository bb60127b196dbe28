/*
 * Tests the CSV line codec as driven by a CsvLayout, a list of fields of kind Text, SingleBox,
 * Boxes or Other. WriteCsvLine turns one value per field into columns, and ReadCsvLine turns those
 * columns back into one value per field, so most checks pair the two or compare them on the same
 * layout. A Boxes field gets one column per visible box, with one mark character in each, while a
 * field that has no visible box still takes one empty column. CsvHeaderLine builds the header from
 * the same layout, and the tests require it to have as many columns as a data line.
 */
#include "CsvLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CsvLineTest {
namespace {

using namespace QorDat::Internal;

// The two 1s are the box count and the visible count, in the same order in which Boxes passes
// them.
CsvField Text(const char* name) {
    return {CsvField::Text, 1, 1, name};
}
CsvField Single(const char* name) {
    return {CsvField::SingleBox, 1, 1, name};
}
// Only the first `visible` of the `boxes` marks get columns; with a visible count of 0 the field
// still writes and reads a single empty column.
CsvField Boxes(const char* name, int boxes, int visible) {
    return {CsvField::Boxes, boxes, visible, name};
}
CsvField Other(const char* name) {
    return {CsvField::Other, 1, 1, name};
}

// Writes into a string that starts empty, so the result holds only the columns of this call.
std::string Line(const CsvLayout& layout, const std::vector<CString>& values, char delimiter) {
    std::string line;
    WriteCsvLine(layout, values, delimiter, line);
    return line;
}

// Quoting depends on the delimiter in use: "a;b" is wrapped with ';' but left bare with '#'. Each
// inner quote is doubled inside the wrapping quotes, so a lone quote becomes four characters: the
// opening quote, the doubled quote and the closing quote. An empty value stays empty.
TEST(CsvLine, TextIsQuotedOnlyWhenItHoldsAQuoteOrTheDelimiter) {
    // clang-format off
    const struct { const char* value; char delimiter; const char* written; } cases[] = {
        {"plain",   ';', "plain"},
        {"a;b",     ';', "\"a;b\""},
        {"a;b",     '#', "a;b"},
        {"a#b",     '#', "\"a#b\""},
        {"say \"x\"", ';', "\"say \"\"x\"\"\""},
        {"\"",      ';', "\"\"\"\""},
        {"\"\"",    ';', "\"\"\"\"\"\""},
        {"",        ';', ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(QuoteCsvText(c.value, c.delimiter), c.written) << c.value;
}

// Every ordered pair of the nine awkward values under both delimiters gives 2×9×9 = 162 lines, and
// each must read back to the same two values and count as the right number of columns.
TEST(CsvLine, TextValuesReadBackAsWritten) {
    const CsvLayout layout = {Text("A"), Text("B")};
    const char* values[] = {"a;b", "\"", "\"\"", "x\"", "\"x", ";", "\";\"", "", "#"};
    for (char delimiter : {';', '#'})
        for (const char* first : values)
            for (const char* second : values) {
                const std::string line = Line(layout, {first, second}, delimiter);
                std::vector<CString> read;
                CString error;
                ASSERT_TRUE(ReadCsvLine(layout, line, delimiter, read, &error))
                    << line << ": " << error.GetString();
                EXPECT_EQ(read[0], first) << line;
                EXPECT_EQ(read[1], second) << line;
                EXPECT_TRUE(CsvLineFitsDelimiter(layout, line, delimiter)) << line;
            }
}

// A short mark value is padded with 0s, so "10" in four boxes writes 1;0;0;0. Boxes(6,3) writes
// only its first three marks. An Other field writes an empty column whatever its value is. A
// SingleBox value is written as it stands, without quotes, so "a;b" adds a column to the line.
TEST(CsvLine, EachFieldKindWritesItsColumns) {
    // clang-format off
    const struct { CsvLayout layout; std::vector<CString> values; const char* line; } cases[] = {
        {{Text("A"), Single("S")},          {"x", "1"},     "x;1"},
        {{Boxes("B", 4, 4)},                {"10"},         "1;0;0;0"},
        {{Boxes("B", 4, 4)},                {"1011"},       "1;0;1;1"},
        {{Boxes("B", 6, 3), Text("A")},     {"101", "t"},   "1;0;1;t"},
        {{Text("A"), Other("O"), Text("C")}, {"a", "z", "c"}, "a;;c"},
        {{Text("A"), Boxes("B", 2, 0)},     {"a", ""},      "a;"},
        {{Single("S"), Text("A")},          {"a;b", "c"},   "a;b;c"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.layout, c.values, ';'), c.line) << c.line;
}

// An empty SingleBox column reads as "0", and missing trailing box columns read as unmarked, so
// "1;0" in four boxes gives "1000". An Other field and a field with no visible box read as "". A
// doubled quote collapses to one quote even outside a quoted column.
TEST(CsvLine, ColumnsReadIntoValues) {
    // clang-format off
    const struct { CsvLayout layout; const char* line; std::vector<CString> values; } cases[] = {
        {{Text("A"), Single("S")},               "x;1",       {"x", "1"}},
        {{Text("A"), Single("S")},               "x;",        {"x", "0"}},
        {{Boxes("B", 4, 4)},                     "1;0;0;0",   {"1000"}},
        {{Boxes("B", 4, 4)},                     "1;0",       {"1000"}},
        {{Text("A"), Other("O"), Text("C")},     "a;;c",      {"a", "", "c"}},
        {{Text("A"), Boxes("B", 2, 0), Text("C")}, "a;;c",    {"a", "", "c"}},
        // A line that lacks only its last column gives that field an empty value.
        {{Text("A"), Text("B")},                 "a",         {"a", ""}},
        {{Text("A"), Text("B")},                 "\"a;\"\"\";b", {"a;\"", "b"}},
        {{Text("A")},                            "a\"\"b",    {"a\"b"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<CString> values;
        CString error;
        ASSERT_TRUE(ReadCsvLine(c.layout, c.line, ';', values, &error)) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
}

// An empty box column is an unmarked box: the marks after it stay in their own boxes instead of
// moving one box to the left.
TEST(CsvLine, EmptyBoxColumnDoesNotShiftLaterMarks) {
    // clang-format off
    const struct { const char* line; const char* value; } cases[] = {
        {"1;;1;1",  "1011"},
        {";;;1",    "0001"},
        {";;;",     "0000"},
        {"1;1;1;",  "1110"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<CString> values;
        // The error pointer may be null when the read succeeds.
        ASSERT_TRUE(ReadCsvLine({Boxes("B", 4, 4)}, c.line, ';', values, nullptr)) << c.line;
        EXPECT_EQ(values[0], c.value) << c.line;
    }
}

// Every column the writer puts down, the reader takes back: also the empty column of a field
// of another kind and of a mark field without a visible box.
TEST(CsvLine, LineWrittenForEveryFieldKindReadsBack) {
    // The values "x", "y" and "z" belong to the two Other fields and to the hidden Boxes field, so
    // they are not written and read back as "". The trailing '#' is the empty column of the final
    // Other field. With ';' the whole line is a single column, so it does not fit.
    const CsvLayout layout = {Text("A"),   Other("Static"),  Boxes("Hidden", 4, 0),
                              Single("S"), Boxes("B", 2, 2), Other("Image")};
    const std::string line = Line(layout, {"a", "x", "y", "1", "10", "z"}, '#');
    EXPECT_EQ(line, "a###1#1#0#");
    EXPECT_TRUE(CsvLineFitsDelimiter(layout, line, '#'));
    EXPECT_FALSE(CsvLineFitsDelimiter(layout, line, ';'));
    std::vector<CString> values;
    CString error;
    ASSERT_TRUE(ReadCsvLine(layout, line, '#', values, &error)) << error.GetString();
    EXPECT_EQ(values, (std::vector<CString>{"a", "", "", "1", "10", ""}));
    const CString header = CsvHeaderLine(layout, '#');
    // The hidden field still names its one column; the visible boxes are named B1 and B2; the
    // Other fields get empty names.
    EXPECT_EQ(header, "A##Hidden#S#B1#B2#");
    EXPECT_TRUE(CsvLineFitsDelimiter(layout, header.str(), '#'));
}

// The cases are one column too many; two columns missing, where only the last may be absent; an
// unclosed quote that swallows the delimiter; text after a closing quote; and an extra box column.
TEST(CsvLine, WrongColumnCountIsRefused) {
    // clang-format off
    const struct { CsvLayout layout; const char* line; } cases[] = {
        {{Text("A"), Text("B")},             "a;b;c"},
        {{Text("A"), Text("B"), Text("C")},  "a"},
        {{Text("A"), Text("B")},             "\"a;b"},
        {{Text("A"), Text("B")},             "\"a\"x;b"},
        {{Boxes("B", 2, 2)},                 "1;0;1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<CString> values;
        // Starts non-empty so the check shows that the error text replaces the old text rather
        // than being appended to it.
        CString error = "old";
        EXPECT_FALSE(ReadCsvLine(c.layout, c.line, ';', values, &error)) << c.line;
        EXPECT_EQ(error, "Неверное число разделителей в строке.") << c.line;
    }
}

// The layout needs exactly four columns, the last one being the empty Other column, so the
// trailing delimiter is required. A quoted delimiter does not count, and an unclosed quote or an
// empty line gives too few columns.
TEST(CsvLine, DelimiterFitsWhenTheColumnsCountRight) {
    const CsvLayout layout = {Text("A"), Boxes("B", 2, 2), Other("O")};
    // clang-format off
    const struct { const char* line; char delimiter; bool fits; } cases[] = {
        {"a;1;0;",          ';', true},
        {"a#1#0#",          '#', true},
        {"a#1#0#",          ';', false},
        {"\"a;b\";1;0;",    ';', true},
        {"a;1;0",           ';', false},
        {"a;1;0;;",         ';', false},
        {"\"a;1;0;",        ';', false},
        {"",                ';', false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CsvLineFitsDelimiter(layout, c.line, c.delimiter), c.fits) << c.line;
    // With no fields, only an empty line fits.
    EXPECT_TRUE(CsvLineFitsDelimiter({}, "", ';'));
    EXPECT_FALSE(CsvLineFitsDelimiter({}, "a", ';'));
}

// Box columns are numbered from 1 up to the visible count, except that a field with a single box
// uses its bare name.
TEST(CsvLine, HeaderLineNamesEveryColumn) {
    // clang-format off
    const struct { CsvLayout layout; const char* header; } cases[] = {
        {{Text("Фамилия"), Single("Пол")},     "Фамилия;Пол"},
        {{Boxes("Ответ", 4, 4)},               "Ответ1;Ответ2;Ответ3;Ответ4"},
        {{Boxes("Ответ", 6, 3)},               "Ответ1;Ответ2;Ответ3"},
        {{Boxes("Метка", 1, 1)},               "Метка"},
        {{Text("A"), Other("O"), Text("C")},   "A;;C"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const CString header = CsvHeaderLine(c.layout, ';');
        EXPECT_EQ(header, c.header);
        // The header has as many columns as a data line.
        EXPECT_TRUE(CsvLineFitsDelimiter(c.layout, header.str(), ';')) << c.header;
    }
}

// Only the first column is compared with the first field's name, ignoring case in Cyrillic as
// well. A one-column line can therefore be a header, and the second column's spelling does not
// matter. Quotes are not stripped before the comparison, and a line split on the wrong delimiter
// has the whole text as its first column.
TEST(CsvLine, HeaderIsRecognisedByTheFirstNameInAnyLetterCase) {
    const CsvLayout layout = {Text("Фамилия"), Text("Имя")};
    // clang-format off
    const struct { const char* line; char delimiter; bool header; } cases[] = {
        {"Фамилия;Имя",    ';', true},
        {"ФАМИЛИЯ;имя",    ';', true},
        {"фамилия#Имя",    '#', true},
        {"фамилия#Имя",    ';', false},
        {"Фамилия",        ';', true},
        {"Иванов;Иван",    ';', false},
        {"\"Фамилия\";Имя", ';', false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(CsvLineIsHeader(layout, c.line, c.delimiter), c.header) << c.line;
    // With no first field there is no name to match, so no line is a header.
    EXPECT_FALSE(CsvLineIsHeader({}, "Фамилия", ';'));
}

}  // namespace
}  // namespace CsvLineTest
