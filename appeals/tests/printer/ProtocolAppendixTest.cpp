/*
 * Tests for the appendix pages of the appeal protocol printer. Each test builds its input, either
 * as an Appendix in memory or as an appeal from an AppealSpec, and prepares a page through an
 * AppendixPrinterWords builder or through CAppealPrinter::PreparePage. Rows then flattens the page
 * into one text line per cell, and the test compares those lines with an expected list written in
 * the same order. Cell and Named build and filter those lines, and Prepare runs PreparePage under
 * a fixed clock. The last tests cover hidden, repeated and unknown pages, the exception thrown for
 * each missing source, and the two log lines written per page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CTasksConfig.h"
#include "CException.h"
#include "Logging.h"
#include "PageRows.h"
#include "ProtocolFixture.h"
#include "TempDir.h"
#include "ProtocolAppendix.h"

namespace ProtocolAppendixTest {
namespace {

using AppendixPrinterWords::Appendix;
using AppendixPrinterWords::TaskLine;
using PrinterTest::Rows;
using Lines = std::vector<std::string>;

// The text of the Info1 and Info2 cells on pages 4 to 6. It is shared so that each expected list
// matches it byte for byte.
const std::string kLine = "_________________/_______________";

// Builds one task line. A null answer marks the task as unanswered: answered is false and the text
// is empty. An empty string counts as answered with no text, so tasks 3 and 25 of Written both
// print an empty AnswerBValue but differ in answered.
TaskLine Task(long number, long type, const char* label, const char* answer, const char* category) {
    TaskLine t;
    t.number = number;
    t.type = type;
    t.label = label;
    t.answered = answer != nullptr;
    t.answer = answer ? answer : "";
    t.category = category;
    return t;
}

// An unanswered task has an empty category as well, which the brief protocol prints as an empty
// CategoryBValue, as at (15,4) for task 3.
TaskLine Unanswered(long number, long type, const char* label) {
    return Task(number, type, label, nullptr, "");
}

// A written exam whose short answers are numbered 1, 2, 3, 25, 26: a gap the brief protocol must
// cross out as a gap.
Appendix Written() {
    // Type 1 tasks are short answers and type 2 tasks are detailed ones, each numbered within its
    // type. Labels are given outright, so TaskLabel is not involved here.
    Appendix a;
    a.subjectCode = 2;
    a.tasks = {
        Task(1, 1, "1(B01)", "12", "1"),  Task(2, 1, "2(B02)", "абв", "0"),
        Unanswered(3, 1, "3(B03)"),       Task(25, 1, "25(B25)", "", "0"),
        Task(26, 1, "26(B26)", "7", "1"), Task(1, 2, "27(C01)", "2", "2"),
        Task(2, 2, "28(C02)", "", "0"),
    };
    // Eight oral categories, one per column of row 35. When an oral run has no oral task in the
    // variant, the brief protocol prints them in order into columns 2 to 9, as oralFromAnswers
    // expects.
    a.oralCategories = {"2", "X", "1", "X", "X", "X", "X", "0"};
    a.variantCode = "012";
    // The brief protocol prints primaryMark in the cell named VariantCode at (41,5), and mark5 in
    // Mark5 at (41,16).
    a.primaryMark = "15";
    a.mark5 = "4";
    // The three part marks land in PrimaryMarkB at (20,11), PrimaryMarkC at (28,11) and
    // PrimaryMarkD at (39,11) of the brief protocol. Which of them appear depends on the run.
    a.primaryMarkB = "9";
    a.primaryMarkC = "6";
    a.primaryMarkD = "3";
    // These five fields are read only by the answer protocol, in its ExamDate, Stuffcode,
    // Barcode_R, AnswerCrc and AgreementDate cells.
    a.examDate = "01.06.2026";
    a.stuffCode = "0042";
    a.barcodeR = "R123";
    a.checkSum = "CRC1";
    a.agreementDate = "02.06.2026";
    return a;
}

// An oral exam alone: the variant has only oral tasks.
Appendix OralOnly() {
    // Starts from Written, so the marks and codes stay the same. Only the task list, the oral task
    // list and the audio variant change.
    Appendix a = Written();
    a.tasks = {Task(1, 3, "Задание 1 [01]", "ответ", "2"), Task(2, 3, "2(D02)", "", "1")};
    a.oralTasks = a.tasks;
    // With an audio variant, the brief protocol adds VariantCodeAudio at (8,8) next to VariantCode
    // at (8,4).
    a.hasAudioVariant = TRUE;
    a.audioVariantCode = "101";
    return a;
}

// Run flags that Data copies into Print2AP. Cases set them by position in the order oral, full,
// without2, jav, tovo. For example, {FALSE, FALSE, FALSE, FALSE, TRUE} is a tovo run, so
// reordering these fields would silently change every such case.
struct PageRun {
    BOOL oral = FALSE, full = FALSE, without2 = FALSE, jav = FALSE, tovo = FALSE;
};

// Leaves Appeal and the four constructor pointers null. The builders tested directly never read
// them, while every PreparePage caller sets data.Appeal afterwards.
CAppealPrinter::Print2AP Data(const PageRun& r) {
    CAppealPrinter::Print2AP data(nullptr, nullptr, nullptr, nullptr);
    data.IsOral = r.oral;
    data.IsOralFull = r.full;
    data.WithoutSheet2 = r.without2;
    data.IsJavExam = r.jav;
    data.IsTovoExam = r.tovo;
    return data;
}

// Prepares only the short-answer appendix on an empty page, so the rows hold none of the common
// cells that PreparePage adds first. The type picks the form, for example 2-АП for type 1 and 2-ПП
// for type 3.
Lines Page4(long type, const Appendix& a) {
    CAppealPrinter::page_t page;
    AppendixPrinterWords::AddShortAnswerAppendix(page, AppendixPrinterWords::ForAppeal(type, 77),
                                                 a);
    return Rows(page);
}

// Prepares the brief protocol. Unlike page 4, it also takes the run, because the oral, tovo and
// without2 flags change which rows it writes.
Lines Page7(long type, const PageRun& run, const Appendix& a) {
    CAppealPrinter::page_t page;
    AppendixPrinterWords::AddBriefProtocol(page, Data(run),
                                           AppendixPrinterWords::ForAppeal(type, 77), a);
    return Rows(page);
}

// Builds the expected line for a single-valued cell with steps 0/0, in the same layout Rows
// writes. Cells with steps or several values are written out as literals instead.
std::string Cell(const char* name, int kind, int row, int column, const std::string& value) {
    return std::string(name) + " " + std::to_string(kind) + " (" + std::to_string(row) + "," +
           std::to_string(column) + ") 0/0 " + value;
}

// The rows whose cell name is one of `names`, in page order.
Lines Named(const Lines& rows, const std::vector<std::string>& names) {
    // The outer loop runs over the rows, so kept rows follow page order rather than the order of
    // names. The trailing space keeps prefixes apart: "Mark5" matches "Mark5 1 (41,16)" but not
    // "Mark5Label …", and "AnswerCValue" never matches "AnswerCValue2".
    Lines kept;
    for (const std::string& row : rows)
        for (const std::string& name : names)
            if (row.rfind(name + " ", 0) == 0)
                kept.push_back(row);
    return kept;
}

// Without a configuration, a label is the main number followed by a letter for the type (B, C or D
// for types 1 to 3) and a two-digit number in brackets. With one, type 1 uses the bare exercise or
// criterion name. Types 2 and 3 append " [NN]", or join the criterion name to the exercise name,
// and type 3 gets both. A main number with no match falls back to the numbered form.
TEST(AppendixPrinterPages, TaskLabelsFromTheConfigurationOrTheNumbers) {
    SCHEME::CTasksConfig config;
    // Each exercise is followed by one criterion. The cases below show which main numbers each
    // pair answers.
    config.AddExersise("Ex1", "", 1, 1, 1, 4);
    config.AddCriterion(1, "Кр", "", 7, 2, -1);
    config.AddExersise("Задание 3", "", 2, 2, 3, 3);
    config.AddCriterion(2, "К1", "", 1, 4, -1);
    config.AddExersise("Устная", "", 3, 3, 5, 2);
    config.AddCriterion(3, "К5", "", 5, 6, -1);
    // clang-format off
    const struct { bool configured; long type, main, number; const char* label; } cases[] = {
        {false, 1, 5, 5, "5(B05)"},
        {false, 2, 27, 1, "27(C01)"},
        {false, 3, 30, 2, "30(D02)"},
        {true, 1, 4, 4, "Ex1"},
        {true, 1, 7, 7, "Кр"},
        {true, 1, 9, 9, "9(B09)"},
        {true, 2, 29, 3, "Задание 3 [03]"},
        {true, 2, 27, 1, "Задание 3К1"},
        {true, 2, 28, 2, "28(C02)"},
        {true, 3, 31, 2, "Устная [02]"},
        {true, 3, 34, 5, "УстнаяК5 [05]"},
        {true, 3, 30, 1, "30(D01)"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AppendixPrinterWords::TaskLabel(c.configured ? &config : nullptr, c.type, c.main,
                                                  c.number),
                  CString(c.label))
            << c.type << " " << c.number;
}

// The five short answers take rows 13 to 21, two rows apart, and the two detailed tasks never
// appear on this page. Header cells come first, then the tasks, then the blanks, and Chairman
// comes last.
TEST(AppendixPrinterPages, ShortAnswerAppendixOfAWrittenAppeal) {
    Lines expected = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-1\r\nк протоколу рассмотрения апелляций",
        "techError 1 (93,1) 0/0 Пояснения представителя РЦОИ при обнаружении технических ошибок "
        "обработки ",
        "MemberInfo 1 (100,1) 0/0 Председатель апелляционной комиссии:",
        "Member 1 (102,1) 0/0 Члены:",
        "Info1 1 (102,14) 0/0 " + kLine,
        "Info2 1 (104,14) 0/0 " + kLine,
        "Header 1 (4,1) 0/0 Содержание изменений для пересчета результатов РУН\r\nпри рассмотрении "
        "апелляции (по бланку ответов на задания с кратким ответом)",
        "TaskNumber 1 (13,1) 0/0 1(B01)",
        "AnswerBValue 1 (13,6) 0/0 12",
        "TaskNumber 1 (15,1) 0/0 2(B02)",
        "AnswerBValue 1 (15,6) 0/0 абв",
        "TaskNumber 1 (17,1) 0/0 3(B03)",
        "AnswerBValue 1 (17,6) 0/0 ",
        "TaskNumber 1 (19,1) 0/0 25(B25)",
        "AnswerBValue 1 (19,6) 0/0 ",
        "TaskNumber 1 (21,1) 0/0 26(B26)",
        "AnswerBValue 1 (21,6) 0/0 7",
    };
    // Five tasks written: thirty-five blank rows from 23 to 91.
    for (int row = 23; row <= 91; row += 2) {
        // Each blank row holds an empty task number and an "X" in the answer column.
        expected.push_back(Cell("TaskNumberEmpty", 1, row, 1, ""));
        expected.push_back(Cell("AnswerBValue", 1, row, 6, "X"));
    }
    // Chairman repeats the text and position of MemberInfo and is added after all the rows.
    expected.push_back("Chairman 1 (100,1) 0/0 Председатель апелляционной комиссии:");
    EXPECT_EQ(Page4(1, Written()), expected);
}

// OralOnly has no type 1 task, so the blanks start at the first slot: rows 13 to 91 give forty
// blank rows. The type 3 form also has no techError, MemberInfo, Member or Info lines.
TEST(AppendixPrinterPages, ShortAnswerAppendixWithoutShortAnswersOrOfARecheck) {
    Lines blank = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-ПП-1\r\nк протоколу рассмотрения перепроверок",
        "Header 1 (4,1) 0/0 Содержание изменений для пересчета результатов РУН\r\nпри рассмотрении "
        "апелляции (по бланку ответов на задания с кратким ответом)",
    };
    // Forty slots in all: 13 + 2 × 39 = 91.
    for (int row = 13; row <= 91; row += 2) {
        blank.push_back(Cell("TaskNumberEmpty", 1, row, 1, ""));
        blank.push_back(Cell("AnswerBValue", 1, row, 6, "X"));
    }
    blank.push_back("Chairman 1 (100,1) 0/0 Председатель предметной комиссии:");
    EXPECT_EQ(Page4(3, OralOnly()), blank);

    // More than forty short answers run on below row 91 and get no blank rows.
    Appendix many;
    // The 41st answer lands in row 13 + 2 × 40 = 93, past the last blank row. Blanks are only
    // added up to row 91, so none are written.
    for (long n = 1; n <= 41; ++n)
        many.tasks.push_back(Task(n, 1, "t", "a", "1"));
    // Type 5 is used only to exercise the row layout. The checks below look only at the task rows.
    const Lines rows = Page4(5, many);
    EXPECT_EQ(Named(rows, {"TaskNumberEmpty"}), Lines{});
    EXPECT_EQ(Named(rows, {"AnswerBValue"}).back(), "AnswerBValue 1 (93,6) 0/0 a");
}

// The detailed tasks take rows 15 and 17. Each one is also copied into row 63, starting at column
// 14 and moving one column per task. The blank slots continue both runs up to the twentieth slot.
TEST(AppendixPrinterPages, DetailedAnswerAppendix) {
    Lines expected = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-2\r\nк протоколу рассмотрения апелляций",
        "techError 1 (59,1) 0/0 ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ",
        "WastringText 1 (70,1) 0/0 Пояснения представителя РЦОИ при обнаружении технических "
        "ошибок обработки",
        "Member 1 (91,23) 0/0 Члены:",
        "Info1 1 (91,25) 0/0 " + kLine,
        "Info2 1 (93,25) 0/0 " + kLine,
        "Header 1 (4,1) 0/0 Содержание изменений для пересчета результатов РУН при\r\n"
        "рассмотрении апелляции (по бланку ответов на задания с развернутым ответом и\r\n"
        "дополнительным бланкам ответов на задания с развернутым ответом)",
        "TaskNumber 1 (15,4) 0/0 27(C01)",
        "AnswerCValue 1 (15,8) 0/0 2",
        "AnswerCValue2 1 (63,14) 0/0 2",
        "TaskNumber 1 (17,4) 0/0 28(C02)",
        "AnswerCValue 1 (17,8) 0/0 ",
        "AnswerCValue2 1 (63,15) 0/0 ",
    };
    // Eighteen blanks, since (53 − 19) / 2 + 1 = 18. These cover rows 19 to 53 and row-63 columns
    // 16 to 33.
    for (int row = 19, column = 16; row <= 53; row += 2, ++column) {
        expected.push_back(Cell("TaskNumberEmpty", 1, row, 4, ""));
        expected.push_back(Cell("AnswerCValue", 1, row, 8, "X"));
        expected.push_back(Cell("AnswerCValue2", 1, 63, column, "X"));
    }
    expected.push_back("Chairman 1 (91,4) 0/0 Председатель апелляционной комиссии:");
    CAppealPrinter::page_t page;
    AppendixPrinterWords::AddDetailedAnswerAppendix(page, AppendixPrinterWords::ForAppeal(2, 77),
                                                    Written());
    EXPECT_EQ(Rows(page), expected);
}

// Both runs print the two oral tasks, which are part of head. Only an oral run adds blank answers
// up to eight rows: six "X" rows from 19 to 29 and row-39 columns 22 to 27. Unlike the other
// appendices, no TaskNumberEmpty cells are written.
TEST(AppendixPrinterPages, OralAppendixFillsEightRowsOnlyForAnOralRun) {
    const Lines head = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-3\r\nк протоколу рассмотрения апелляций",
        "Error 1 (8,1) 0/0 ОШИБКИ ОЦЕНИВАНИЯ ПРЕДМЕТНОЙ КОМИССИЕЙ",
        "OralPart 1 (9,1) 0/0 Задания устной части",
        "techError 1 (1,1) 0/0 ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ",
        "WastringText 1 (46,1) 0/0 Пояснения представителя РЦОИ при обнаружении технических "
        "ошибок обработки",
        "Member 1 (70,21) 0/0 Члены:",
        "Info1 1 (70,24) 0/0 " + kLine,
        "Info2 1 (72,24) 0/0 " + kLine,
        "Header 1 (4,1) 0/0 Содержание изменений для пересчета результатов РУН при\r\n"
        "рассмотрении апелляции (по устной части)",
        "TaskNumber 1 (15,4) 0/0 Задание 1 [01]",
        "AnswerDValue 1 (15,8) 0/0 ответ",
        "AnswerDValue2 1 (39,20) 0/0 ответ",
        "TaskNumber 1 (17,4) 0/0 2(D02)",
        "AnswerDValue 1 (17,8) 0/0 ",
        "AnswerDValue2 1 (39,21) 0/0 ",
    };
    // Chairman is the last cell in both runs.
    const std::string chairman = "Chairman 1 (70,1) 0/0 Председатель апелляционной комиссии:";
    Lines oral = head;
    for (int row = 19, column = 22; row <= 29; row += 2, ++column) {
        oral.push_back(Cell("AnswerDValue", 1, row, 8, "X"));
        oral.push_back(Cell("AnswerDValue2", 1, 39, column, "X"));
    }
    oral.push_back(chairman);
    Lines written = head;
    written.push_back(chairman);
    // The form letters come from appeal type 1 even though the tasks are oral.
    const auto words = AppendixPrinterWords::ForAppeal(1, 77);
    const struct {
        PageRun run;
        Lines rows;
    } cases[] = {{{TRUE, FALSE}, oral}, {{}, written}};
    for (const auto& c : cases) {
        CAppealPrinter::page_t page;
        AppendixPrinterWords::AddOralAppendix(page, Data(c.run), words, OralOnly());
        EXPECT_EQ(Rows(page), c.rows) << c.run.oral;
    }
}

// Short-answer categories sit in row 15 at column n + 1 for tasks 1 to 20, and in row 18 at column
// n − 19 for tasks 21 to 40. So task 25 lands at (18,6) and task 26 at (18,7). Detailed answers
// use row 26 at column n + 1. Task 3 has an empty category but is not crossed out, because it
// exists.
TEST(AppendixPrinterPages, BriefProtocolOfAWrittenAppealCrossesOutTheGapInTheTaskNumbers) {
    Lines expected = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-4\r\nк протоколу рассмотрения апелляций",
        "ProtocolInfo 1 (4,1) 0/0 Краткий протокол оценивания ответов до рассмотрения апелляции",
        "VariantCode 1 (8,4) 0/0 012",
        "CategoryBValue 1 (15,2) 0/0 1",
        "CategoryBValue 1 (15,3) 0/0 0",
        "CategoryBValue 1 (15,4) 0/0 ",
        "CategoryBValue 1 (18,6) 0/0 0",
        "CategoryBValue 1 (18,7) 0/0 1",
        "CategoryCValue 1 (26,2) 0/0 2",
        "CategoryCValue 1 (26,3) 0/0 0",
    };
    // Short answers 4 to 24 and 27 to 40 have no task; 1 to 20 sit in row 15, 21 to 40 in 18.
    for (int n = 4; n <= 20; ++n)
        expected.push_back(Cell("EmptyBValue", 1, 15, n + 1, "X"));
    // For example, task 21 lands at column 21 − 19 = 2.
    for (int n = 21; n <= 24; ++n)
        expected.push_back(Cell("EmptyBValue", 1, 18, n - 19, "X"));
    for (int n = 27; n <= 40; ++n)
        expected.push_back(Cell("EmptyBValue", 1, 18, n - 19, "X"));
    for (int n = 3; n <= 20; ++n)
        expected.push_back(Cell("EmptyCValue", 1, 26, n + 1, "X"));
    for (const char* line :
         {"VariantCode 1 (41,5) 0/0 15", "Mark5Label 1 (41,10) 0/0 Оценка", "Mark5 1 (41,16) 0/0 4",
          "PrimaryMarkB 1 (20,11) 0/0 9", "PrimaryMarkC 1 (28,11) 0/0 6"})
        expected.push_back(line);
    // These nine kind 4 cells in row 31 appear in every run here except the oral-and-written one.
    // Those runs also show no PrimaryMarkD.
    for (int column = 31; column <= 39; ++column)
        expected.push_back("Delete 4 (31," + std::to_string(column) + ") 0/0 ");
    EXPECT_EQ(Page7(1, PageRun{}, Written()), expected);
}

// An oral run on OralOnly writes no B or C categories and no empty cells. It writes only the
// row-35 D categories of the two tasks and PrimaryMarkD.
TEST(AppendixPrinterPages, BriefProtocolOfAnOralExamAlone) {
    const Lines expected = [] {
        Lines l = {
            "FormName 1 (1,20) 0/0 Приложение к форме 2-ПП-4\r\nк протоколу рассмотрения "
            "перепроверок",
            "ProtocolInfo 1 (4,1) 0/0 Краткий протокол оценивания ответов до рассмотрения "
            "перепроверки",
            "VariantCode 1 (8,4) 0/0 012",
            "VariantCodeAudio 1 (8,8) 0/0 101",
            "CategoryDValue 1 (35,2) 0/0 2",
            "CategoryDValue 1 (35,3) 0/0 1",
            "VariantCode 1 (41,5) 0/0 15",
            "Mark5Label 1 (41,10) 0/0 Оценка",
            "Mark5 1 (41,16) 0/0 4",
            "PrimaryMarkD 1 (39,11) 0/0 3",
        };
        // The written part goes, twenty rows at row 10, after every value is in place.
        for (int i = 0; i < 20; ++i)
            l.push_back("WrittenPartArea 4 (10,31) 0/0 ");
        return l;
    }();
    // Type 3 gives the 2-ПП form and the recheck wording.
    EXPECT_EQ(Page7(3, PageRun{TRUE, FALSE}, OralOnly()), expected);
}

TEST(AppendixPrinterPages, BriefProtocolRowsThatDependOnTheRun) {
    // Subject 18 is checked with type 5. Tasks 8 and 9 print "X" instead of their category "1",
    // and task 20 lands at (15,21) while task 21 lands at (18,2), as the rule above gives.
    Appendix subject18 = Written();
    subject18.subjectCode = 18;
    subject18.tasks = {Task(7, 1, "", "1", "1"), Task(8, 1, "", "1", "1"), Task(9, 1, "", "1", "1"),
                       Task(20, 1, "", "1", "3"), Task(21, 1, "", "1", "2")};
    // The values of Written().oralCategories in order, placed in columns 2 to 9 of row 35.
    const Lines oralFromAnswers = {
        "CategoryDValue 1 (35,2) 0/0 2", "CategoryDValue 1 (35,3) 0/0 X",
        "CategoryDValue 1 (35,4) 0/0 1", "CategoryDValue 1 (35,5) 0/0 X",
        "CategoryDValue 1 (35,6) 0/0 X", "CategoryDValue 1 (35,7) 0/0 X",
        "CategoryDValue 1 (35,8) 0/0 X", "CategoryDValue 1 (35,9) 0/0 0",
    };
    // The nine row-31 cells, followed by the same (22,31) cell nine times. Cases that keep only
    // the first part slice it with begin() + 9.
    Lines detailedGone;
    for (int column = 31; column <= 39; ++column)
        detailedGone.push_back("Delete 4 (31," + std::to_string(column) + ") 0/0 ");
    for (int i = 0; i < 9; ++i)
        detailedGone.push_back("Delete 4 (22,31) 0/0 ");
    // The names to keep. Each case compares only the rows with these names, so unrelated cells
    // cannot break it.
    const std::vector<std::string> names = {"CategoryBValue", "CategoryDValue", "Mark5",
                                            "PrimaryMarkB",   "PrimaryMarkC",   "PrimaryMarkD",
                                            "Delete",         "WrittenPartArea"};
    // A full oral run on a written variant keeps every written value and mark. It adds the D
    // categories and PrimaryMarkD, and writes no Delete cell.
    Lines oralAndWritten = {"CategoryBValue 1 (15,2) 0/0 1", "CategoryBValue 1 (15,3) 0/0 0",
                            "CategoryBValue 1 (15,4) 0/0 ", "CategoryBValue 1 (18,6) 0/0 0",
                            "CategoryBValue 1 (18,7) 0/0 1"};
    oralAndWritten.insert(oralAndWritten.end(), oralFromAnswers.begin(), oralFromAnswers.end());
    for (const char* line : {"Mark5 1 (41,16) 0/0 4", "PrimaryMarkB 1 (20,11) 0/0 9",
                             "PrimaryMarkC 1 (28,11) 0/0 6", "PrimaryMarkD 1 (39,11) 0/0 3"})
        oralAndWritten.push_back(line);
    // A tovo run drops PrimaryMarkC, and there is no CategoryCValue among the names kept. It
    // writes all eighteen Delete cells.
    Lines tovo = {"CategoryBValue 1 (15,2) 0/0 1", "CategoryBValue 1 (15,3) 0/0 0",
                  "CategoryBValue 1 (15,4) 0/0 ",  "CategoryBValue 1 (18,6) 0/0 0",
                  "CategoryBValue 1 (18,7) 0/0 1", "Mark5 1 (41,16) 0/0 4",
                  "PrimaryMarkB 1 (20,11) 0/0 9"};
    tovo.insert(tovo.end(), detailedGone.begin(), detailedGone.end());
    // The label written before the categories comes first.
    Lines without2 = {"Mark5 1 (41,10) 0/0 Оценка",    "CategoryBValue 1 (15,2) 0/0 1",
                      "CategoryBValue 1 (15,3) 0/0 0", "CategoryBValue 1 (15,4) 0/0 ",
                      "CategoryBValue 1 (18,6) 0/0 0", "CategoryBValue 1 (18,7) 0/0 1",
                      "Mark5 1 (41,16) 0/0 4",         "PrimaryMarkB 1 (20,11) 0/0 9"};
    without2.insert(without2.end(), detailedGone.begin(), detailedGone.end());
    // Task 7 maps to column 8 and task 20 to column 21. Subject 18 on type 5 also keeps
    // PrimaryMarkC and writes only the nine row-31 Delete cells.
    Lines eighteen = {"CategoryBValue 1 (15,8) 0/0 1",  "CategoryBValue 1 (15,9) 0/0 X",
                      "CategoryBValue 1 (15,10) 0/0 X", "CategoryBValue 1 (15,21) 0/0 3",
                      "CategoryBValue 1 (18,2) 0/0 2",  "Mark5 1 (41,16) 0/0 4",
                      "PrimaryMarkB 1 (20,11) 0/0 9",   "PrimaryMarkC 1 (28,11) 0/0 6"};
    eighteen.insert(eighteen.end(), detailedGone.begin(), detailedGone.begin() + 9);
    // clang-format off
    const struct { const char* what; long type; PageRun run; Appendix texts; Lines rows; } cases[] = {
        {"oral and written, no oral task in the variant", 1, {TRUE, TRUE}, Written(), oralAndWritten},
        {"computer-delivered", 1, {FALSE, FALSE, FALSE, FALSE, TRUE}, Written(), tovo},
        {"without the second sheet", 1, {FALSE, FALSE, TRUE}, Written(), without2},
        {"subject 18 crosses out 8 and 9; tasks 20 and 21", 5, {}, subject18, eighteen},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Named(Page7(c.type, c.run, c.texts), names), c.rows) << c.what;

    // A computer-delivered or ЖАВ run leaves the detailed-answer boxes as they are.
    for (const PageRun& run :
         {PageRun{FALSE, FALSE, FALSE, TRUE}, PageRun{FALSE, FALSE, FALSE, FALSE, TRUE}})
        EXPECT_EQ(Named(Page7(1, run, Written()), {"EmptyCValue"}), Lines{});
}

// Only records with code 25 feed the matrix, and the second code 25 record is ignored. Matrix rows
// are laid out in order of their number from row 40, so row 1 lands in 40 and row 3 in 41, not 42.
// Values within a row step three columns from column 4. Task 25 has no AnswerBValue, and task 26
// follows the matrix at row 53.
TEST(AppendixPrinterPages, AnswerProtocolPutsTheMatrixOfTaskTwentyFiveBelowTheList) {
    std::vector<CTOvoExtendedData::tovo_marks_data_t> answers(3);
    answers[0].code = 7;
    answers[0].rows = {{1, {"не то"}}};
    answers[1].code = 25;
    answers[1].rows = {{3, {"a", "b"}}, {1, {"x"}}};
    answers[2].code = 25;
    answers[2].rows = {{1, {"второй"}}};
    const Lines expected = {
        "ExamDate 1 (8,5) 0/0 01.06.2026",
        "Stuffcode 1 (9,5) 0/0 0042",
        "Barcode_R 1 (9,11) 0/0 R123",
        "AnswerBValue 1 (15,3) 0/0 12",
        "AnswerBValue 1 (16,3) 0/0 абв",
        "AnswerBValue 1 (17,3) 0/0 ",
        "MatrixValue 1 (40,4) 0/0 x",
        "MatrixValue 1 (41,4) 0/0 a",
        "MatrixValue 1 (41,7) 0/0 b",
        "AnswerBValue 1 (53,3) 0/0 7",
        // Seven tasks, task 3 unanswered; task 25 never counts as empty.
        "AnswersAmount 1 (10,5) 0/0 06 из 07",
        "AnswerCrc 1 (60,10) 0/0 CRC1",
        "AgreementDate 1 (61,10) 0/0 02.06.2026",
    };
    // AddAnswerProtocol takes the tovo records separately from the Appendix, so this test needs no
    // run flags.
    CAppealPrinter::page_t page;
    AppendixPrinterWords::AddAnswerProtocol(page, Written(), answers);
    EXPECT_EQ(Rows(page), expected);
}

// PrepareMatrix reports whether a code 25 record was found for the task. A record with flat values
// and no rows counts as found but adds no cell. A task with no record, or an empty record list,
// returns FALSE and also leaves the page empty.
TEST(AppendixPrinterPages, MatrixOfATaskWithoutRowsOrWithoutARecord) {
    std::vector<CTOvoExtendedData::tovo_marks_data_t> answers(1);
    answers[0].code = 25;
    answers[0].values = {"плоский ответ"};
    // clang-format off
    const struct { long task; BOOL found; } cases[] = {
        {25, TRUE},
        {24, FALSE},
    };
    // clang-format on
    for (const auto& c : cases) {
        CAppealPrinter::page_t page;
        EXPECT_EQ(CAppealPrinter::PrepareMatrix(page, c.task, 40, 4, answers), c.found) << c.task;
        EXPECT_TRUE(page.cells.empty()) << c.task;
    }
    CAppealPrinter::page_t page;
    EXPECT_FALSE(CAppealPrinter::PrepareMatrix(page, 25, 40, 4, {}));
}

// ---- PreparePage on appeals built in memory ---------------------------------------------------

using PrinterTest::AppealSpec;
using PrinterTest::ProtocolAppeal;
using PrinterTest::WrittenSpec;

// The common cells of pages 4 to 9 of a type-1 appeal from region 77, on 9 March 2027.
Lines CommonOfAppendix(const char* person = "Апеллянт") {
    // Region and subject codes are kind 2 cells with steps 0/1, holding one digit per value:
    // region 77 gives "7|7" and subject 2 gives "0|2". The date cells take their digits from the
    // fixed clock. The person argument lets callers swap in the participant text.
    return {
        "AppealID 1 (1,1) 0/0 0A1B2C3D-0000-0000-0000-000000000001",
        "AppealIdentity 1 (2,1) 0/0 Апелляция",
        std::string("ParticipantType 1 (6,1) 0/0 ") + person,
        "FullNameAndDoc 1 (6,4) 0/0 Иванов    Иван    Иванович    4500    123456",
        "RegionCode 2 (3,20) 0/1 7|7",
        "SubjectCode 2 (3,23) 0/1 0|2",
        "CurrentDay 2 (3,2) 0/1 0|9",
        "CurrentMonth 2 (3,5) 0/1 0|3",
        "CurrentYear 2 (3,8) 0/1 2|7",
    };
}

// Takes head by value, so callers' lists are left unchanged.
Lines Joined(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct Prepared {
    CAppealPrinter printer;
    Lines Page(int number) const {
        const auto found = printer.Pages.find(number);
        return found == printer.Pages.end() ? Lines{"<none>"} : Rows(found->second);
    }
};

// Prepares `pages` of `spec`'s appeal (none hidden) on 9 March 2027.
std::unique_ptr<Prepared> Prepare(const AppealSpec& spec, const PageRun& run,
                                  std::initializer_list<long> pages) {
    // The clock guard and the appeal live only for this call. Every PreparePage runs while both
    // exist, and the test then reads only the cells stored in the printer.
    PrinterTest::ClockGuard clock(PrinterTest::Noon(2027, 3, 9));
    ProtocolAppeal appeal(spec);
    auto prepared = std::make_unique<Prepared>();
    CAppealPrinter::Print2AP data = Data(run);
    data.Appeal = &appeal.Appeal();
    // SubjectWord and ExamKindText feed the wording of the pages. Tests that build data themselves
    // leave them unset.
    data.SubjectWord = "апелляции";
    data.ExamKindText = "ОЛК-9";
    for (long page : pages)
        prepared->printer.PreparePage(page, data, 0);
    return prepared;
}

// The same pages as the builder tests above, now reached through PreparePage. Each one is the
// common cells followed by exactly the rows the builder alone wrote.
TEST(AppendixPrinterPreparePage, WrittenAppealShortAnswersAndBriefProtocol) {
    const auto prepared = Prepare(WrittenSpec(), PageRun{}, {4, 7});
    Lines page4 = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-1\r\nк протоколу рассмотрения апелляций",
        "techError 1 (93,1) 0/0 Пояснения представителя РЦОИ при обнаружении технических ошибок "
        "обработки ",
        "MemberInfo 1 (100,1) 0/0 Председатель апелляционной комиссии:",
        "Member 1 (102,1) 0/0 Члены:",
        "Info1 1 (102,14) 0/0 " + kLine,
        "Info2 1 (104,14) 0/0 " + kLine,
        "Header 1 (4,1) 0/0 Содержание изменений для пересчета результатов РУН\r\nпри рассмотрении "
        "апелляции (по бланку ответов на задания с кратким ответом)",
        "TaskNumber 1 (13,1) 0/0 1(B01)",
        "AnswerBValue 1 (13,6) 0/0 12",
        "TaskNumber 1 (15,1) 0/0 2(B02)",
        "AnswerBValue 1 (15,6) 0/0 абв",
        "TaskNumber 1 (17,1) 0/0 3(B03)",
        "AnswerBValue 1 (17,6) 0/0 ",
        "TaskNumber 1 (19,1) 0/0 25(B25)",
        "AnswerBValue 1 (19,6) 0/0 ",
        "TaskNumber 1 (21,1) 0/0 26(B26)",
        "AnswerBValue 1 (21,6) 0/0 7",
    };
    for (int row = 23; row <= 91; row += 2) {
        page4.push_back(Cell("TaskNumberEmpty", 1, row, 1, ""));
        page4.push_back(Cell("AnswerBValue", 1, row, 6, "X"));
    }
    page4.push_back("Chairman 1 (100,1) 0/0 Председатель апелляционной комиссии:");
    EXPECT_EQ(prepared->Page(4), Joined(CommonOfAppendix(), page4));

    Lines page7 = {
        "FormName 1 (1,20) 0/0 Приложение к форме 2-АП-4\r\nк протоколу рассмотрения апелляций",
        "ProtocolInfo 1 (4,1) 0/0 Краткий протокол оценивания ответов до рассмотрения апелляции",
        "VariantCode 1 (8,4) 0/0 012",
        "CategoryBValue 1 (15,2) 0/0 1",
        "CategoryBValue 1 (15,3) 0/0 0",
        "CategoryBValue 1 (15,4) 0/0 ",
        "CategoryBValue 1 (18,6) 0/0 0",
        "CategoryBValue 1 (18,7) 0/0 1",
        "CategoryCValue 1 (26,2) 0/0 2",
        "CategoryCValue 1 (26,3) 0/0 0",
    };
    for (int n = 4; n <= 20; ++n)
        page7.push_back(Cell("EmptyBValue", 1, 15, n + 1, "X"));
    for (int n = 21; n <= 24; ++n)
        page7.push_back(Cell("EmptyBValue", 1, 18, n - 19, "X"));
    for (int n = 27; n <= 40; ++n)
        page7.push_back(Cell("EmptyBValue", 1, 18, n - 19, "X"));
    for (int n = 3; n <= 20; ++n)
        page7.push_back(Cell("EmptyCValue", 1, 26, n + 1, "X"));
    for (const char* line :
         {"VariantCode 1 (41,5) 0/0 15", "Mark5Label 1 (41,10) 0/0 Оценка", "Mark5 1 (41,16) 0/0 4",
          "PrimaryMarkB 1 (20,11) 0/0 9", "PrimaryMarkC 1 (28,11) 0/0 6"})
        page7.push_back(line);
    for (int column = 31; column <= 39; ++column)
        page7.push_back("Delete 4 (31," + std::to_string(column) + ") 0/0 ");
    EXPECT_EQ(prepared->Page(7), Joined(CommonOfAppendix(), page7));
}

// What each fixture changes, page by page, as the rows of the named cells.
TEST(AppendixPrinterPreparePage, RowsThatDependOnTheFixture) {
    // Each spec differs from WrittenSpec in one field or group of fields, so any change in the
    // kept rows comes from that field alone.
    AppealSpec fallback = WrittenSpec();
    fallback.variantCode = 13;
    AppealSpec configured = WrittenSpec();
    configured.configuration = true;
    AppealSpec recheck = WrittenSpec();
    recheck.appealType = 3;
    AppealSpec region50 = WrittenSpec();
    region50.region = 50;
    AppealSpec unknown = WrittenSpec();
    unknown.appealType = 6;
    AppealSpec oralOnly = WrittenSpec();
    // Oral tasks replace the written ones entirely. Page 6 then labels them from the subject's own
    // oral tasks, as 101 and 102.
    oralOnly.tasks = {{1, 3, 1}, {2, 3, 2}};
    oralOnly.oralSheet = true;
    AppealSpec oralAndWritten = WrittenSpec();
    oralAndWritten.oralSheet = true;
    oralAndWritten.oralSubjectTasks = {{5, 3, 1}};
    AppealSpec noSchool = WrittenSpec();
    noSchool.school = false;
    AppealSpec tovo = WrittenSpec();
    // A single code 25 record with two rows. Row 1 must print above row 2 even though it is listed
    // second.
    tovo.computerAnswers.resize(1);
    tovo.computerAnswers[0].code = 25;
    tovo.computerAnswers[0].rows = {{2, {"б"}}, {1, {"а", "в"}}};
    // The region 50 Info3 text, kept in one constant because the case table is already wide.
    const std::string info3region50 =
        "Info3 1 (97,1) 0/0 С решением ТКПКК ознакомлен, бланк уведомления и протокол рассмотрения "
        "апелляции в части информации о решении ТКПКК подкомиссии по результатам рассмотрения "
        "апелляции.";
    // clang-format off
    const struct { const char* what; AppealSpec spec; PageRun run; long page; std::vector<std::string> names; Lines rows; } cases[] = {
        {"the variant the human test names", WrittenSpec(), {}, 5, {"TaskNumber"},
         {"TaskNumber 1 (15,4) 0/0 27(C01)", "TaskNumber 1 (17,4) 0/0 28(C02)"}},
        {"no such variant: the first one", fallback, {}, 5, {"TaskNumber"},
         {"TaskNumber 1 (15,4) 0/0 127(C01)", "TaskNumber 1 (17,4) 0/0 128(C02)"}},
        {"labels from the configuration", configured, {}, 5, {"TaskNumber"},
         {"TaskNumber 1 (15,4) 0/0 Задание [01]", "TaskNumber 1 (17,4) 0/0 ЗаданиеК2"}},
        {"recheck", recheck, {}, 5, {"FormName", "ParticipantType", "Info1", "Chairman"},
         {"ParticipantType 1 (6,1) 0/0 Участник экзамена",
          "FormName 1 (1,20) 0/0 Приложение к форме 2-ПП-2\r\nк протоколу рассмотрения перепроверок",
          "Chairman 1 (91,4) 0/0 Председатель предметной комиссии:"}},
        {"region 50", region50, {}, 5, {"RegionCode", "Info3", "Chairman"},
         {"RegionCode 2 (3,20) 0/1 5|0", info3region50,
          "Chairman 1 (91,4) 0/0 Председатель ТКПКК комиссии:"}},
        {"unknown appeal type", unknown, {}, 5, {"FormName", "ParticipantType", "Info1", "Chairman"},
         {"ParticipantType 1 (6,1) 0/0 ",
          "FormName 1 (1,20) 0/0 Приложение к форме 2-НП-2\r\nк протоколу рассмотрения неизвестно чего",
          "Chairman 1 (91,4) 0/0 Председатель  комиссии:"}},
        {"oral part alone: the subject's own oral tasks", oralOnly, {TRUE}, 6, {"TaskNumber", "AnswerDValue"},
         {"TaskNumber 1 (15,4) 0/0 101(D01)", "AnswerDValue 1 (15,8) 0/0 2",
          "TaskNumber 1 (17,4) 0/0 102(D02)", "AnswerDValue 1 (17,8) 0/0 ",
          "AnswerDValue 1 (19,8) 0/0 X", "AnswerDValue 1 (21,8) 0/0 X", "AnswerDValue 1 (23,8) 0/0 X",
          "AnswerDValue 1 (25,8) 0/0 X", "AnswerDValue 1 (27,8) 0/0 X", "AnswerDValue 1 (29,8) 0/0 X"}},
        {"oral and written: the oral sheet's subject", oralAndWritten, {TRUE, TRUE}, 6, {"TaskNumber"},
         {"TaskNumber 1 (15,4) 0/0 105(D01)"}},
        {"oral and written: the oral registration sheet's variant", oralAndWritten, {TRUE, TRUE}, 7,
         {"VariantCodeAudio", "PrimaryMarkD"},
         {"VariantCodeAudio 1 (8,8) 0/0 101", "PrimaryMarkD 1 (39,11) 0/0 3"}},
        {"oral categories from the answers", oralAndWritten, {TRUE, TRUE}, 7, {"CategoryDValue"},
         {"CategoryDValue 1 (35,2) 0/0 2", "CategoryDValue 1 (35,3) 0/0 X",
          "CategoryDValue 1 (35,4) 0/0 1", "CategoryDValue 1 (35,5) 0/0 X",
          "CategoryDValue 1 (35,6) 0/0 X", "CategoryDValue 1 (35,7) 0/0 X",
          "CategoryDValue 1 (35,8) 0/0 X", "CategoryDValue 1 (35,9) 0/0 0"}},
        {"no school", noSchool, {}, 1, {"SchoolCode", "SchoolName"},
         {"SchoolCode 2 (11,2) 0/1 9|9|9|9|9|9", "SchoolName 1 (11,9) 0/0 отсутствует ОО!!!"}},
        {"the form's year from the clock", WrittenSpec(), {}, 2, {"CurrentYear", "StationCode"},
         {"CurrentYear 2 (7,27) 0/1 2|7", "CurrentYear 2 (9,27) 0/1 2|7",
          "StationCode 2 (9,2) 0/1 0|0|4|2", "CurrentYear 2 (27,8) 0/1 2|7"}},
        {"ЖАВ", WrittenSpec(), {FALSE, FALSE, FALSE, TRUE}, 3, {"FormName", "Mark5"},
         {"FormName 1 (2,8) 0/0 Протокол рассмотрения апелляции по результатам ЖАВ-9",
          "Mark5 1 (55,25) 0/0 4"}},
        {"computer-delivered decision page", tovo, {FALSE, FALSE, FALSE, FALSE, TRUE}, 8,
         {"Container", "AnswerFile"},
         {"Container 1 (7,4) 0/0 box-7", "AnswerFile 1 (7,21) 0/0 answers.xml"}},
        {"computer-delivered answer protocol", tovo, {FALSE, FALSE, FALSE, FALSE, TRUE}, 9,
         {"ExamDate", "Barcode_R", "AnswerBValue", "MatrixValue", "AnswersAmount", "AnswerCrc"},
         {"ExamDate 1 (8,5) 0/0 01.06.2026", "Barcode_R 1 (9,11) 0/0 R123",
          "AnswerBValue 1 (15,3) 0/0 12", "AnswerBValue 1 (16,3) 0/0 абв",
          "AnswerBValue 1 (17,3) 0/0 ", "MatrixValue 1 (40,4) 0/0 а", "MatrixValue 1 (40,7) 0/0 в",
          "MatrixValue 1 (41,4) 0/0 б", "AnswerBValue 1 (53,3) 0/0 7",
          "AnswersAmount 1 (10,5) 0/0 06 из 07", "AnswerCrc 1 (60,10) 0/0 CRC1"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case prepares only its own page in a fresh printer. A case cannot depend on pages
        // prepared for another case.
        const auto prepared = Prepare(c.spec, c.run, {c.page});
        EXPECT_EQ(Named(prepared->Page(static_cast<int>(c.page)), c.names), c.rows) << c.what;
    }
}

// The clock and the appeal are set up here by hand, so the same printer can be called several
// times.
TEST(AppendixPrinterPreparePage, HiddenRepeatedAndUnknownPages) {
    PrinterTest::ClockGuard clock(PrinterTest::Noon(2027, 3, 9));
    ProtocolAppeal appeal(WrittenSpec());
    CAppealPrinter::Print2AP data = Data(PageRun{});
    data.Appeal = &appeal.Appeal();
    CAppealPrinter printer;
    // Pages 0 and 10 add no entry to Pages.
    for (long page : {0L, 10L})
        printer.PreparePage(page, data, 0);
    EXPECT_TRUE(printer.Pages.empty());

    // A hidden page holds the common cells alone; page 6 needs no oral subject then.
    printer.PreparePage(6, data, 1);
    // ASSERT stops the test before at() would throw on a missing page.
    ASSERT_EQ(printer.Pages.count(6), 1u);
    EXPECT_TRUE(printer.Pages.at(6).hide);
    EXPECT_EQ(Rows(printer.Pages.at(6)), CommonOfAppendix());
    EXPECT_EQ(printer.Pages.at(6).name, CString("Приложение к форме 2-АП (3)"));

    // A second preparation of a page keeps the first.
    printer.PreparePage(4, data, 1);
    printer.PreparePage(4, data, 0);
    EXPECT_TRUE(printer.Pages.at(4).hide);
    EXPECT_EQ(Rows(printer.Pages.at(4)), CommonOfAppendix());
}

TEST(AppendixPrinterPreparePage, MissingSourceStopsWithItsName) {
    // Each spoiler removes one source from an otherwise complete appeal after it is built. The
    // matching case expects PreparePage to throw a CException* whose message names that source,
    // and to leave Pages empty.
    const auto noAnswers = [](ProtocolAppeal& a) { a.Test().SetAnswers({}); };
    const auto noMarks = [](ProtocolAppeal& a) { a.Test().SetMarks({}); };
    const auto noResultC = [](ProtocolAppeal& a) {
        a.Test().GetMarks()->SetResults({}, a.Test().GetMarks()->GetResultB(), {}, {});
    };
    const auto noRegistration = [](ProtocolAppeal& a) { a.Test().GetComplect()->SetSheet_R({}); };
    const auto noSubject = [](ProtocolAppeal& a) { a.Test().SetSubject(nullptr); };
    const auto noOralSubject = [](ProtocolAppeal& a) {
        a.Test().GetComplect()->GetSheet_D()->SetSubject(nullptr);
    };
    AppealSpec oral = WrittenSpec();
    oral.oralSheet = true;
    AppealSpec oralWithoutVariants = oral;
    oralWithoutVariants.oralSubjectTasks = {{5, 3, 1}};
    // The oral subject keeps its variants while the appeal is built, and they are cleared only
    // afterwards.
    const auto oralVariantsGone = [](ProtocolAppeal& a) {
        a.OralSubject()->GetVariants()->Clear();
    };
    // clang-format off
    const struct { const char* what; AppealSpec spec; PageRun run; long page; std::function<void(ProtocolAppeal&)> spoil; const char* text; } cases[] = {
        {"answers", WrittenSpec(), {}, 4, noAnswers, "Нет данных для протокола: ответы участника."},
        {"marks", WrittenSpec(), {}, 7, noMarks, "Нет данных для протокола: баллы участника."},
        {"result C", WrittenSpec(), {}, 7, noResultC, "Нет данных для протокола: результат части C."},
        {"registration sheet", WrittenSpec(), {}, 1, noRegistration, "Нет данных для протокола: регистрационный бланк."},
        {"subject", WrittenSpec(), {}, 4, noSubject, "Нет данных для протокола: предмет."},
        {"oral subject", oral, {TRUE, TRUE}, 6, noOralSubject, "Нет данных для протокола: предмет устной части."},
        {"oral subject's variants", oralWithoutVariants, {TRUE, TRUE}, 6, oralVariantsGone,
         "Нет данных для протокола: варианты предмета устной части."},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh appeal per case, because each spoiler changes it in place.
        ProtocolAppeal appeal(c.spec);
        c.spoil(appeal);
        CAppealPrinter::Print2AP data = Data(c.run);
        data.Appeal = &appeal.Appeal();
        CAppealPrinter printer;
        // Stays empty if nothing is thrown, so a page that no longer throws fails on the text
        // comparison.
        CString text;
        try {
            printer.PreparePage(c.page, data, 0);
        } catch (CException* e) {
            // A zeroed buffer of fixed size receives the message. Delete then frees the thrown
            // exception object.
            char buffer[256] = {};
            e->GetErrorMessage(buffer, sizeof buffer);
            text = buffer;
            e->Delete();
        }
        EXPECT_EQ(text, CString(c.text)) << c.what;
        // A failed preparation must not leave a partly filled page behind.
        EXPECT_TRUE(printer.Pages.empty()) << c.what;
    }
    // Without a result C a run that shows no detailed answers still prepares its brief protocol.
    ProtocolAppeal appeal(WrittenSpec());
    // Without result C, a without2 run still prepares page 7. The same gap stops the default run
    // with the "result C" message above.
    noResultC(appeal);
    CAppealPrinter::Print2AP data = Data(PageRun{FALSE, FALSE, TRUE});
    data.Appeal = &appeal.Appeal();
    CAppealPrinter printer;
    printer.PreparePage(7, data, 0);
    EXPECT_EQ(printer.Pages.count(7), 1u);
}

// The preparation's two log lines, for a page prepared in one second and for pages that are none.
TEST(AppendixPrinterPreparePage, LogsTheStartAndTheTimeTaken) {
    using namespace QorUtilLibrary::Logging;
    // The logger writes into a temporary folder, in mode 1, from level 0, with no rotation at
    // start and max_size_mb set to 0. InitializeLogger must return 1 before any page is prepared.
    QorTest::TempDir folder("qor-protocol-log");
    t_logger_config_t config;
    std::strcpy(config.folder, folder.Path().c_str());
    std::strcpy(config.application, "protocol");
    config.mode = 1;
    config.min_level = 0;
    config.rotate_at_start = 0;
    config.max_size_mb = 0;
    ASSERT_EQ(InitializeLogger(config), 1);
    {
        // The first reading starts the preparation; every later one is a second on.
        const std::time_t start = PrinterTest::Noon(2027, 3, 9);
        bool started = false;
        PrinterTest::ClockGuard clock(start);
        // The lambda keeps started in its own mutable copy. The first reading returns start and
        // every later one returns start + 1, so page 4 is logged as taking one second.
        AppendixPrinterWords::ProtocolClock() = [start, started]() mutable {
            const std::time_t now = started ? start + 1 : start;
            started = true;
            return now;
        };
        ProtocolAppeal appeal(WrittenSpec());
        CAppealPrinter::Print2AP data = Data(PageRun{});
        data.Appeal = &appeal.Appeal();
        CAppealPrinter printer;
        printer.PreparePage(4, data, 0);
        // A constant clock gives page 10 zero seconds. Page 10 prepares nothing, yet it still
        // writes both log lines.
        AppendixPrinterWords::ProtocolClock() = [start] { return start; };
        printer.PreparePage(10, data, 0);
    }
    // The log file is read only after the logger is shut down.
    DeinitializeLogger();
    // The file is named after config.application, with the .qrlg extension.
    const std::string log = QorTest::ReadBytes((folder.Path() / "protocol.qrlg").string());
    for (const char* line : {"Подготовка страницы №4...\r\n",
                             "Лист №4 подготовлен за  0 дней, 00 часов 00 минут 01 секунд\r\n",
                             "Подготовка страницы №10...\r\n",
                             "Лист №10 подготовлен за  0 дней, 00 часов 00 минут 00 секунд\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace ProtocolAppendixTest
