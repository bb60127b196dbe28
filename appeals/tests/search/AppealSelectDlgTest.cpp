// The appeal filter dialog offscreen on the appeal scheme and a register built in code: the
// cascades, the lists by window type and type mask, the filter taken back field by field, the
// checks of the texts and the row count, and the objects it cannot do without.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <vector>

#include "AppealFrame.h"
#include "AppealScheme.h"
#include "CAppealSelectDlg.h"
#include "CArea.h"
#include "CExamArray.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "ModalRun.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "SelectDlgFixture.h"
#include "TypeText.h"

namespace AppealSelectDlgTest {
namespace {

using QorControl::GetWindowText;
using QorTest::LeftOpen;
using QorTest::RunModal;
using Dlg = CAppealSelectDlg;
using SelectDlgTest::AddRegion;

const char kGuid[] = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";

// The appeal identifier that the tests type into the dialog and read back from it. The texts-check
// test shows that the identifier check accepts it.
class AppealSelect : public SelectDlgTest::Fixture<Dlg> {
protected:
    // Builds the scheme and a register with two regions. Region 77 has two areas and three
    // schools; region 50 has no areas, so the cascade can reach an area list that holds only its
    // "any" entry. Then both are wired into the shared dialog. Tests that open a fresh dialog
    // repeat this wiring themselves, before the run.
    void SetUp() override {
        CString error;
        // MakeScheme reports a failure through `error`, and the assertion prints it and ends
        // SetUp. No test body runs on a null scheme.
        scheme = AppealTest::AppealScheme::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        // The list texts pad these codes: area 1 shows as "001 - Центральный" and school 102 as
        // "000102 - Лицей".
        AddRegion(regions, 77, "Москва",
                  {{1, "Центральный", {{101, "Школа №1"}, {102, "Лицей"}}},
                   {2, "Северный", {{201, "Гимназия"}}}});
        AddRegion(regions, 50, "Московская область", {});
        // The dialog holds only raw pointers. The scheme stays owned by the fixture's smart
        // pointer, and the register is a fixture member, so both outlive every run.
        dialog.scheme = scheme.get();
        dialog.regionArray = &regions;
    }

