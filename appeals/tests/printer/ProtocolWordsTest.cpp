/*
 * Tests for the words and cells that AppendixPrinterWords lays on printed appeal pages. ForAppeal
 * chooses role words from the appeal type and region. TwoDigits and Boxes format codes, with Boxes
 * writing one character per cell. AddCommon, AddSignatureBlock, AddForm and AddDecisionPage add
 * rows to a CAppealPrinter::page_t, and Rows flattens that page into strings for exact comparison.
 * Each row reads as a cell name, a number, a parenthesised position, a slash pair and the text.
 * The Texts and FormTexts fixtures supply fixed field values, Form drives AddForm from a FormRun,
 * and Named trims a page to the rows whose cells change between runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageRows.h"
#include "ProtocolWords.h"

namespace ProtocolWordsTest {
namespace {

using AppendixPrinterWords::Words;

using PrinterTest::Rows;

// Fixed values for the rows shared by the form and the appendix pages. The appendix expectations
// show fullNameAndDoc copied verbatim, with its runs of spaces kept. The short codes and date
// parts come back split into boxes, so region "77" becomes 7|7.
AppendixPrinterWords::Common Texts() {
    AppendixPrinterWords::Common c;
    c.appealNumber = "0A1B";
    c.identity = "77-1";
    c.person = "Апеллянт";
    c.fullNameAndDoc = "Иванов    Иван    Иванович    4500    123456";
    c.region = "77";
    c.subject = "02";
    c.day = "09";
    c.month = "03";
    c.year = "27";
    return c;
}

// Types 1 and 2 give appeal words with letter 'А' and abbreviation "АК". Region 50 with type 2
// swaps the adjective for "ТКПКК". Types 3 and 4 give recheck words with 'П' and no abbreviation.
// Type 5 gives 'С' and an empty adjective. The unknown types 6 and 0 fall back to 'Н' with every
// other word empty.
TEST(AppendixPrinterWords, RoleWordsByTypeAndRegion) {
    // clang-format off
    const struct { long type, region; char letter; const char *procedures, *person, *adjective, *procedure, *genitive, *abbreviation; } cases[] = {
        {1, 77, 'А', "апелляций", "Апеллянт", "апелляционной", "апелляции", "апеллянта", "АК"},
        {2, 50, 'А', "апелляций", "Апеллянт", "ТКПКК", "апелляции", "апеллянта", "АК"},
        {3, 50, 'П', "перепроверок", "Участник экзамена", "предметной", "перепроверки", "Участника экзамена", ""},
        {4, 77, 'П', "перепроверок", "Участник экзамена", "предметной", "перепроверки", "Участника экзамена", ""},
        {5, 77, 'С', "пересмотров", "Участник экзамена", "", "пересмотра", "Участника экзамена", ""},
        {6, 77, 'Н', "неизвестно чего", "", "", "", "", ""},
        {0, 50, 'Н', "неизвестно чего", "", "", "", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Every case runs the same block of assertions, so SCOPED_TRACE tags any failure with the
        // type being checked.
        const Words w = AppendixPrinterWords::ForAppeal(c.type, c.region);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(w.formLetter, c.letter);
        // The expected literals are wrapped in CString so that each comparison is between two
        // values of the type that Words holds.
        EXPECT_EQ(w.procedures, CString(c.procedures));
        EXPECT_EQ(w.person, CString(c.person));
        EXPECT_EQ(w.commissionAdjective, CString(c.adjective));
        EXPECT_EQ(w.procedure, CString(c.procedure));
        EXPECT_EQ(w.personGenitive, CString(c.genitive));
        EXPECT_EQ(w.commissionAbbreviation, CString(c.abbreviation));
    }
}

// Codes below 100 are zero-padded to two characters, so 7 gives "07". From 100 up only the leading
// two digits remain, so 100 gives "10", 123 gives "12" and 987 gives "98". The boundaries 99 and
// 100 are both covered.
TEST(AppendixPrinterWords, CodesAboveNinetyNineKeepTheirFirstTwoDigits) {
    // clang-format off
    const struct { long code; const char* digits; } cases[] = {
        {0, "00"}, {7, "07"}, {50, "50"}, {99, "99"}, {100, "10"}, {123, "12"}, {987, "98"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AppendixPrinterWords::TwoDigits(c.code), CString(c.digits)) << c.code;
}

// Boxes yields one row whose text joins the characters with '|'. The count caps how many
// characters are written: "12345" with 4 gives 1|2|3|4. A count of -1 takes the whole text. A
// count above the length, such as 6 for "AB", writes only the two characters present. Empty text
// still produces the row, with nothing after the prefix.
TEST(AppendixPrinterWords, BoxesWriteOneCharacterACell) {
    // clang-format off
    const struct { const char* text; int count; const char* row; } cases[] = {
        {"0042", 4, "Code 2 (9,2) 0/1 0|0|4|2"},
        {"12345", 4, "Code 2 (9,2) 0/1 1|2|3|4"},
        {"????", -1, "Code 2 (9,2) 0/1 ?|?|?|?"},
        {"AB", 6, "Code 2 (9,2) 0/1 A|B"},
        {"", -1, "Code 2 (9,2) 0/1 "},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh page for each case keeps rows from earlier cases out of the comparison.
        CAppealPrinter::page_t page;
        page.Add(AppendixPrinterWords::Boxes("Code", 9, 2, c.text, c.count));
        EXPECT_EQ(Rows(page), std::vector<std::string>{c.row}) << c.text;
    }
}

// The page number decides which common cells AddCommon adds. Pages 0 and 10, outside 1..9, get
// nothing. Pages 1 to 3 get only the appeal ID and identity. Pages 4 to 9 also get participant,
// name, region, subject and date boxes. Looping 0..10 exercises every boundary.
TEST(AppendixPrinterWords, CommonCellsOfTheFormAndTheAppendixPages) {
    const std::vector<std::string> form = {
        "AppealID 1 (1,1) 0/0 0A1B",
        "AppealIdentity 1 (2,1) 0/0 77-1",
    };
    // clang-format off
    const std::vector<std::string> appendix = {
        "AppealID 1 (1,1) 0/0 0A1B",
        "AppealIdentity 1 (2,1) 0/0 77-1",
        "ParticipantType 1 (6,1) 0/0 Апеллянт",
        "FullNameAndDoc 1 (6,4) 0/0 Иванов    Иван    Иванович    4500    123456",
        "RegionCode 2 (3,20) 0/1 7|7",
        "SubjectCode 2 (3,23) 0/1 0|2",
        "CurrentDay 2 (3,2) 0/1 0|9",
        "CurrentMonth 2 (3,5) 0/1 0|3",
        "CurrentYear 2 (3,8) 0/1 2|7",
    };
    // clang-format on
    for (long number = 0; number <= 10; ++number) {
        CAppealPrinter::page_t page;
        AppendixPrinterWords::AddCommon(page, number, Texts());
        // Mirrors the rule in AddCommon: number 3 expects form, 4 expects appendix, and 0 or 10
        // expect an empty list.
        const std::vector<std::string> expected = number < 1 || number > 9
                                                      ? std::vector<std::string>{}
                                                  : number <= 3 ? form
                                                                : appendix;
        EXPECT_EQ(Rows(page), expected) << number;
    }
}

// The signature block appears only for appeal types 1 and 2, on pages 5 and 6. On page 5 its rows
// start at 94, and Info3 at 97 skips a row. On page 6 the rows are consecutive from 74. Region 50
// changes only the Info3 text. Pages 4 and 7, recheck type 3, type 5 and unknown type 6 all add
// nothing.
TEST(AppendixPrinterWords, SignatureBlockOfAppealsOnPagesFiveAndSix) {
    const std::string info3 =
        "С решением апелляционной комиссии ознакомлен, бланк уведомления и протокол рассмотрения "
        "апелляции в части информации о решении апелляционной комиссии по результатам "
        "рассмотрения апелляции и принятых изменений заполнены идентично в моем присутствии";
    const std::string info3Region50 =
        "С решением ТКПКК ознакомлен, бланк уведомления и протокол рассмотрения апелляции в части "
        "информации о решении ТКПКК подкомиссии по результатам рассмотрения апелляции.";
    const std::string info1 =
        "Заполняется в случае рассмотрения апелляции в присутствии апеллянта (его законных "
        "представителей):";
    const std::string info2 = "Апеллянт (его законный представитель):";
    const std::string line = "_________________/_______________";
    // clang-format off
    const struct { long type, region, page; std::vector<std::string> rows; } cases[] = {
        {1, 77, 5, {"Info1 1 (94,1) 0/0 " + info1, "Info2 1 (95,1) 0/0 " + info2,
                    "Info3 1 (97,1) 0/0 " + info3, "Info4 1 (98,17) 0/0 " + line}},
        {2, 77, 6, {"Info1 1 (74,1) 0/0 " + info1, "Info2 1 (75,1) 0/0 " + info2,
                    "Info3 1 (76,1) 0/0 " + info3, "Info4 1 (77,17) 0/0 " + line}},
        {1, 50, 6, {"Info1 1 (74,1) 0/0 " + info1, "Info2 1 (75,1) 0/0 " + info2,
                    "Info3 1 (76,1) 0/0 " + info3Region50, "Info4 1 (77,17) 0/0 " + line}},
        {1, 77, 4, {}},
        {1, 77, 7, {}},
        {3, 77, 5, {}},
        {5, 77, 6, {}},
        {6, 50, 5, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        CAppealPrinter::page_t page;
        // The region is passed twice, once to ForAppeal to pick the words and once to
        // AddSignatureBlock, whose Info3 text differs for region 50.
        AppendixPrinterWords::AddSignatureBlock(
            page, c.page, AppendixPrinterWords::ForAppeal(c.type, c.region), c.region);
        EXPECT_EQ(Rows(page), c.rows) << c.type << " " << c.region << " " << c.page;
    }
}

// Values for every text field that AddForm reads. stationCode "0042" and schoolCode "000123" come
// back as digit boxes. The expected rows show audioSheetCode only in the oral runs, as
// StuffCodeAudio, and mark5 only in the jav run.
AppendixPrinterWords::Form FormTexts() {
    AppendixPrinterWords::Form f;
    f.region = "77";
    f.regionName = "Москва";
    f.subject = "02";
    f.subjectName = "Математика";
    f.stationCode = "0042";
    f.auditoriumCode = "0101";
    f.schoolCode = "000123";
    f.schoolName = "Школа 1";
    f.surname = "Иванов";
    f.name = "Иван";
    f.secondName = "Иванович";
    f.document = "4500     123456";
    f.day = "09";
    f.month = "03";
    f.year = "27";
    f.stuffCode = "1234";
    f.hasAudio = TRUE;
    f.audioSheetCode = "0000777";
    f.mark5 = "4";
    return f;
}

// The defaults describe a written appeal: type 1, kind 1 and every flag FALSE. The run-dependent
// cases set these fields by position in declaration order: type, kind, oral, full, jav, tovo,
// exchanged.
struct FormRun {
    long type = 1;
    short kind = 1;
    BOOL oral = FALSE, full = FALSE, jav = FALSE, tovo = FALSE, exchanged = FALSE;
};

std::vector<std::string> Form(const FormRun& r) {
    // Print2AP is constructed from four nullptr arguments, and then only the run flags and texts
    // below are copied into it.
    CAppealPrinter::Print2AP data(nullptr, nullptr, nullptr, nullptr);
    data.Kind = r.kind;
    data.IsOral = r.oral;
    data.IsOralFull = r.full;
    data.IsJavExam = r.jav;
    data.IsTovoExam = r.tovo;
    data.IsExchanged = r.exchanged;
    // The subject word follows kind. Kind 2 yields "перепроверки", which shows up in the header of
    // the "oral and written" case.
    data.SubjectWord = r.kind == 2 ? "перепроверки" : "апелляции";
    data.ExamKindText = "ОЛК-9";
    CAppealPrinter::page_t page;
    // The region is fixed at 77, so only the run's type changes the role words that AddForm
    // receives.
    AppendixPrinterWords::AddForm(page, data, AppendixPrinterWords::ForAppeal(r.type, 77),
                                  FormTexts());
    return Rows(page);
}

// The rows whose cell name is one of `names`, in page order.
std::vector<std::string> Named(const std::vector<std::string>& rows,
                               const std::vector<std::string>& names) {
    // Rows are the outer loop, which keeps page order. Matching on the name plus a space means
    // "StuffCode" does not also pick up "StuffCodeLabel" rows.
    std::vector<std::string> kept;
    for (const std::string& row : rows)
        for (const std::string& name : names)
            if (row.rfind(name + " ", 0) == 0)
                kept.push_back(row);
    return kept;
}

// The whole page for the default run, compared in order. RegionCode, SubjectCode and CurrentYear
// each occur at more than one position. With exchanged FALSE the header ends "(апелляция
// удовлетворена)" and a HasExchanged row follows.
TEST(AppendixPrinterWords, FormOfAWrittenAppeal) {
    const std::string shortLabel = "Бланка ответов на задания с кратким ответом";
    const std::string wideLabel = "Бланка ответов на задания с развернутым ответом";
    const std::string additional =
        "Дополнительных бланков ответов на задания с развернутым ответом";
    // clang-format off
    const std::vector<std::string> expected = {
        "FormName 1 (1,26) 0/0 Форма 2-АП",
        "Header 1 (2,8) 0/0 Протокол рассмотрения апелляции по результатам ОЛК-9",
        "RegionCode 2 (4,11) 0/1 7|7",
        "RegionCode 2 (7,2) 0/1 7|7",
        "RegionName 1 (7,4) 0/0 Москва",
        "SubjectCode 2 (4,14) 0/1 0|2",
        "SubjectCode 2 (7,12) 0/1 0|2",
        "SubjectName 1 (7,14) 0/0 Математика",
        "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в АК",
        "CurrentYear 2 (7,27) 0/1 2|7",
        "CurrentYear 2 (9,27) 0/1 2|7",
        "StationCode 2 (9,2) 0/1 0|0|4|2",
        "AuditoriumCode 2 (9,12) 0/1 0|1|0|1",
        "SchoolCode 2 (11,2) 0/1 0|0|0|1|2|3",
        "SchoolName 1 (11,9) 0/0 Школа 1",
        "Surname 1 (13,6) 0/0 Иванов",
        "Name 1 (15,6) 0/0 Иван",
        "SecondName 1 (17,6) 0/0 Иванович",
        "Document 1 (19,13) 0/0 4500     123456",
        "CurrentDay 2 (27,2) 0/1 0|9",
        "CurrentMonth 2 (27,5) 0/1 0|3",
        "CurrentYear 2 (27,8) 0/1 2|7",
        "StuffCode 1 (35,5) 0/0 1234",
        "AudioData 3 (37,1) 3/9 ",
        "RegistrationBlankBox 3 (25,11) 0/1 ",
        "RegistrationBlankBox 3 (25,22) 0/1 ",
        "RegistrationBlankBox 3 (25,12) 0/1 ",
        "RegistrationBlankBox 3 (25,23) 0/1 ",
        "AdditionalBlank2Box 3 (33,11) 0/1 ",
        "AdditionalBlank2Box 3 (33,12) 0/1 ",
        "AdditionalBlank2Box 3 (33,22) 0/1 ",
        "AdditionalBlank2Box 3 (33,23) 0/1 ",
        "RegistrationBlank1 3 (43,16) 0/1 ",
        "RegistrationBlank1 3 (43,17) 0/1 ",
        "RegistrationBlank1 3 (43,19) 0/1 ",
        "RegistrationBlank1 3 (43,20) 0/1 ",
        "RegistrationBlank2 3 (43,16) 0/1 ",
        "RegistrationBlank5 3 (44,2) 0/1 ",
        "RegistrationBlank6 3 (44,16) 0/1 ",
        "ShortAnswersLabel 1 (29,12) 0/0 " + shortLabel,
        "ShortAnswersLabel 1 (29,23) 0/0 " + shortLabel,
        "ShortAnswersLabel 1 (44,2) 0/0 " + shortLabel,
        "WideAnswersLabel 1 (31,12) 0/0 " + wideLabel,
        "WideAnswersLabel 1 (31,23) 0/0 " + wideLabel,
        "WideAnswersLabel 1 (44,9) 0/0 Бланков ответов на задания с развернутым ответом",
        "AdditionaBlanksLabel 1 (35,12) 0/0 " + additional,
        "AdditionaBlanksLabel 1 (35,23) 0/0 " + additional,
        "decisionCommission 1 (56,2) 0/0 Решение апелляционной комиссии:",
        "Header 1 (61,4) 0/0 Признать наличие необходимости пересчета результатов РУН (апелляция удовлетворена)",
        "HasExchanged 3 (45,23) 0/1 ",
        "Clear 3 (59,1) 1/31 ",
        "RepresentativeAK 1 (79,14) 0/0 Председатель АК",
        "FromWhere 1 (88,2) 0/0 из АК в РЦОИ",
        "Got 1 (90,2) 0/0 Получил",
        "Sent 1 (90,16) 0/0 Направил",
    };
    // clang-format on
    EXPECT_EQ(Form(FormRun{}), expected);
}

// Only the named rows are compared, and each case changes one feature of the run. Recheck (type 3,
// kind 2) gives form 2-ПП; its empty abbreviation leaves "в " and "из  в РЦОИ", and its decision
// row moves to 49. An oral part alone swaps StuffCode and AudioData for code boxes and
// StuffCodeAudio, while oral with written keeps StuffCode as well. Jav puts the header text into
// FormName, moves StuffCode to row 33 and adds Mark5. Tovo (type 5) gives form 2-СП, adds the ТОВО
// rows and leaves "Решение  комиссии:" with its empty adjective.
TEST(AppendixPrinterWords, FormRowsThatDependOnTheRun) {
    // Names that never appear in a run simply contribute no rows, so one list serves every case.
    const std::vector<std::string> names = {"FormName",        "Header",
                                            "NumberPPComisia", "StuffCode",
                                            "StuffCodeLabel",  "StuffCodeValue",
                                            "StuffCodeLabel2", "StuffCodeDescr",
                                            "StuffCodeAudio",  "AudioData",
                                            "TovoProtocol",    "ClearSheetAB",
                                            "ClearSheet",      "decisionCommission",
                                            "HasExchanged",    "Mark5",
                                            "Clear",           "RepresentativeAK",
                                            "FromWhere"};
    // clang-format off
    const struct { const char* what; FormRun run; std::vector<std::string> rows; } cases[] = {
        {"recheck", {3, 2, FALSE, FALSE, FALSE, FALSE, TRUE}, {
            "FormName 1 (1,26) 0/0 Форма 2-ПП",
            "Header 1 (2,8) 0/0 Протокол проведения перепроверки результатов ОЛК-9",
            "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в ",
            "StuffCode 1 (35,5) 0/0 1234",
            "AudioData 3 (37,1) 3/9 ",
            "decisionCommission 1 (49,2) 0/0 Решение предметной комиссии:",
            "Header 1 (52,4) 0/0 Признать наличие необходимости пересчета результатов РУН в соответствии с Приложением",
            "Clear 3 (59,1) 1/31 ",
            "RepresentativeAK 1 (79,14) 0/0 Председатель ",
            "FromWhere 1 (88,2) 0/0 из  в РЦОИ"}},
        {"oral part alone", {1, 1, TRUE, FALSE, FALSE, FALSE, FALSE}, {
            "FormName 1 (1,26) 0/0 Форма 2-АП",
            "Header 1 (2,8) 0/0 Протокол рассмотрения апелляции по результатам ОЛК-9",
            "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в АК",
            "StuffCodeLabel 3 (35,2) 0/1 ",
            "StuffCodeValue 3 (35,5) 0/1 ",
            "StuffCodeValue 3 (35,6) 0/1 ",
            "StuffCodeValue 3 (35,7) 0/1 ",
            "StuffCodeValue 3 (35,8) 0/1 ",
            "StuffCodeValue 3 (35,9) 0/1 ",
            "StuffCodeLabel2 3 (36,2) 0/1 ",
            "StuffCodeAudio 1 (37,5) 0/0 0000777",
            "decisionCommission 1 (56,2) 0/0 Решение апелляционной комиссии:",
            "Header 1 (61,4) 0/0 Признать наличие необходимости пересчета результатов РУН (апелляция удовлетворена)",
            "HasExchanged 3 (45,23) 0/1 ",
            "Clear 3 (59,1) 1/31 ",
            "RepresentativeAK 1 (79,14) 0/0 Председатель АК",
            "FromWhere 1 (88,2) 0/0 из АК в РЦОИ"}},
        {"oral and written", {1, 2, TRUE, TRUE, FALSE, FALSE, TRUE}, {
            "FormName 1 (1,26) 0/0 Форма 2-АП",
            "Header 1 (2,8) 0/0 Протокол рассмотрения перепроверки по результатам ОЛК-9",
            "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в АК",
            "StuffCode 1 (35,5) 0/0 1234",
            "StuffCodeAudio 1 (37,5) 0/0 0000777",
            "decisionCommission 1 (56,2) 0/0 Решение апелляционной комиссии:",
            "Header 1 (61,4) 0/0 Признать наличие необходимости пересчета результатов РУН в соответствии с Приложением",
            "Clear 3 (59,1) 1/31 ",
            "RepresentativeAK 1 (79,14) 0/0 Председатель АК",
            "FromWhere 1 (88,2) 0/0 из АК в РЦОИ"}},
        {"jav", {1, 1, FALSE, FALSE, TRUE, FALSE, TRUE}, {
            "FormName 1 (2,8) 0/0 Протокол рассмотрения апелляции по результатам ЖАВ-9",
            "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в АК",
            "StuffCode 1 (33,5) 0/0 1234",
            "decisionCommission 1 (56,2) 0/0 Решение апелляционной комиссии:",
            "Mark5 1 (55,25) 0/0 4",
            "Clear 3 (59,1) 1/31 ",
            "RepresentativeAK 1 (79,14) 0/0 Председатель АК",
            "FromWhere 1 (88,2) 0/0 из АК в РЦОИ"}},
        {"tovo", {5, 1, FALSE, FALSE, FALSE, TRUE, TRUE}, {
            "FormName 1 (1,26) 0/0 Форма 2-СП",
            "Header 1 (2,8) 0/0 Протокол проведения апелляции результатов ОЛК-9",
            "NumberPPComisia 1 (5,17) 0/0 Регистрационный номер в ",
            "StuffCode 1 (35,5) 0/0 1234",
            "StuffCodeDescr 1 (36,2) 0/0 в т.ч. ТОВО",
            "AudioData 3 (37,1) 3/9 ",
            "TovoProtocol 1 (27,12) 0/0 Протокол ответов участника ТОВО",
            "ClearSheetAB 3 (27,22) 0/1 ",
            "ClearSheetAB 3 (27,23) 0/1 ",
            "ClearSheet 3 (29,11) 11/21 ",
            "decisionCommission 1 (56,2) 0/0 Решение  комиссии:",
            "Header 1 (61,4) 0/0 Признать наличие необходимости пересчета результатов РУН (апелляция удовлетворена)",
            "Clear 3 (43,8) 4/21 ",
            "Clear 3 (46,1) 1/10 ",
            "Clear 3 (61,2) 17/28 ",
            "RepresentativeAK 1 (79,14) 0/0 Председатель ",
            "FromWhere 1 (88,2) 0/0 из  в РЦОИ"}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Named(Form(c.run), names), c.rows) << c.what;
}

// The container and answer-file names are printed as given. The chairperson and acknowledgement
// lines take the commission adjective from ForAppeal: "апелляционной" for type 1 in region 77 and
// "предметной" for type 3 in region 50.
TEST(AppendixPrinterWords, DecisionPageOfAComputerExam) {
    // clang-format off
    const struct { long type, region; std::vector<std::string> rows; } cases[] = {
        {1, 77, {"Container 1 (7,4) 0/0 box-7", "AnswerFile 1 (7,21) 0/0 answers.xml",
                 "privateGEK 1 (77,1) 0/0 Принято решение о передаче информации в ГЭК",
                 "RepresentativeYes 1 (82,1) 0/0 Председатель апелляционной комиссии:",
                 "YesApple 1 (89,1) 0/0 С решением апелляционной комиссии ознакомлен"}},
        {3, 50, {"Container 1 (7,4) 0/0 box-7", "AnswerFile 1 (7,21) 0/0 answers.xml",
                 "privateGEK 1 (77,1) 0/0 Принято решение о передаче информации в ГЭК",
                 "RepresentativeYes 1 (82,1) 0/0 Председатель предметной комиссии:",
                 "YesApple 1 (89,1) 0/0 С решением предметной комиссии ознакомлен"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        CAppealPrinter::page_t page;
        AppendixPrinterWords::AddDecisionPage(
            page, AppendixPrinterWords::ForAppeal(c.type, c.region), "box-7", "answers.xml");
        // The type is streamed into the failure message because the two cases share every row
        // except the adjective lines.
        EXPECT_EQ(Rows(page), c.rows) << c.type;
    }
}

}  // namespace
}  // namespace ProtocolWordsTest
