// The correction filter offscreen on a register built in code: the lists with their "all"
// entries, codes that the register lacks, the conditions, the edit limits and the checks of
// "Выбрать", and a filled filter taken back unchanged.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <vector>

#include "CArea.h"
#include "CCorrectionSelectDlg.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "SelectDlgFixture.h"
#include "TypeText.h"

namespace CorrectionSelectDlgTest {
namespace {

using QorControl::GetWindowText;
using QorTest::LeftOpen;
using QorTest::RunModal;
using Dlg = CCorrectionSelectDlg;

// A well-formed guid, used both as a filled filter value and as accepted input.
const char kGuid[] = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";

class CorrectionSelect : public SelectDlgTest::Fixture<Dlg> {
protected:
    // The register is built in memory, without a database, and the shared dialog points at it.
    void SetUp() override {
        // Region 77: area 1 with schools 101 and 102, area 2 with school 201; region 50 empty.
        SelectDlgTest::AddRegion(regions, 77, "Москва",
                                 {{1, "Центральный", {{101, "Школа"}, {102, "Школа"}}},
                                  {2, "Северный", {{201, "Школа"}}}});
        SelectDlgTest::AddRegion(regions, 50, "Московская область", {});
        dialog.regionArray = &regions;
    }

    /// The operator picks entry `index`.
    void Choose(UINT id, int index) {
        // setCurrentIndex does not emit activated, and the dialog reacts to activated, so the
        // signal is emitted by hand as an operator's choice would.
        Combo(id)->setCurrentIndex(index);
        Q_EMIT Combo(id)->activated(index);
    }
};

TEST_F(CorrectionSelect, AFilledFilterComesBackUnchanged) {
    CCorrectionSelector& s = dialog.selector;
    // A fresh selector starts with a row limit of 50.
    EXPECT_EQ(s.GetRowLimit(), 50);
    s.SetRegionCode(77);
    s.SetAreaCode(2);
    s.SetSchoolCode(201);
    s.SetConditionCode(101);
    s.SetSurname("Иванов-Петров");
    s.SetName("Анна");
    s.SetSecondName("Ильинична");
    s.SetDocumentSeries("IV");
    s.SetDocumentNumber("123456");
    s.SetRowLimit(120);
    s.SetCorrectionID(kGuid);
    // A copy of the filled selector, so every field can be compared after OK.
    const CCorrectionSelector before = s;
    // The list texts pad codes: region 77 shows as "77", area 2 as "002" and school 201 as
    // "000201". Condition 101 shows as "Коррекция отклонена".
    const auto result = RunModal(dialog, [&] {
        // clang-format off
        const struct { UINT id; const char* shown; } shown[] = {
            {Dlg::IdRegion, "77 - Москва"}, {Dlg::IdArea, "002 - Северный"},
            {Dlg::IdSchool, "000201 - Школа"}, {Dlg::IdCondition, "Коррекция отклонена"},
        };
        const struct { UINT id; const char* shown; } edits[] = {
            {Dlg::IdSurname, "Иванов-Петров"}, {Dlg::IdName, "Анна"},
            {Dlg::IdSecondName, "Ильинична"}, {Dlg::IdDocumentSeries, "IV"},
            {Dlg::IdDocumentNumber, "123456"}, {Dlg::IdRowLimit, "120"},
            {Dlg::IdCorrectionId, kGuid},
        };
        // clang-format on
        for (const auto& l : shown)
            EXPECT_EQ(Current(l.id), l.shown) << l.id;
        for (const auto& e : edits)
            EXPECT_EQ(GetWindowText(dialog.GetDlgItem(e.id)), e.shown) << e.id;
        ClickOk();
    });
    ASSERT_EQ(result, IDOK);
    // clang-format off
    const struct { const char* field; long got, want; } codes[] = {
        {"region", s.GetRegionCode(), before.GetRegionCode()},
        {"area", s.GetAreaCode(), before.GetAreaCode()},
        {"school", s.GetSchoolCode(), before.GetSchoolCode()},
        {"condition", s.GetConditionCode(), before.GetConditionCode()},
        {"rows", s.GetRowLimit(), before.GetRowLimit()},
    };
    const struct { const char* field; CString got, want; } texts[] = {
        {"surname", s.GetSurname(), before.GetSurname()},
        {"name", s.GetName(), before.GetName()},
        {"second name", s.GetSecondName(), before.GetSecondName()},
        {"series", s.GetDocumentSeries(), before.GetDocumentSeries()},
        {"number", s.GetDocumentNumber(), before.GetDocumentNumber()},
        {"correction", s.GetCorrectionID(), before.GetCorrectionID()},
    };
    // clang-format on
    for (const auto& c : codes)
        EXPECT_EQ(c.got, c.want) << c.field;
    for (const auto& t : texts)
        EXPECT_EQ(t.got, t.want) << t.field;
    EXPECT_TRUE(notifier.Boxes().empty());
}

TEST_F(CorrectionSelect, ListsFallBackToTheirAllEntriesAndCodeZero) {
    struct Case {
        const char* what;
        long region, area, school;
        const char *regionShown, *areaShown, *schoolShown;
        long regionCode, areaCode, schoolCode;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown region",      99, 1,  101, "Все регионы", "Все районы",      "Все учреждения",  0, 0, 0},
        {"all regions",          0, 1,  101, "Все регионы", "Все районы",      "Все учреждения",  0, 0, 0},
        {"area the region lacks", 77, 9, 101, "77 - Москва", "Все районы",     "Все учреждения", 77, 0, 0},
        {"school the area lacks", 77, 1, 201, "77 - Москва", "001 - Центральный", "Все учреждения", 77, 1, 0},
        {"region without areas", 50, 1,  101, "50 - Московская область", "Все районы", "Все учреждения", 50, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh dialog per case. The codes are corrected as soon as the dialog opens, with no
        // OK: unknown region 99 becomes 0 with everything below it; area 9, which region 77 lacks,
        // gives area 0 and school 0; school 201, which area 1 lacks, gives school 0.
        SCOPED_TRACE(c.what);
        Dlg fresh;
        fresh.regionArray = &regions;
        fresh.selector.SetRegionCode(c.region);
        fresh.selector.SetAreaCode(c.area);
        fresh.selector.SetSchoolCode(c.school);
        CString shown[3];
        int lowerEntries = 0;
        ASSERT_EQ(
            RunModal(fresh,
                     [&] {
                         int i = 0;
                         for (UINT id : {Dlg::IdRegion, Dlg::IdArea, Dlg::IdSchool})
                             shown[i++] = QorControl::FromQt(
                                 static_cast<QComboBox*>(fresh.GetDlgItem(id))->currentText());
                         lowerEntries =
                             static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdArea))->count();
                     }),
            LeftOpen);
        EXPECT_EQ(shown[0], c.regionShown);
        EXPECT_EQ(shown[1], c.areaShown);
        EXPECT_EQ(shown[2], c.schoolShown);
        // With all regions chosen, the area list holds only its "all" entry.
        if (c.regionCode == 0) {
            EXPECT_EQ(lowerEntries, 1);
        }
        EXPECT_EQ(fresh.selector.GetRegionCode(), c.regionCode);
        EXPECT_EQ(fresh.selector.GetAreaCode(), c.areaCode);
        EXPECT_EQ(fresh.selector.GetSchoolCode(), c.schoolCode);
    }
}

TEST_F(CorrectionSelect, ChoosingAllRegionsLeavesOnlyTheAllEntriesAndCodesFollowEvenOnCancel) {
    dialog.selector.SetRegionCode(77);
    dialog.selector.SetAreaCode(1);
    dialog.selector.SetSchoolCode(102);
    const auto result = RunModal(dialog, [&] {
        // Entry 3 of the conditions, "Коррекция удовлетворена", gives code 100; entry 4 would give
        // 101.
        Choose(Dlg::IdCondition, 3);
        EXPECT_EQ(dialog.selector.GetConditionCode(), 100);
        // Choosing all regions leaves only the "all" entries in the lower lists.
        Choose(Dlg::IdRegion, 0);
        EXPECT_EQ(Entries(Dlg::IdArea), std::vector<CString>{"Все районы"});
        EXPECT_EQ(Entries(Dlg::IdSchool), std::vector<CString>{"Все учреждения"});
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(IDCANCEL)), Qt::LeftButton);
    });
    // The selector follows each choice as it is made, so cancelling keeps the zero codes and
    // condition 100.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.selector.GetRegionCode(), 0);
    EXPECT_EQ(dialog.selector.GetAreaCode(), 0);
    EXPECT_EQ(dialog.selector.GetSchoolCode(), 0);
    EXPECT_EQ(dialog.selector.GetConditionCode(), 100);
}