    /// The operator picks the entry shown as `text`.
    void Choose(UINT id, const char* text) {
        // findText looks for the entry by its shown text, so a text that is missing fails the test
        // here rather than choosing index -1. Setting the index does not emit activated in Qt. The
        // explicit emit is what makes the dialog's handlers write the choice into the filter.
        QComboBox* combo = Combo(id);
        const int index = combo->findText(QorTest::ToQt(text));
        ASSERT_GE(index, 0) << text;
        combo->setFocus();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    // Owns the scheme for the whole test. Every dialog in the test points into it.
    _smart_ptr_t<SCHEME::CScheme> scheme;
};

// Sets every field of the filter, opens the dialog, and checks that each list and edit shows the
// field. It then accepts with OK and compares each field with a copy taken beforehand, so the load
// from the filter and the store back must be lossless.
TEST_F(AppealSelect, EveryFieldOfTheFilterComesBackUnchanged) {
    CAppealSelector& s = dialog.selector;
    // The filter starts with a row limit of 50. The row-limit test also sees this value in the
    // edit.
    EXPECT_EQ(s.GetRowLimit(), 50);
    s.SetRegionCode(77);
    s.SetAreaCode(1);
    s.SetSchoolCode(102);
    // This subject code is the one the subject list shows as "25 - Информатика (КЕГЭ)".
    s.SetSubjectCode(AppealTest::AppealScheme::ComputerSubjectCode);
    s.SetExamDate("2026.06.19");
    s.SetConditionCode(12);
    s.SetCriterionCode(2);
    s.SetSurname("Иванов-Петров");
    s.SetName("Анна");
    s.SetSecondName("Ильинична");
    s.SetDocumentSeries("IV");
    s.SetDocumentNumber("123456");
    s.SetRowLimit(120);
    s.SetAppealID(kGuid);
    s.SetAppealTypeMask(3);
    s.SetWindowType(7);
    s.SetAppealIDList("a,b");
    // The copy is taken before the run. After OK has written the controls back, each field can be
    // compared with what was set.
    const CAppealSelector before = s;
    // The lambda runs while the dialog is modal, so it sees the controls that the initialisation
    // filled from the filter.
    const auto result = RunModal(dialog, [&] {
        // clang-format off
        const struct { UINT id; const char* shown; } lists[] = {
            {Dlg::IdRegion,    "77 - Москва"},
            {Dlg::IdArea,      "001 - Центральный"},
            {Dlg::IdSchool,    "000102 - Лицей"},
            {Dlg::IdSubject,   "25 - Информатика (КЕГЭ)"},
            {Dlg::IdExamDate,  "Экзамен от 2026.06.19"},
            {Dlg::IdCondition, "Введены данные апелляции"},
            {Dlg::IdCriterion, "С приложениями"},
        };
        // The appeal-identifier label is listed among the edits because its caption is read with
        // GetWindowText in the same way.
        const struct { UINT id; const char* shown; } edits[] = {
            {Dlg::IdSurname, "Иванов-Петров"}, {Dlg::IdName, "Анна"},
            {Dlg::IdSecondName, "Ильинична"}, {Dlg::IdDocumentSeries, "IV"},
            {Dlg::IdDocumentNumber, "123456"}, {Dlg::IdRowLimit, "120"}, {Dlg::IdAppealId, kGuid},
            {Dlg::IdAppealIdLabel, "ID апелляции"},
        };
        // clang-format on
        for (const auto& l : lists)
            EXPECT_EQ(Current(l.id), l.shown) << l.id;
        // Each failure streams the control id, so the row that failed can be identified.
        for (const auto& e : edits)
            EXPECT_EQ(GetWindowText(dialog.GetDlgItem(e.id)), e.shown) << e.id;
        // OK is clicked inside the run so that the dialog stores its controls into the selector
        // before RunModal returns.
        ClickOk();
    });
    ASSERT_EQ(result, IDOK);
    // clang-format off
    const struct { const char* field; long got, want; } codes[] = {
        {"region",    s.GetRegionCode(),     before.GetRegionCode()},
        {"area",      s.GetAreaCode(),       before.GetAreaCode()},
        {"school",    s.GetSchoolCode(),     before.GetSchoolCode()},
        {"subject",   s.GetSubjectCode(),    before.GetSubjectCode()},
        {"condition", s.GetConditionCode(),  before.GetConditionCode()},
        {"criterion", s.GetCriterionCode(),  before.GetCriterionCode()},
        {"rows",      s.GetRowLimit(),       before.GetRowLimit()},
        {"mask",      s.GetAppealTypeMask(), before.GetAppealTypeMask()},
        {"window",    s.GetWindowType(),     before.GetWindowType()},
    };
    // Numeric codes and texts sit in separate tables because they compare as long and as CString.
    // Each row carries its field name for the failure message.
    const struct { const char* field; CString got, want; } texts[] = {
        {"date",        s.GetExamDate(),       before.GetExamDate()},
        {"surname",     s.GetSurname(),        before.GetSurname()},
        {"name",        s.GetName(),           before.GetName()},
        {"second name", s.GetSecondName(),     before.GetSecondName()},
        {"series",      s.GetDocumentSeries(), before.GetDocumentSeries()},
        {"number",      s.GetDocumentNumber(), before.GetDocumentNumber()},
        {"appeal",      s.GetAppealID(),       before.GetAppealID()},
        {"appeals",     s.GetAppealIDList(),   before.GetAppealIDList()},
    };
    // clang-format on
    for (const auto& c : codes)
        EXPECT_EQ(c.got, c.want) << c.field;
    for (const auto& t : texts)
        EXPECT_EQ(t.got, t.want) << t.field;
    // No message box appears in the round trip, so every value set above passes the dialog's
    // checks.
    EXPECT_TRUE(notifier.Boxes().empty());
}

// Region 0 and region 99, which is not in the register, both leave the region list on its first
// entry. The area and school lists then hold only their "all" entries, although area 1 and school
// 101 were set. OK stores 0 for all three codes.
TEST_F(AppealSelect, RegionAnyOrUnknownLeavesOnlyTheAllEntriesAndStoresZero) {
    // clang-format off
    const struct { long region; } cases[] = {{0}, {99}};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        // A new dialog per case gives each run its own starting filter. The fixture's dialog would
        // carry over the previous case's state.
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        fresh.selector.SetRegionCode(c.region);
        fresh.selector.SetAreaCode(1);
        fresh.selector.SetSchoolCode(101);
        ASSERT_EQ(
            RunModal(fresh,
                     [&] {
                         auto* area = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdArea));
                         auto* school = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdSchool));
                         auto* region = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdRegion));
                         EXPECT_EQ(region->currentIndex(), 0);
                         // Three entries: the "all regions" entry plus the two regions built in
                         // SetUp.
                         EXPECT_EQ(region->count(), 3);
                         EXPECT_EQ(area->count(), 1);
                         EXPECT_EQ(area->itemText(0), QorTest::ToQt("Все районы"));
                         EXPECT_EQ(school->count(), 1);
                         EXPECT_EQ(school->itemText(0), QorTest::ToQt("Все учреждения"));
                         // OK is clicked so the dialog writes back. The expectations after the run
                         // show which codes it stored.
                         QTest::mouseClick(static_cast<QWidget*>(fresh.GetDlgItem(IDOK)),
                                           Qt::LeftButton);
                     }),
            IDOK);
        EXPECT_EQ(fresh.selector.GetRegionCode(), 0);
        EXPECT_EQ(fresh.selector.GetAreaCode(), 0);
        EXPECT_EQ(fresh.selector.GetSchoolCode(), 0);
    }
}

