#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProtocolWords.h"

namespace {

using AppendixPrinterWords::Words;

// One line a cell: name, kind, row, column, row step, column step, values joined by '|'.
std::vector<std::string> Rows(const CAppealPrinter::page_t& page) {
    std::vector<std::string> rows;
    for (const auto& [index, cell] : page.cells) {
        std::string row = std::string(cell.name.GetString()) + " " + std::to_string(cell.kind) +
                          " (" + std::to_string(cell.row) + "," + std::to_string(cell.column) +
                          ") " + std::to_string(cell.rowStep) + "/" +
                          std::to_string(cell.columnStep) + " ";
        for (size_t i = 0; i < cell.values.size(); ++i)
            row += (i ? "|" : "") + std::string(cell.values[i].GetString());
        rows.push_back(row);
    }
    return rows;
}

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

}  // namespace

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
        const Words w = AppendixPrinterWords::ForAppeal(c.type, c.region);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(w.formLetter, c.letter);
        EXPECT_EQ(w.procedures, CString(c.procedures));
        EXPECT_EQ(w.person, CString(c.person));
        EXPECT_EQ(w.commissionAdjective, CString(c.adjective));
        EXPECT_EQ(w.procedure, CString(c.procedure));
        EXPECT_EQ(w.personGenitive, CString(c.genitive));
        EXPECT_EQ(w.commissionAbbreviation, CString(c.abbreviation));
    }
}

TEST(AppendixPrinterWords, CodesAboveNinetyNineKeepTheirFirstTwoDigits) {
    // clang-format off
    const struct { long code; const char* digits; } cases[] = {
        {0, "00"}, {7, "07"}, {50, "50"}, {99, "99"}, {100, "10"}, {123, "12"}, {987, "98"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(AppendixPrinterWords::TwoDigits(c.code), CString(c.digits)) << c.code;
}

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
        CAppealPrinter::page_t page;
        page.Add(AppendixPrinterWords::Boxes("Code", 9, 2, c.text, c.count));
        EXPECT_EQ(Rows(page), std::vector<std::string>{c.row}) << c.text;
    }
}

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
        const std::vector<std::string> expected = number < 1 || number > 9
                                                      ? std::vector<std::string>{}
                                                  : number <= 3 ? form
                                                                : appendix;
        EXPECT_EQ(Rows(page), expected) << number;
    }
}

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
        AppendixPrinterWords::AddSignatureBlock(
            page, c.page, AppendixPrinterWords::ForAppeal(c.type, c.region), c.region);
        EXPECT_EQ(Rows(page), c.rows) << c.type << " " << c.region << " " << c.page;
    }
}
