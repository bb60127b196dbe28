/*
 * Checks every page the appeal printer prepares for each fixture appeal against a hand-written map
 * of entries, and checks that the spreadsheet template can hold those entries. The helpers at the
 * top turn each expected cell into one text line: name, kind, (row,column), row step/column step,
 * value. GoldenMap builds a page's expected lines from a fixture's Words and flags, and
 * PreparedMap turns the printer's prepared page into lines the same way through PrinterTest::Rows.
 * PrepareAll runs the printer over pages 1 to 9 under a fixed clock, and both tests build a fresh
 * ProtocolAppeal and CAppealPrinter for each fixture, so no state carries over from one fixture to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AppendixPrinter.h"
#include "PageRows.h"
#include "ProtocolFiles.h"
#include "ProtocolFixture.h"
#include "SheetWorkbook.h"

namespace ProtocolGoldenMapsTest {
namespace {

// Golden maps: every page of a protocol per fixture appeal, entry by entry and in order, as the
// run prepares them (the pages that do not apply hidden). Each map is written out by hand from
// the page layouts; a difference is a fault of the pages or of the map, never regenerated.

using Lines = std::vector<std::string>;
using PrinterTest::AppealSpec;
using PrinterTest::ComputerDeliveredSpec;
using PrinterTest::JavSpec;
using PrinterTest::OralAndWrittenSpec;
using PrinterTest::OralOnlySpec;
using PrinterTest::WithType;
using PrinterTest::WrittenSpec;

// ---- entries as lines ------------------------------------------------------------------------

std::string Value(const char* name, int row, int column, const std::string& value) {
    // Kind 1 is a single value at one cell, so both steps are 0; for example, Value("Mark5", 41,
    // 16, "4") gives "Mark5 1 (41,16) 0/0 4". The format has to match the lines PrinterTest::Rows
    // makes from a prepared page, because ExpectSameMap compares the two lists line by line.
    return std::string(name) + " 1 (" + std::to_string(row) + "," + std::to_string(column) +
           ") 0/0 " + value;
}

// One character a box, to the right.
std::string Boxes(const char* name, int row, int column, const std::string& joined) {
    // Kind 2 has steps 0/1, so each '|'-separated character takes the next column in the same row;
    // "0|9" at column 2 puts 0 in column 2 and 9 in column 3.
    return std::string(name) + " 2 (" + std::to_string(row) + "," + std::to_string(column) +
           ") 0/1 " + joined;
}

// Kind 3 is a cleared area with an empty value, and its steps give the area's extent from the
// top-left cell. TemplateHoldsEveryMap also checks that (row+rowStep, column+columnStep) lies on
// the printed page, so Cleared("Clear", 59, 1, 1, 31) must reach row 60, column 32.
std::string Cleared(const char* name, int row, int column, int rowStep, int columnStep) {
    return std::string(name) + " 3 (" + std::to_string(row) + "," + std::to_string(column) + ") " +
           std::to_string(rowStep) + "/" + std::to_string(columnStep) + " ";
}

// Kind 4 is a row deletion, with no steps and no value. The template test deletes cells 1 to
// `column` of `row` and shifts the cells below up.
std::string Deleted(const char* name, int row, int column) {
    return std::string(name) + " 4 (" + std::to_string(row) + "," + std::to_string(column) +
           ") 0/0 ";
}

// Entry order matters, because the maps are compared entry by entry, so `more` is always appended
// after what `to` already holds.
void Append(Lines& to, const Lines& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The signature line that the pages print beside each member and beside the appellant.
const std::string kLine = "_________________/_______________";

// ---- the fixtures ----------------------------------------------------------------------------

// The role words of an appeal type, as the form and its appendices print them.
struct Words {
    // Used in the form name ("Форма 2-" + letter + "П"). IsAppeal tests it for "А", and Form tests
    // it for "П" to pick the recheck rows of the decision block.
    const char* letter;
    // The genitive plural that follows "к протоколу рассмотрения" in the appendix names.
    const char* procedures;
    // The role printed in ParticipantType among the common cells of pages 4 to 9.
    const char* person;
    // The word before "комиссии" in the decision, chairman and acquaintance lines. For region 50
    // this word is the abbreviation ТКПКК.
    const char* adjective;
    // The genitive of the procedure in page 7's ProtocolInfo line.
    const char* procedure;
    const char* personGenitive;
    // The commission abbreviation in the form's registration, chairman and routing lines. It is
    // empty for rechecks and for type 6.
    const char* abbreviation;
};

// clang-format off
const Words kAppeal   = {"А", "апелляций",       "Апеллянт",          "апелляционной", "апелляции",    "апеллянта",          "АК"};
// Differs from kAppeal only in its adjective.
const Words kRegion50 = {"А", "апелляций",       "Апеллянт",          "ТКПКК",         "апелляции",    "апеллянта",          "АК"};
// The words of appeal type 3, a recheck.
const Words kRecheck  = {"П", "перепроверок",    "Участник экзамена", "предметной",    "перепроверки", "Участника экзамена", ""};
// The words of type 6: letter Н, and every other word empty except the procedures word.
const Words kUnknown  = {"Н", "неизвестно чего", "",                  "",              "",             "",                   ""};
// clang-format on

// What the appeal's tasks are: short answers 1, 2, 3, 25, 26 and detailed answers 1, 2; or two
// oral tasks alone.
enum class Tasks { Written, OralOnly };

// One fixture: the appeal spec, the words its pages should show, the flags passed to the printer,
// and the pages expected to have contents.
struct Golden {
    // The label used in every failure message for this fixture.
    const char* what;
    AppealSpec spec;
    Words words;
    // Chooses which task rows the detailed, oral and brief pages fill in.
    Tasks tasks;
    // Passed as Print2AP::Kind. Kind 2 selects the word перепроверки; the decision line shows the
    // satisfied-appeal text only for kind 1 and the "в соответствии с Приложением" text otherwise.
    short kind;
    // Passed as IsOral, IsOralFull, IsJavExam and IsTovoExam. Oral without full is the oral-only
    // case, which clears the stuff code and drops the written rows from page 7.
    BOOL oral, full, jav, tovo;
    /// The pages prepared with their own contents; the others are prepared hidden.
    std::set<long> shown;
};

// clang-format off
const std::vector<Golden>& Fixtures() {
    // Built on the first call and shared by both tests. A recheck or type 6 shows form page 2
    // instead of 1, and test type 5 shows only page 3.
    static const std::vector<Golden> fixtures = {
        {"type 1 written",     WrittenSpec(),                   kAppeal,   Tasks::Written,  1, FALSE, FALSE, FALSE, FALSE, {1, 4, 5, 7}},
        {"type 3 recheck",     WithType(WrittenSpec(), 3),      kRecheck,  Tasks::Written,  2, FALSE, FALSE, FALSE, FALSE, {2, 4, 5, 7}},
        {"test type 5",        JavSpec(),                       kAppeal,   Tasks::Written,  1, FALSE, FALSE, TRUE,  FALSE, {3}},
        {"oral only",          OralOnlySpec(),                  kAppeal,   Tasks::OralOnly, 1, TRUE,  FALSE, FALSE, FALSE, {1, 5, 6, 7}},
        {"oral and written",   OralAndWrittenSpec(),            kAppeal,   Tasks::Written,  1, TRUE,  TRUE,  FALSE, FALSE, {1, 4, 5, 6, 7}},
        {"region 50",          WithType(WrittenSpec(), 1, 50),  kRegion50, Tasks::Written,  1, FALSE, FALSE, FALSE, FALSE, {1, 4, 5, 7}},
        {"type 6",             WithType(WrittenSpec(), 6),      kUnknown,  Tasks::Written,  2, FALSE, FALSE, FALSE, FALSE, {2, 4, 5, 7}},
        // Pages 8 and 9 are always hidden in a run; here they are prepared directly.
        {"computer-delivered", ComputerDeliveredSpec(),         kAppeal,   Tasks::Written,  1, FALSE, FALSE, FALSE, TRUE,  {1, 7, 8, 9}},
    };
    return fixtures;
}
// clang-format on

std::string Region(const Golden& g) {
    // Region boxes: only 50 and 77 occur among the fixtures, and any region other than 50 maps to
    // "7|7".
    return g.spec.region == 50 ? "5|0" : "7|7";
}

// ---- the pages -------------------------------------------------------------------------------

const char kAppealId[] = "0A1B2C3D-0000-0000-0000-000000000001";

// The cells every page carries (pages 1 to 3 only the first two), on 9 March 2027.
Lines Common(const Golden& g, long page) {
    // AppealID and AppealIdentity head every page, shown or hidden, because GoldenMap appends
    // Common before it stops at a hidden page.
    Lines l = {Value("AppealID", 1, 1, kAppealId), Value("AppealIdentity", 2, 1, "Апелляция")};
    if (page < 4)
        return l;
    // Pages 4 to 9 add the participant and date cells. The date boxes are the two-digit day, month
    // and year of the clock that PrepareAll fixes, so 9 March 2027 gives 0|9, 0|3 and 2|7.
    // FullNameAndDoc joins the three names and the document with four spaces.
    Append(l, {
                  Value("ParticipantType", 6, 1, g.words.person),
                  Value("FullNameAndDoc", 6, 4, "Иванов    Иван    Иванович    4500    123456"),
                  Boxes("RegionCode", 3, 20, Region(g)),
                  Boxes("SubjectCode", 3, 23, "0|2"),
                  Boxes("CurrentDay", 3, 2, "0|9"),
                  Boxes("CurrentMonth", 3, 5, "0|3"),
                  Boxes("CurrentYear", 3, 8, "2|7"),
              });
    return l;
}

std::string Name(const Golden& g, long page) {
    // The appendix number is page - 3, so letter П on page 5 gives "Приложение к форме 2-ПП (2)".
    // Pages 8 and 9 expect an empty name.
    const std::string letter = g.words.letter;
    switch (page) {
        case 1:
        case 2:
        case 3:
            return "Форма 2-" + letter + "П";
        case 4:
        case 5:
        case 6:
            return "Приложение к форме 2-" + letter + "П (" + std::to_string(page - 3) + ")";
        case 7:
            return "Материалы к форме 2-" + letter + "П (4)";
        default:
            return "";
    }
}

// An appeal is any fixture whose letter is А, which includes region 50. Rechecks and type 6 are
// not appeals, so they lose the appeal-only cells.
bool IsAppeal(const Golden& g) {
    return std::string(g.words.letter) == "А";
}

// Pages 1 to 3: the protocol form.
Lines Form(const Golden& g) {
    const std::string letter = g.words.letter;
    // Kind 2 (the recheck and type 6) uses перепроверки in the header; every other kind uses
    // апелляции.
    const std::string word = g.kind == 2 ? "перепроверки" : "апелляции";
    const std::string abbreviation = g.words.abbreviation;
    Lines l;
    // Test type 5 has a single header line in row 2 naming ЖАВ-9 and no form number in row 1.
    if (g.jav) {
        l.push_back(
            Value("FormName", 2, 8, "Протокол рассмотрения " + word + " по результатам ЖАВ-9"));
    } else {
        l.push_back(Value("FormName", 1, 26, "Форма 2-" + letter + "П"));
        // Only appeals read "Протокол рассмотрения". Type 6 reads "Протокол проведения
        // перепроверки результатов ОЛК-9".
        l.push_back(Value("Header", 2, 8,
                          IsAppeal(g) ? "Протокол рассмотрения " + word + " по результатам ОЛК-9"
                                      : "Протокол проведения " + word + " результатов ОЛК-9"));
    }
    // The station code 42 and school code 123 are zero-padded to four and six boxes. The document
    // series and number are joined by five spaces.
    Append(l, {
                  Boxes("RegionCode", 4, 11, Region(g)),
                  Boxes("RegionCode", 7, 2, Region(g)),
                  Value("RegionName", 7, 4, "Москва"),
                  Boxes("SubjectCode", 4, 14, "0|2"),
                  Boxes("SubjectCode", 7, 12, "0|2"),
                  Value("SubjectName", 7, 14, "Математика"),
                  Value("NumberPPComisia", 5, 17, "Регистрационный номер в " + abbreviation),
                  Boxes("CurrentYear", 7, 27, "2|7"),
                  Boxes("CurrentYear", 9, 27, "2|7"),
                  Boxes("StationCode", 9, 2, "0|0|4|2"),
                  Boxes("AuditoriumCode", 9, 12, "0|1|0|1"),
                  Boxes("SchoolCode", 11, 2, "0|0|0|1|2|3"),
                  Value("SchoolName", 11, 9, "Школа №1"),
                  Value("Surname", 13, 6, "Иванов"),
                  Value("Name", 15, 6, "Иван"),
                  Value("SecondName", 17, 6, "Иванович"),
                  Value("Document", 19, 13, "4500     123456"),
                  Boxes("CurrentDay", 27, 2, "0|9"),
                  Boxes("CurrentMonth", 27, 5, "0|3"),
                  Boxes("CurrentYear", 27, 8, "2|7"),
              });
    // The oral-only fixture clears the stuff code label, its value columns 5 to 9 and the second
    // label, instead of printing the code.
    if (g.oral && !g.full) {
        l.push_back(Cleared("StuffCodeLabel", 35, 2, 0, 1));
        for (int column = 5; column <= 9; ++column)
            l.push_back(Cleared("StuffCodeValue", 35, column, 0, 1));
        l.push_back(Cleared("StuffCodeLabel2", 36, 2, 0, 1));
    } else {
        // Test type 5 prints the stuff code two rows higher, at row 33.
        l.push_back(Value("StuffCode", g.jav ? 33 : 35, 5, "0042"));
    }
    // Computer-delivered exams note that the stuff code includes ТОВО.
    if (g.tovo)
        l.push_back(Value("StuffCodeDescr", 36, 2, "в т.ч. ТОВО"));
    // Oral fixtures print the oral sheet's code 777 padded to seven digits. Other forms clear the
    // audio area, 3 rows by 9 columns from (37,1), except test type 5, which does neither.
    if (g.oral)
        l.push_back(Value("StuffCodeAudio", 37, 5, "0000777"));
    else if (!g.jav)
        l.push_back(Cleared("AudioData", 37, 1, 3, 9));
    // Computer-delivered exams label the answer protocol and clear the sheet boxes that belong to
    // paper answer sheets.
    if (g.tovo)
        Append(l, {
                      Value("TovoProtocol", 27, 12, "Протокол ответов участника ТОВО"),
                      Cleared("ClearSheetAB", 27, 22, 0, 1),
                      Cleared("ClearSheetAB", 27, 23, 0, 1),
                      Cleared("ClearSheet", 29, 11, 11, 21),
                  });
    // Every form except test type 5 clears the registration and additional blank boxes and writes
    // the answer-sheet labels, each label in two or three places.
    if (!g.jav) {
        const std::string shortLabel = "Бланка ответов на задания с кратким ответом";
        const std::string wideLabel = "Бланка ответов на задания с развернутым ответом";
        const std::string additional =
            "Дополнительных бланков ответов на задания с развернутым ответом";
        Append(l, {
                      Cleared("RegistrationBlankBox", 25, 11, 0, 1),
                      Cleared("RegistrationBlankBox", 25, 22, 0, 1),
                      Cleared("RegistrationBlankBox", 25, 12, 0, 1),
                      Cleared("RegistrationBlankBox", 25, 23, 0, 1),
                      Cleared("AdditionalBlank2Box", 33, 11, 0, 1),
                      Cleared("AdditionalBlank2Box", 33, 12, 0, 1),
                      Cleared("AdditionalBlank2Box", 33, 22, 0, 1),
                      Cleared("AdditionalBlank2Box", 33, 23, 0, 1),
                      Cleared("RegistrationBlank1", 43, 16, 0, 1),
                      Cleared("RegistrationBlank1", 43, 17, 0, 1),
                      Cleared("RegistrationBlank1", 43, 19, 0, 1),
                      Cleared("RegistrationBlank1", 43, 20, 0, 1),
                      Cleared("RegistrationBlank2", 43, 16, 0, 1),
                      Cleared("RegistrationBlank5", 44, 2, 0, 1),
                      Cleared("RegistrationBlank6", 44, 16, 0, 1),
                      Value("ShortAnswersLabel", 29, 12, shortLabel),
                      Value("ShortAnswersLabel", 29, 23, shortLabel),
                      Value("ShortAnswersLabel", 44, 2, shortLabel),
                      Value("WideAnswersLabel", 31, 12, wideLabel),
                      Value("WideAnswersLabel", 31, 23, wideLabel),
                      Value("WideAnswersLabel", 44, 9,
                            "Бланков ответов на задания с развернутым ответом"),
                      Value("AdditionaBlanksLabel", 35, 12, additional),
                      Value("AdditionaBlanksLabel", 35, 23, additional),
                  });
    }
    // Only letter П moves the decision block up, to rows 49 and 52 instead of 56 and 61. Type 6,
    // with letter Н, keeps the appeal rows.
    const bool p = letter == "П";
    l.push_back(Value("decisionCommission", p ? 49 : 56, 2,
                      "Решение " + std::string(g.words.adjective) + " комиссии:"));
    // Kind 1 gives "апелляция удовлетворена"; kinds 2 and 6 refer to the appendix instead. Test
    // type 5 has no decision text at all.
    if (!g.jav)
        l.push_back(Value("Header", p ? 52 : 61, 4,
                          g.kind == 1 ? "Признать наличие необходимости пересчета результатов РУН "
                                        "(апелляция удовлетворена)"
                                      : "Признать наличие необходимости пересчета результатов РУН "
                                        "в соответствии с Приложением"));
    // HasExchanged is cleared on every form, whatever the flags.
    l.push_back(Cleared("HasExchanged", 45, 23, 0, 1));
    // Only test type 5 shows the five-point mark, which is 4 in the fixture's marks.
    if (g.jav)
        l.push_back(Value("Mark5", 55, 25, "4"));
    // Computer-delivered exams clear three areas in place of the single clear at (59,1).
    if (g.tovo)
        Append(l, {Cleared("Clear", 43, 8, 4, 21), Cleared("Clear", 46, 1, 1, 10),
                   Cleared("Clear", 61, 2, 17, 28)});
    else
        l.push_back(Cleared("Clear", 59, 1, 1, 31));
    // A recheck has an empty abbreviation, so these lines read "Председатель " and "из  в РЦОИ"
    // with bare spaces.
    Append(l, {
                  Value("RepresentativeAK", 79, 14, "Председатель " + abbreviation),
                  Value("FromWhere", 88, 2, "из " + abbreviation + " в РЦОИ"),
                  Value("Got", 90, 2, "Получил"),
                  Value("Sent", 90, 16, "Направил"),
              });
    return l;
}

// The name has the letter, the appendix number and, after a CRLF, the procedures word. For
// example, an appeal's appendix 2 is "Приложение к форме 2-АП-2\r\nк протоколу рассмотрения
// апелляций".
std::string FormName(const Golden& g, int appendix) {
    return "Приложение к форме 2-" + std::string(g.words.letter) + "П-" + std::to_string(appendix) +
           "\r\nк протоколу рассмотрения " + g.words.procedures;
}

std::string Chairman(const Golden& g) {
    return "Председатель " + std::string(g.words.adjective) + " комиссии:";
}

// Pages 5 and 6 of an appeal: who was present.
Lines Signatures(const Golden& g, long page) {
    // Only appeals carry the appellant block; for other fixtures the page starts directly with its
    // FormName.
    if (!IsAppeal(g))
        return {};
    // Region 50 prints a shorter acknowledgement that names ТКПКК.
    const std::string info3 =
        g.spec.region == 50
            ? "С решением ТКПКК ознакомлен, бланк уведомления и протокол рассмотрения апелляции в "
              "части информации о решении ТКПКК подкомиссии по результатам рассмотрения "
              "апелляции."
            : "С решением апелляционной комиссии ознакомлен, бланк уведомления и протокол "
              "рассмотрения апелляции в части информации о решении апелляционной комиссии по "
              "результатам рассмотрения апелляции и принятых изменений заполнены идентично в "
              "моем присутствии";
    // Page 5 puts the block at rows 94 to 98, and page 6 puts it at rows 74 to 77.
    const bool five = page == 5;
    return {
        Value("Info1", five ? 94 : 74, 1,
              "Заполняется в случае рассмотрения апелляции в присутствии апеллянта (его законных "
              "представителей):"),
        Value("Info2", five ? 95 : 75, 1, "Апеллянт (его законный представитель):"),
        Value("Info3", five ? 97 : 76, 1, info3),
        Value("Info4", five ? 98 : 77, 17, kLine),
    };
}

// Page 4: the short answers.
Lines ShortAnswers(const Golden& g) {
    // Appeals add the technical-error note and the member signature lines. Other fixtures get only
    // the header, the answers and the chairman.
    Lines l = {Value("FormName", 1, 20, FormName(g, 1))};
    if (IsAppeal(g))
        Append(l, {
                      Value("techError", 93, 1,
                            "Пояснения представителя РЦОИ при обнаружении технических ошибок "
                            "обработки "),
                      Value("MemberInfo", 100, 1, Chairman(g)),
                      Value("Member", 102, 1, "Члены:"),
                      Value("Info1", 102, 14, kLine),
                      Value("Info2", 104, 14, kLine),
                  });
    // The tasks of type 1 in number order, each shown as its main number plus B and the two-digit
    // number within the type, e.g. "25(B25)". No +100 is added because the test's variant 12 is
    // not the subject's first variant. Task 3 (no answer) and task 25 (an empty answer) both print
    // as empty.
    Append(l, {
                  Value("Header", 4, 1,
                        "Содержание изменений для пересчета результатов РУН\r\nпри рассмотрении "
                        "апелляции (по бланку ответов на задания с кратким ответом)"),
                  Value("TaskNumber", 13, 1, "1(B01)"),
                  Value("AnswerBValue", 13, 6, "12"),
                  Value("TaskNumber", 15, 1, "2(B02)"),
                  Value("AnswerBValue", 15, 6, "абв"),
                  Value("TaskNumber", 17, 1, "3(B03)"),
                  Value("AnswerBValue", 17, 6, ""),
                  Value("TaskNumber", 19, 1, "25(B25)"),
                  Value("AnswerBValue", 19, 6, ""),
                  Value("TaskNumber", 21, 1, "26(B26)"),
                  Value("AnswerBValue", 21, 6, "7"),
              });
    // The remaining rows get X, one task every two rows. Rows 23 to 91 are 35 tasks, which with
    // the five answered tasks makes 40 short-answer rows.
    for (int row = 23; row <= 91; row += 2) {
        l.push_back(Value("TaskNumberEmpty", row, 1, ""));
        l.push_back(Value("AnswerBValue", row, 6, "X"));
    }
    // The chairman line sits at row 100, below the members.
    l.push_back(Value("Chairman", 100, 1, Chairman(g)));
    return l;
}

// Page 5: the detailed answers.
Lines DetailedAnswers(const Golden& g) {
    // The appellant block is built first, so its entries come before FormName in the map.
    Lines l = Signatures(g, 5);
    l.push_back(Value("FormName", 1, 20, FormName(g, 2)));
    if (IsAppeal(g))
        Append(l, {
                      Value("techError", 59, 1, "ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ"),
                      Value("WastringText", 70, 1,
                            "Пояснения представителя РЦОИ при обнаружении технических ошибок "
                            "обработки"),
                      Value("Member", 91, 23, "Члены:"),
                      Value("Info1", 91, 25, kLine),
                      Value("Info2", 93, 25, kLine),
                  });
    l.push_back(Value("Header", 4, 1,
                      "Содержание изменений для пересчета результатов РУН при\r\nрассмотрении "
                      "апелляции (по бланку ответов на задания с развернутым ответом и\r\n"
                      "дополнительным бланкам ответов на задания с развернутым ответом)"));
    // Without written tasks, the X rows start at row 15 with column 14 on row 63. The two detailed
    // tasks push the start to row 19 and column 16.
    int row = 15, column = 14;
    if (g.tasks == Tasks::Written) {
        // Each detailed answer appears twice: in the list at column 8, and on row 63 at one column
        // per task. Task 28's answer was given but is empty.
        Append(l, {
                      Value("TaskNumber", 15, 4, "27(C01)"),
                      Value("AnswerCValue", 15, 8, "2"),
                      Value("AnswerCValue2", 63, 14, "2"),
                      Value("TaskNumber", 17, 4, "28(C02)"),
                      Value("AnswerCValue", 17, 8, ""),
                      Value("AnswerCValue2", 63, 15, ""),
                  });
        row = 19;
        column = 16;
    }
    // Fills X up to row 53. With written tasks that is 18 rows (19 to 53, columns 16 to 33);
    // oral-only fills 20 rows. Either way the page has 20 detailed rows.
    for (; row <= 53; row += 2, ++column) {
        l.push_back(Value("TaskNumberEmpty", row, 4, ""));
        l.push_back(Value("AnswerCValue", row, 8, "X"));
        l.push_back(Value("AnswerCValue2", 63, column, "X"));
    }
    l.push_back(Value("Chairman", 91, 4, Chairman(g)));
    return l;
}

// Page 6: the oral part, from the oral subject's first variant.
Lines OralPart(const Golden& g) {
    // Rechecks and type 6 get nothing from Signatures here as well.
    Lines l = Signatures(g, 6);
    Append(l, {
                  Value("FormName", 1, 20, FormName(g, 3)),
                  Value("Error", 8, 1, "ОШИБКИ ОЦЕНИВАНИЯ ПРЕДМЕТНОЙ КОМИССИЕЙ"),
                  Value("OralPart", 9, 1, "Задания устной части"),
              });
    // The appeal-only cells of page 6 include a technical-error title that shares row 1 with
    // FormName.
    if (IsAppeal(g))
        Append(l, {
                      Value("techError", 1, 1, "ТЕХНИЧЕСКИЕ ОШИБКИ ОБРАБОТКИ"),
                      Value("WastringText", 46, 1,
                            "Пояснения представителя РЦОИ при обнаружении технических ошибок "
                            "обработки"),
                      Value("Member", 70, 21, "Члены:"),
                      Value("Info1", 70, 24, kLine),
                      Value("Info2", 72, 24, kLine),
                  });
    l.push_back(Value("Header", 4, 1,
                      "Содержание изменений для пересчета результатов РУН при\r\nрассмотрении "
                      "апелляции (по устной части)"));
    // Both branches below set row and column before the loop uses them.
    int row, column;
    if (g.full) {
        // The oral sheet's subject: its variant's task 1 has main number 5 (+100 as a first
        // variant).
        Append(l, {
                      Value("TaskNumber", 15, 4, "105(D01)"),
                      Value("AnswerDValue", 15, 8, "2"),
                      Value("AnswerDValue2", 39, 20, "2"),
                  });
        // One oral task leaves rows 17 to 29 and columns 21 to 27 for X, giving eight oral rows in
        // all.
        row = 17;
        column = 21;
    } else {
        // The appeal's own subject, its first variant (code 11).
        Append(l, {
                      Value("TaskNumber", 15, 4, "101(D01)"),
                      Value("AnswerDValue", 15, 8, "2"),
                      Value("AnswerDValue2", 39, 20, "2"),
                      Value("TaskNumber", 17, 4, "102(D02)"),
                      Value("AnswerDValue", 17, 8, ""),
                      Value("AnswerDValue2", 39, 21, ""),
                  });
        // Task 2's oral answer is missing, so it prints empty. Rows 19 to 29 and columns 22 to 27
        // remain for X, again eight rows, matching the eight oral answers in the spec.
        row = 19;
        column = 22;
    }
    for (; row <= 29; row += 2, ++column) {
        l.push_back(Value("AnswerDValue", row, 8, "X"));
        l.push_back(Value("AnswerDValue2", 39, column, "X"));
    }
    l.push_back(Value("Chairman", 70, 1, Chairman(g)));
    return l;
}

// Page 7: the brief protocol of the marks, its row deletions last.
Lines BriefProtocol(const Golden& g) {
    // VariantCode shows the test's variant 12 as three digits, "012".
    Lines l = {
        Value("FormName", 1, 20,
              "Приложение к форме 2-" + std::string(g.words.letter) +
                  "П-4\r\nк протоколу рассмотрения " + g.words.procedures),
        Value("ProtocolInfo", 4, 1,
              "Краткий протокол оценивания ответов до рассмотрения " +
                  std::string(g.words.procedure)),
        Value("VariantCode", 8, 4, "012"),
    };
    // Oral fixtures add variant 101 from the oral registration sheet.
    if (g.oral)
        l.push_back(Value("VariantCodeAudio", 8, 8, "101"));
    // True only for the oral-only fixture: an oral part and no written sheet.
    const bool oralOnly = g.oral && !g.full;
    // The oral-only fixture has two oral tasks. Their categories are 2, and empty because answer 2
    // is missing.
    if (g.tasks == Tasks::OralOnly) {
        Append(l, {Value("CategoryDValue", 35, 2, "2"), Value("CategoryDValue", 35, 3, "")});
    } else {
        // Row 15 holds short answers 1 to 20 from column 2, and row 18 holds answers 21 to 40. So
        // tasks 1, 2 and 3 sit at columns 2 to 4 with categories 1, 0 and empty; tasks 25 and 26
        // sit at columns 6 and 7 with 0 and 1; and the detailed categories 2 and 0 are on row 26.
        Append(l, {
                      Value("CategoryBValue", 15, 2, "1"),
                      Value("CategoryBValue", 15, 3, "0"),
                      Value("CategoryBValue", 15, 4, ""),
                      Value("CategoryBValue", 18, 6, "0"),
                      Value("CategoryBValue", 18, 7, "1"),
                      Value("CategoryCValue", 26, 2, "2"),
                      Value("CategoryCValue", 26, 3, "0"),
                  });
    }
    if (!oralOnly) {
        // The boxes of short answers 4 to 24 and 27 to 40, which no task has.
        for (int n = 4; n <= 20; ++n)
            l.push_back(Value("EmptyBValue", 15, n + 1, "X"));
        // Answers 21 to 24 go on row 18 at column n - 19, which is columns 2 to 5.
        for (int n = 21; n <= 24; ++n)
            l.push_back(Value("EmptyBValue", 18, n - 19, "X"));
        // Answers 27 to 40 go on row 18 at columns 8 to 21. Columns 6 and 7 hold the categories of
        // tasks 25 and 26.
        for (int n = 27; n <= 40; ++n)
            l.push_back(Value("EmptyBValue", 18, n - 19, "X"));
        // Empty detailed boxes 3 to 20 go on row 26 at columns 4 to 21. They are left out for test
        // type 5 and for computer-delivered exams.
        if (!g.jav && !g.tovo)
            for (int n = 3; n <= 20; ++n)
                l.push_back(Value("EmptyCValue", 26, n + 1, "X"));
    }
    // With a written part as well, the eight oral answers fill row 35, columns 2 to 9. A missing
    // answer shows X; otherwise the column shows the answer's category, so answer 8 shows 0.
    if (g.oral && g.tasks == Tasks::Written)
        Append(l, {
                      Value("CategoryDValue", 35, 2, "2"),
                      Value("CategoryDValue", 35, 3, "X"),
                      Value("CategoryDValue", 35, 4, "1"),
                      Value("CategoryDValue", 35, 5, "X"),
                      Value("CategoryDValue", 35, 6, "X"),
                      Value("CategoryDValue", 35, 7, "X"),
                      Value("CategoryDValue", 35, 8, "X"),
                      Value("CategoryDValue", 35, 9, "0"),
                  });
    // The fixture's primary mark 15 and five-point mark 4, on row 41.
    Append(l, {
                  Value("VariantCode", 41, 5, "15"),
                  Value("Mark5Label", 41, 10, "Оценка"),
                  Value("Mark5", 41, 16, "4"),
              });
    // The part scores 9, 6 and 3 come from the fixture's results. The oral-only fixture has no
    // written scores, and computer-delivered exams have no detailed score.
    if (!oralOnly) {
        l.push_back(Value("PrimaryMarkB", 20, 11, "9"));
        if (!g.tovo)
            l.push_back(Value("PrimaryMarkC", 28, 11, "6"));
    }
    if (g.oral)
        l.push_back(Value("PrimaryMarkD", 39, 11, "3"));
    // The oral-only fixture deletes row 10 twenty times at the same coordinates. In the template
    // test each deletion shifts the cells below up into row 10, so the repeats remove successive
    // rows.
    if (oralOnly)
        for (int i = 0; i < 20; ++i)
            l.push_back(Deleted("WrittenPartArea", 10, 31));
    // Without an oral part, row 31 is deleted nine times, once for each column from 31 to 39.
    if (!g.oral)
        for (int column = 31; column <= 39; ++column)
            l.push_back(Deleted("Delete", 31, column));
    // Computer-delivered exams delete row 22 nine times at the same coordinates.
    if (g.tovo)
        for (int i = 0; i < 9; ++i)
            l.push_back(Deleted("Delete", 22, 31));
    return l;
}

// Page 8: the decision page of a computer-delivered exam.
Lines DecisionPage(const Golden& g) {
    // The container and file name come from the fixture's computer-exam data. The chairman and
    // acquaintance lines use the adjective from the fixture's words.
    return {
        Value("Container", 7, 4, "box-7"),
        Value("AnswerFile", 7, 21, "answers.xml"),
        Value("privateGEK", 77, 1, "Принято решение о передаче информации в ГЭК"),
        Value("RepresentativeYes", 82, 1, Chairman(g)),
        Value("YesApple", 89, 1,
              "С решением " + std::string(g.words.adjective) + " комиссии ознакомлен"),
    };
}

// Page 9: the answer protocol, the matrix of task 25 (its rows in key order) below the list.
Lines AnswerProtocol() {
    // Short answers 1 to 3 sit at rows 15 to 17. Task 25's matrix follows key order even though
    // the fixture lists key 2 first: key 1's "а" and "в" go in row 40 at columns 4 and 7, and key
    // 2's "б" goes in row 41. Task 26's answer 7 is at row 53.
    return {
        Value("ExamDate", 8, 5, "01.06.2026"),
        Value("Stuffcode", 9, 5, "0042"),
        Value("Barcode_R", 9, 11, "R123"),
        Value("AnswerBValue", 15, 3, "12"),
        Value("AnswerBValue", 16, 3, "абв"),
        Value("AnswerBValue", 17, 3, ""),
        Value("MatrixValue", 40, 4, "а"),
        Value("MatrixValue", 40, 7, "в"),
        Value("MatrixValue", 41, 4, "б"),
        Value("AnswerBValue", 53, 3, "7"),
        // Seven tasks of which task 3 has no answer; task 25 never counts as empty.
        Value("AnswersAmount", 10, 5, "06 из 07"),
        Value("AnswerCrc", 60, 10, "CRC1"),
        Value("AgreementDate", 61, 10, "02.06.2026"),
    };
}

// The golden map of `page`: its name and hide flag first, then its entries in order.
Lines GoldenMap(const Golden& g, long page) {
    // A page is shown only when the fixture lists it. Otherwise its map is just the name with "
    // (hidden)" and the common cells.
    const bool shown = g.shown.count(page) != 0;
    Lines l = {Name(g, page) + (shown ? "" : " (hidden)")};
    Append(l, Common(g, page));
    if (!shown)
        return l;
    // Page 9 takes the default branch; PrepareAll and the tests ask for no page above 9.
    switch (page) {
        case 1:
        case 2:
        case 3:
            Append(l, Form(g));
            break;
        case 4:
            Append(l, ShortAnswers(g));
            break;
        case 5:
            Append(l, DetailedAnswers(g));
            break;
        case 6:
            Append(l, OralPart(g));
            break;
        case 7:
            Append(l, BriefProtocol(g));
            break;
        case 8:
            Append(l, DecisionPage(g));
            break;
        default:
            Append(l, AnswerProtocol());
            break;
    }
    return l;
}

// Builds the lines in the same form as GoldenMap, name and hide suffix first. A page that was
// never prepared yields a single line, which fails the comparison.
Lines PreparedMap(const CAppealPrinter& printer, long page) {
    const auto found = printer.Pages.find(static_cast<int>(page));
    if (found == printer.Pages.end())
        return {"<not prepared>"};
    Lines l = {std::string(found->second.name.GetString()) +
               (found->second.hide ? " (hidden)" : "")};
    Append(l, PrinterTest::Rows(found->second));
    return l;
}

// Prepares the nine pages of `g` as its run would (pages 8 and 9 of a computer-delivered exam
// directly), on 9 March 2027.
void PrepareAll(const Golden& g, const PrinterTest::ProtocolAppeal& appeal,
                CAppealPrinter& printer) {
    // Fixes the pages' clock at noon on 9 March 2027 while all nine pages are prepared. The guard
    // puts the old clock back when PrepareAll returns.
    PrinterTest::ClockGuard clock(PrinterTest::Noon(2027, 3, 9));
    // Only the appeal is passed; the other three arguments are null.
    CAppealPrinter::Print2AP data(&appeal.Appeal(), nullptr, nullptr, nullptr);
    data.IsOral = g.oral;
    data.IsOralFull = g.full;
    data.IsJavExam = g.jav;
    data.IsTovoExam = g.tovo;
    data.Kind = g.kind;
    // The exam kind text is set by hand, and the form headers in the maps expect ОЛК-9. The
    // subject word is chosen by kind, the same way Form chooses it.
    data.ExamKindText = "ОЛК-9";
    data.SubjectWord = g.kind == 2 ? "перепроверки" : "апелляции";
    // The hide flag is 0 for pages the fixture shows and 1 for the rest. Hidden pages are still
    // prepared, and their maps expect only the name and the common cells.
    for (long page = 1; page <= 9; ++page)
        printer.PreparePage(page, data, g.shown.count(page) ? 0 : 1);
}

// All four bounds are inclusive.
bool Inside(const QorSheet::Area& a, int row, int column) {
    return row >= a.top && row <= a.bottom && column >= a.left && column <= a.right;
}

// Each fixture gets a fresh appeal and printer. The failure label names the fixture and the page,
// so a mismatch points to the map to read.
TEST(AppendixPrinterGoldenMaps, EveryPageOfEveryFixtureEntryByEntry) {
    for (const Golden& g : Fixtures()) {
        PrinterTest::ProtocolAppeal appeal(g.spec);
        CAppealPrinter printer;
        PrepareAll(g, appeal, printer);
        for (long page = 1; page <= 9; ++page)
            PrinterTest::ExpectSameMap(PreparedMap(printer, page), GoldenMap(g, page),
                                       std::string(g.what) + ", page " + std::to_string(page));
    }
}

// The template against every golden map: nine sheets; every cell written lies on its sheet's
// printed page; no value lands on a cell a merge covers (where nothing shows); the row deletions
// cut no merge.
TEST(AppendixPrinterGoldenMaps, TemplateHoldsEveryMap) {
    CString beside;
    // If the template is not found the path is empty, and the assertion then prints whatever
    // `beside` holds.
    const CString templatePath = AppendixPrinterFiles::FindTemplate(beside);
    ASSERT_FALSE(templatePath.IsEmpty()) << beside.GetString();
    // `book` is only read, for print areas and merges, so the deletions run on separate copies.
    const auto book = QorSheet::Workbook::LoadFile(templatePath);
    ASSERT_EQ(book->SheetCount(), 9);
    for (const Golden& g : Fixtures()) {
        PrinterTest::ProtocolAppeal appeal(g.spec);
        CAppealPrinter printer;
        PrepareAll(g, appeal, printer);
        // Each fixture gets a fresh copy, so its deletions do not pile up on top of another
        // fixture's.
        const auto deleting = QorSheet::Workbook::LoadFile(templatePath);
        for (const auto& [number, page] : printer.Pages) {
            // Hidden pages are skipped, so only pages with their own contents are checked against
            // the template.
            if (page.hide)
                continue;
            QorSheet::Area printed;
            ASSERT_TRUE(book->PrintArea(number, &printed)) << number;
            const std::vector<QorSheet::Area> merges = book->Merges(number);
            for (const auto& [sequence, cell] : page.cells) {
                const std::string where = std::string(g.what) + ", page " + std::to_string(number) +
                                          ", " + cell.name.GetString() + " ";
                // A deletion only needs its row inside the print area. Deleting cells 1 to its
                // column in that row must not throw.
                if (cell.kind == 4) {
                    EXPECT_TRUE(Inside(printed, cell.row, cell.column)) << where << cell.row;
                    EXPECT_NO_THROW(deleting->DeleteShiftUp(
                        number, QorSheet::Area{cell.row, 1, cell.row, cell.column}))
                        << where << cell.row;
                    continue;
                }
                // Value i lands at row + i*rowStep, column + i*columnStep, so for boxes each
                // character is checked at its own cell.
                for (size_t i = 0; i < cell.values.size(); ++i) {
                    const int row = cell.row + static_cast<int>(i) * cell.rowStep;
                    const int column = cell.column + static_cast<int>(i) * cell.columnStep;
                    const std::string at =
                        where + std::to_string(row) + "," + std::to_string(column);
                    EXPECT_TRUE(Inside(printed, row, column)) << at;
                    // A cleared area also checks its far corner, with negative steps counted as 0,
                    // and skips the merge check.
                    if (cell.kind == 3) {
                        EXPECT_TRUE(Inside(printed, row + std::max(cell.rowStep, 0),
                                           column + std::max(cell.columnStep, 0)))
                            << at;
                        continue;
                    }
                    // A cell inside a merge that is not the merge's top-left cell is covered, and
                    // a value there would not show.
                    for (const QorSheet::Area& m : merges)
                        EXPECT_FALSE(Inside(m, row, column) && (row != m.top || column != m.left))
                            << at;
                    // A kind-1 value has steps 0/0, so only its first position needs checking.
                    if (cell.kind == 1)
                        break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ProtocolGoldenMapsTest