// Choosing a region refills the area list. Choosing an area refills the school list. Each choice
// is written into the filter at once, and choosing another region resets the area and the school
// to 0.
TEST_F(AppealSelect, ChoosingARegionAndAnAreaCascades) {
    const auto result = RunModal(dialog, [&] {
        // The region code is stored as soon as the entry is activated, before OK.
        Choose(Dlg::IdRegion, "77 - Москва");
        EXPECT_EQ(dialog.selector.GetRegionCode(), 77);
        // The area list becomes "all" plus the areas of region 77, in their code order.
        EXPECT_EQ(Entries(Dlg::IdArea),
                  (std::vector<CString>{"Все районы", "001 - Центральный", "002 - Северный"}));
        // Area 2 narrows the school list to its single school, 201.
        Choose(Dlg::IdArea, "002 - Северный");
        EXPECT_EQ(dialog.selector.GetAreaCode(), 2);
        EXPECT_EQ(Entries(Dlg::IdSchool),
                  (std::vector<CString>{"Все учреждения", "000201 - Гимназия"}));
        Choose(Dlg::IdSchool, "000201 - Гимназия");
        EXPECT_EQ(dialog.selector.GetSchoolCode(), 201);
        // Another region takes the area and the school back to "any".
        Choose(Dlg::IdRegion, "50 - Московская область");
        EXPECT_EQ(dialog.selector.GetRegionCode(), 50);
        EXPECT_EQ(dialog.selector.GetAreaCode(), 0);
        EXPECT_EQ(dialog.selector.GetSchoolCode(), 0);
        // Lists write into the filter at once, so a cancelled run leaves their values.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Escape ends the run with IDCANCEL, yet the region code is still 50. Cancel does not restore
    // what the lists already wrote.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.selector.GetRegionCode(), 50);
}

// The window type decides which subjects and exam dates are listed and the caption of the
// identifier label. Types 1 and 2 list the same entries. Type 3 lists the composition and
// interview subjects. Type 0 lists all of them. An entry text can repeat, as "01 - Русский язык"
// does, so the lists are compared as ordered vectors, repeats included.
TEST_F(AppealSelect, SubjectsAndExamDatesFollowTheWindowType) {
    using V = std::vector<CString>;
    // clang-format off
    const struct { long window; V subjects; V dates; const char* caption; } cases[] = {
        {1, {"Все предметы", "01 - Итоговое сочинение", "01 - Русский язык", "01 - Русский язык", "02 - Математика",
             "09 - Английский язык", "25 - Информатика (КЕГЭ)", "29 - Английский язык (устный)"},
            {"Все даты проведения экзаменов", "Экзамен от 2026.02.11", "Экзамен от 2026.05.29",
             "Экзамен от 2026.06.01", "Экзамен от 2026.06.03", "Экзамен от 2026.06.10",
             "Экзамен от 2026.06.15", "Экзамен от 2026.06.19"},
            "ID апелляции"},
        {2, {"Все предметы", "01 - Итоговое сочинение", "01 - Русский язык", "01 - Русский язык", "02 - Математика",
             "09 - Английский язык", "25 - Информатика (КЕГЭ)", "29 - Английский язык (устный)"},
            {"Все даты проведения экзаменов", "Экзамен от 2026.02.11", "Экзамен от 2026.05.29",
             "Экзамен от 2026.06.01", "Экзамен от 2026.06.03", "Экзамен от 2026.06.10",
             "Экзамен от 2026.06.15", "Экзамен от 2026.06.19"},
            "ID перепроверки"},
        // Reviews: compositions (test type 3) and final interviews (9).
        {3, {"Все предметы", "20 - Сочинение", "21 - Изложение", "20 - Русский язык (письменный)",
             "20 - Итоговое собеседование"},
            {"Все даты проведения экзаменов", "Экзамен от 2026.02.11", "Экзамен от 2026.05.26",
             "Экзамен от 2026.12.03"},
            "ID пересмотра"},
        {0, {"Все предметы", "01 - Итоговое сочинение", "01 - Русский язык", "20 - Сочинение", "21 - Изложение",
             "01 - Русский язык", "02 - Математика", "09 - Английский язык", "25 - Информатика (КЕГЭ)",
             "29 - Английский язык (устный)", "20 - Русский язык (письменный)", "20 - Итоговое собеседование"},
            {"Все даты проведения экзаменов", "Экзамен от 2026.02.11", "Экзамен от 2026.05.26",
             "Экзамен от 2026.05.29", "Экзамен от 2026.06.01", "Экзамен от 2026.06.03",
             "Экзамен от 2026.06.10", "Экзамен от 2026.06.15", "Экзамен от 2026.06.19",
             "Экзамен от 2026.12.03"},
            ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        // The window type is set before the run because the lists are filled when the dialog
        // opens.
        fresh.windowType = c.window;
        RunModal(fresh, [&] {
            std::vector<CString> subjects, dates;
            auto* subject = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdSubject));
            auto* date = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdExamDate));
            for (int i = 0; i < subject->count(); ++i)
                subjects.push_back(QorControl::FromQt(subject->itemText(i)));
            for (int i = 0; i < date->count(); ++i)
                dates.push_back(QorControl::FromQt(date->itemText(i)));
            EXPECT_EQ(subjects, c.subjects);
            EXPECT_EQ(dates, c.dates);
            EXPECT_EQ(GetWindowText(fresh.GetDlgItem(Dlg::IdAppealIdLabel)), c.caption);
        });
    }
}

