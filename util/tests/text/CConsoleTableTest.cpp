/*
 * Tests CConsoleTable, which turns rows of cells into a text table with "+---+" rules and
 * right-aligned "| x |" cells. GetString returns the whole table, which starts with CRLF and ends
 * every line with CRLF. Rows are added whole with AddRow or cell by cell with Set. Constructor
 * flags and setters decide whether a header row and rules between rows appear.
 */
#include "CConsoleTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CConsoleTable, HeaderAndRowWithSeparators) {
    CConsoleTable table;
    table.SetHeader({"Name", "N"});
    table.AddRow({"Всего памяти", "5"});
    // The widest cell, "Всего памяти", has 12 characters. Adding one space on each side makes the
    // 14 dashes.
    const std::string rule = "+--------------+---+\r\n";
    EXPECT_EQ(std::string(table.GetString()), "\r\n" + rule + "|         Name | N |\r\n" + rule +
                                                  "| Всего памяти | 5 |\r\n" + rule);
    // A second call gives the same text, not an appended one.
    EXPECT_EQ(std::string(table.GetString()).size(), 2 + 5 * rule.size());
}

TEST(CConsoleTable, WithoutSeparatorsOneRuleClosesTheRowsAndHiddenHeaderShapesNothing) {
    CConsoleTable table(80, false, 0, 1, false);
    table.SetHeader({"ignored header"});
    const char* first[] = {"a", "bbb"};
    const char* second[] = {"cc", "d"};
    table.AddRow(first, 2);
    table.AddRow(second, 2);
    // A row of zero cells adds nothing, so two rows remain. Their widths, 2 and 3 plus padding,
    // give 4 and 5 dashes.
    table.AddRow(second, 0);
    EXPECT_EQ(std::string(table.GetString()),
              "\r\n+----+-----+\r\n|  a | bbb |\r\n| cc |   d |\r\n+----+-----+\r\n");
}

TEST(CConsoleTable, SetFillsRowsInOrder) {
    CConsoleTable table;
    table.SetSeparators(false);
    table.Set(5, 0, "x");  // past the end: one row is added, not six
    table.Set(0, 1, "yy");
    // This replaces the "x" that the first call put in cell 0, which is why no x appears.
    table.Set(0, 0, "z");
    table.Set(1, 3, "w");  // a short row takes the text as its next cell
    EXPECT_EQ(std::string(table.GetString()),
              "\r\n+---+----+\r\n| z | yy |\r\n| w |\r\n+---+----+\r\n");
}

TEST(CConsoleTable, HeaderTextsAppendAndColumnsBeyondHeaderAreUnpadded) {
    // A header of zero texts adds nothing. The column beyond the header has width zero, so its
    // rule is two dashes and "extra" prints unpadded.
    CConsoleTable table(80, true, 0, 1, true);
    const char* header[] = {"Колонка"};
    table.SetHeader(header, 1);
    table.SetHeader(header, 0);
    table.AddRow({"1", "extra"});
    EXPECT_EQ(std::string(table.GetString()),
              "\r\n+---------+--+\r\n| Колонка |\r\n+---------+--+\r\n|       1 | extra |\r\n"
              "+---------+--+\r\n");
}

TEST(CConsoleTable, LongTableIsCutToItsBuffer) {
    CConsoleTable table;
    for (int i = 0; i < 500; ++i)
        table.AddRow({"строка таблицы", "значение"});
    // 500 rows overflow the buffer. The text is cut to 6399 characters and keeps its start.
    const char* text = table.GetString();
    EXPECT_EQ(std::strlen(text), 6399u);
    EXPECT_EQ(std::string(text, 2), "\r\n");
}

}  // namespace