TEST_F(CorrectionSelect, ConditionsInTheirOrderAndTheUnknownOneBecomesZero) {
    // Code 11 matches no condition, so the list shows its "all" entry and the selector drops to 0.
    dialog.selector.SetConditionCode(11);
    ASSERT_EQ(RunModal(dialog,
                       [&] {
                           const std::vector<CString> want = {"Все состояния",
                                                              "Коррекция создана",
                                                              "Введены данные коррекции",
                                                              "Коррекция удовлетворена",
                                                              "Коррекция отклонена",
                                                              "Коррекция применена (удовлетворена)",
                                                              "Коррекция заблокирована"};
                           EXPECT_EQ(Entries(Dlg::IdCondition), want);
                           EXPECT_EQ(Current(Dlg::IdCondition), "Все состояния");
                       }),
              LeftOpen);
    EXPECT_EQ(dialog.selector.GetConditionCode(), 0);
}

TEST_F(CorrectionSelect, TextsAreCheckedInOrderAndLimited) {
    struct Case {
        UINT id;
        const char* typed;
        const char* refusal;  // empty: accepted
    };
    // clang-format off
    const Case cases[] = {
        {Dlg::IdSurname,        "Smith",  "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdName,           "Анна1",  "Поле <Имя> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdSecondName,     "И.",     "Поле <Отчество> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdDocumentSeries, "45'00",  "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'."},
        {Dlg::IdDocumentNumber, "12%",    "Поле <Номер документа> должно состоять из алфавита: -0-9a-zа-яё"},
        {Dlg::IdCorrectionId,   "abc",    "Введен некорректный гуид 'abc'"},
        {Dlg::IdCorrectionId,   kGuid,    ""},
        {Dlg::IdSurname,        " Ёлкин ", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case types one text into a fresh dialog and presses OK. For example, "Smith" in the
        // surname is refused because Latin letters lie outside its alphabet, leaving the dialog
        // open with one box, while kGuid and " Ёлкин " are accepted.
        SCOPED_TRACE(c.typed);
        Platform::RecordingNotifier boxes;
        Dlg fresh;
        fresh.regionArray = &regions;
        const auto result = RunModal(fresh, [&] {
            fresh.GetDlgItem(c.id)->setFocus();
            QorTest::TypeText(fresh.GetDlgItem(c.id), QorTest::ToQt(c.typed));
            QTest::mouseClick(static_cast<QWidget*>(fresh.GetDlgItem(IDOK)), Qt::LeftButton);
        });
        if (!*c.refusal) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        EXPECT_EQ(result, LeftOpen);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.refusal);
    }
    // Texts are kept as typed, blanks included.
    Dlg typed;
    typed.regionArray = &regions;
    ASSERT_EQ(RunModal(typed,
                       [&] {
                           typed.GetDlgItem(Dlg::IdSurname)->setFocus();
                           QorTest::TypeText(typed.GetDlgItem(Dlg::IdSurname),
                                             QorTest::ToQt(" Ёлкин "));
                           QTest::mouseClick(static_cast<QWidget*>(typed.GetDlgItem(IDOK)),
                                             Qt::LeftButton);
                       }),
              IDOK);
    EXPECT_EQ(typed.selector.GetSurname(), " Ёлкин ");

    ASSERT_EQ(RunModal(dialog,
                       [&] {
                           for (UINT id : {Dlg::IdSurname, Dlg::IdName, Dlg::IdSecondName,
                                           Dlg::IdDocumentSeries, Dlg::IdDocumentNumber}) {
                               // 51 Cyrillic letters are typed into each text edit, and each keeps
                               // 50.
                               Type(id, QorControl::FromQt(QString(51, QChar(0x0430))).GetString());
                               EXPECT_EQ(GetWindowText(dialog.GetDlgItem(id)).GetLength(), 50);
                           }
                           Clear(Dlg::IdRowLimit);
                           // In the row limit, "1x234" leaves "123": the letter is dropped, and
                           // only three digits stay.
                           Type(Dlg::IdRowLimit, "1x234");
                           EXPECT_EQ(GetWindowText(dialog.GetDlgItem(Dlg::IdRowLimit)), "123");
                       }),
              LeftOpen);
}

TEST_F(CorrectionSelect, WithoutARegisterTheDialogIsNotCreated) {
    Dlg bare;
    // Without a register, DoModal returns -1 and no dialog is made.
    EXPECT_EQ(bare.DoModal(), -1);
}

}  // namespace
}  // namespace CorrectionSelectDlgTest