// Exam 599 shares the date 2026.12.03 with the composition's exam. Under window type 3, choosing
// subject 20 must list that date once. Choosing the date stores it as text. Going back to "all
// subjects" widens the list but keeps the date.
TEST_F(AppealSelect, ADateOfTwoExamsIsListedOnceAndChoosingItStoresIt) {
    // A second composition exam on the composition's date.
    QorTest::Demo::Detail::AddExam(*scheme, 599, QorTest::Demo::BasicTestTypeID, 41, "2026.12.03",
                                   "501");
    // Window type 3 is the one whose subject list holds "20 - Сочинение".
    dialog.windowType = 3;
    RunModal(dialog, [&] {
        Choose(Dlg::IdSubject, "20 - Сочинение");
        EXPECT_EQ(dialog.selector.GetSubjectCode(), 20);
        EXPECT_EQ(Entries(Dlg::IdExamDate),
                  (std::vector<CString>{"Все даты проведения экзаменов", "Экзамен от 2026.12.03"}));
        Choose(Dlg::IdExamDate, "Экзамен от 2026.12.03");
        EXPECT_EQ(dialog.selector.GetExamDate(), "2026.12.03");
        // "Any subject" lists every date the window type allows, and keeps the date chosen.
        Choose(Dlg::IdSubject, "Все предметы");
        EXPECT_EQ(dialog.selector.GetSubjectCode(), 0);
        // Four entries: "all dates" plus the three dates that window type 3 lists, 2026.02.11,
        // 2026.05.26 and 2026.12.03.
        EXPECT_EQ(Entries(Dlg::IdExamDate).size(), 4u);
        // The refill keeps the date chosen before, rather than resetting it to "all".
        EXPECT_EQ(Current(Dlg::IdExamDate), "Экзамен от 2026.12.03");
        Choose(Dlg::IdExamDate, "Все даты проведения экзаменов");
        // The "all dates" entry stores an empty date.
        EXPECT_EQ(dialog.selector.GetExamDate(), "");
    });
}

// Subject code 20 matches several entries of window type 3. When the dialog opens, the last of
// them is selected, and the date list follows that entry alone, so only 2026.02.11 is listed.
TEST_F(AppealSelect, TheLastSubjectOfTheCodeIsSelected) {
    // Subject 20 is in test types 3, 5 and 9: the interview's comes last.
    dialog.windowType = 3;
    dialog.selector.SetSubjectCode(20);
    RunModal(dialog, [&] {
        EXPECT_EQ(Current(Dlg::IdSubject), "20 - Итоговое собеседование");
        EXPECT_EQ(Entries(Dlg::IdExamDate),
                  (std::vector<CString>{"Все даты проведения экзаменов", "Экзамен от 2026.02.11"}));
    });
}

// Exam 598 names test type 777, which the scheme lacks, so its test type is null. Window types 1
// to 3 leave its date out. Type 4 still lists it. Opening the dialog under each type must not
// touch the null test type.
TEST_F(AppealSelect, AnExamWhoseTestTypeIsNotFoundIsNeverDereferenced) {
    // Added after linking: the scheme has no test type for it.
    QorTest::Demo::Detail::AddExam(*scheme, 598, 777, 41, "2027.01.01", "501");
    // The exam just added is the last in the array. This precondition confirms that its test type
    // really is null before the dialog runs.
    ASSERT_EQ(scheme->GetExams()->Get(scheme->GetExams()->Size() - 1)->GetTestType(), nullptr);
    // clang-format off
    const struct { long window; bool listed; } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}};
    // clang-format on
    for (const auto& c : cases) {
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        fresh.windowType = c.window;
        RunModal(fresh, [&] {
            auto* date = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdExamDate));
            EXPECT_EQ(date->findText(QorTest::ToQt("Экзамен от 2027.01.01")) >= 0, c.listed)
                << c.window;
        });
    }
}

// The condition list depends on both the type mask and the window type. An initial condition
// absent from the list is stored back as 0 on OK.
TEST_F(AppealSelect, ConditionsFollowTheTypeMask) {
    using V = std::vector<CString>;
    // Appeal states: eight entries with "all". Recheck states have thirteen entries and review
    // states have eight.
    const V appeals = {"Все состояния",          "Апелляция создана",
                       "Распечатаны бланки",     "Введены данные апелляции",
                       "Апелляция на обработке", "Апелляция удовлетворена",
                       "Апелляция отклонена",    "Апелляция заблокирована"};
    const V rechecks = {"Все состояния",
                        "Перепроверка создана",
                        "Распечатаны бланки",
                        "Введены данные перепроверки",
                        "Перепроверка на обработке",
                        "Ожидание подтверждения перепроверки",
                        "Введено подтверждение перепроверки",
                        "Подтверждение перепроверки на обработке",
                        "Создано блокирование перепроверки",
                        "Блокирование перепроверки на обработке",
                        "Перепроверка учтена",
                        "Перепроверка отклонена",
                        "Перепроверка заблокирована"};
    const V reviews = {"Все состояния",          "Пересмотр создан",
                       "Распечатаны бланки",     "Введены данные пересмотра",
                       "Пересмотр на обработке", "Пересмотр удовлетворен",
                       "Пересмотр отклонен",     "Пересмотр заблокирован"};
    // clang-format off
    // The list dialog hands over its window type's mask.
    using AppealFrame::WindowTypeMask;
    // Each row holds the mask, the window type, the condition set before the run, the entries
    // expected, and the code stored after OK. With mask 3 and window 1, the appeal states are
    // still listed, but condition 0 is kept. Mask 4 with window 4, and mask 64 with window 1, list
    // only "all", so condition 12 is stored as 0.
    const struct { long mask; long window; long condition; V entries; long stored; } cases[] = {
        {WindowTypeMask(1), 1, 12, appeals,           12},
        {WindowTypeMask(2), 2, 52, rechecks,          52},
        {WindowTypeMask(3), 3, 20, reviews,           20},
        {WindowTypeMask(3), 1, 0,  appeals,           0},
        {WindowTypeMask(4), 4, 12, {"Все состояния"}, 0},
        {64,                1, 12, {"Все состояния"}, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        fresh.windowType = c.window;
        fresh.selector.SetAppealTypeMask(c.mask);
        fresh.selector.SetConditionCode(c.condition);
        RunModal(fresh, [&] {
            auto* combo = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdCondition));
            V entries;
            for (int i = 0; i < combo->count(); ++i)
                entries.push_back(QorControl::FromQt(combo->itemText(i)));
            EXPECT_EQ(entries, c.entries);
            // OK is needed for the condition to be written back and checked after the run.
            QTest::mouseClick(static_cast<QWidget*>(fresh.GetDlgItem(IDOK)), Qt::LeftButton);
        });
        EXPECT_EQ(fresh.selector.GetConditionCode(), c.stored);
    }
}

// The criterion list depends on the window type. An initial criterion of 9 matches no entry, so it
// is set to 0 on opening. Activating index 2 stores code 2 under window type 1 but code 3 under
// window type 3, so codes are not list positions.
TEST_F(AppealSelect, CriteriaByWindowTypeAndChosen) {
    // clang-format off
    const struct { long window; std::vector<CString> entries; long second; } cases[] = {
        {1, {"Все критерии", "Отклонена по решению комиссии", "С приложениями", "С изменёнными заданиями"}, 2},
        {3, {"Все критерии", "С приложениями", "С изменёнными критериями"}, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        fresh.windowType = c.window;
        fresh.selector.SetCriterionCode(9);
        RunModal(fresh, [&] {
            auto* combo = static_cast<QComboBox*>(fresh.GetDlgItem(Dlg::IdCriterion));
            std::vector<CString> entries;
            for (int i = 0; i < combo->count(); ++i)
                entries.push_back(QorControl::FromQt(combo->itemText(i)));
            EXPECT_EQ(entries, c.entries) << c.window;
            // An unknown criterion falls back to "all" and is stored so.
            EXPECT_EQ(fresh.selector.GetCriterionCode(), 0);
            // Index 2 is the third entry counting "all": "С приложениями" for type 1 and "С
            // изменёнными критериями" for type 3.
            combo->setCurrentIndex(2);
            Q_EMIT combo->activated(2);
            EXPECT_EQ(fresh.selector.GetCriterionCode(), c.second) << c.window;
        });
    }
}

// Each case types one text into one field of a fresh dialog and clicks OK. An accepted text closes
// the dialog with IDOK and no box. A refused one shows exactly one box, whose text names the field
// and its alphabet, and leaves the dialog open.
TEST_F(AppealSelect, TextsAreCheckedAndTheRowCountIsANumberOfThreeDigits) {
    // clang-format off
    const struct { UINT id; const char* typed; const char* refusal; } cases[] = {
        {Dlg::IdSurname,        "Петрова-Водкина", ""},
        {Dlg::IdSurname,        "Petrova",         "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdSurname,        "О'Нил",           "Поле <Фамилия> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdName,           "Ann",             "Поле <Имя> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdSecondName,     "Ильич_",          "Поле <Отчество> должно состоять из алфавита '- а-яё'."},
        {Dlg::IdDocumentSeries, "45%",             "Поле <Серия документа> должно состоять из алфавита '-0-9IVXCLMа-яa-z'."},
        {Dlg::IdDocumentNumber, "12[3",            "Поле <Номер документа> должно состоять из алфавита: -0-9a-zа-яё"},
        {Dlg::IdAppealId,       "не гуид",         "Введен некорректный гуид 'не гуид'"},
        {Dlg::IdAppealId,       "00000000-0000-0000-0000-000000000000",
                                "Введен некорректный гуид '00000000-0000-0000-0000-000000000000'"},
        {Dlg::IdAppealId,       kGuid,             ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case reads its boxes from this recorder of its own. The expected count of one is
        // therefore per case.
        Platform::RecordingNotifier boxes;
        Dlg fresh;
        fresh.scheme = scheme.get();
        fresh.regionArray = &regions;
        const auto result = RunModal(fresh, [&] {
            fresh.GetDlgItem(c.id)->setFocus();
            QorTest::TypeText(fresh.GetDlgItem(c.id), QorTest::ToQt(c.typed));
            QTest::mouseClick(static_cast<QWidget*>(fresh.GetDlgItem(IDOK)), Qt::LeftButton);
        });
        // An empty refusal text marks a case that must be accepted. The test reads only its first
        // character.
        if (!*c.refusal) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        // LeftOpen means the run returned without the dialog closing, which is what a refused OK
        // leaves.
        EXPECT_EQ(result, LeftOpen);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.refusal);
    }
}

// The row-count edit starts at "50" and takes at most three digits and nothing else. Typing
// "1x234" drops the x and the fourth digit, leaving "123". An empty count is refused with a box
// while the dialog stays open. Typing 7 then lets OK store 7.
TEST_F(AppealSelect, AFourthDigitAndALetterCannotBeTypedAndAnEmptyCountFails) {
    const auto result = RunModal(dialog, [&] {
        auto* rows = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IdRowLimit));
        EXPECT_EQ(rows->text(), "50");
        // The edit is cleared first because it still holds the default "50".
        Clear(Dlg::IdRowLimit);
        Type(Dlg::IdRowLimit, "1x234");
        EXPECT_EQ(rows->text(), "123");
        // Each of the five text edits is limited to 50 characters.
        for (UINT id : {Dlg::IdSurname, Dlg::IdName, Dlg::IdSecondName, Dlg::IdDocumentSeries,
                        Dlg::IdDocumentNumber})
            EXPECT_EQ(static_cast<QLineEdit*>(dialog.GetDlgItem(id))->maxLength(), 50) << id;
        Clear(Dlg::IdRowLimit);
        ClickOk();
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Введите целое число.");
        EXPECT_TRUE(dialog.isVisible());
        Type(Dlg::IdRowLimit, "7");
        ClickOk();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.selector.GetRowLimit(), 7);
}

// A dialog missing its scheme, its register or both fails to open: DoModal returns -1,
// initialisation never happens, and no message box is shown.
TEST_F(AppealSelect, WithoutASchemeOrARegisterTheDialogIsNotCreated) {
    // clang-format off
    const struct { bool scheme; bool regions; } cases[] = {{false, true}, {true, false}, {false, false}};
    // clang-format on
    for (const auto& c : cases) {
        Dlg fresh;
        fresh.scheme = c.scheme ? scheme.get() : nullptr;
        fresh.regionArray = c.regions ? &regions : nullptr;
        EXPECT_EQ(fresh.DoModal(), -1);
        EXPECT_FALSE(fresh.IsInitialised());
    }
    EXPECT_TRUE(notifier.Boxes().empty());
}

}  // namespace
}  // namespace AppealSelectDlgTest
