// The changed-tasks page and its add-dialog on appeals loaded from the test server: row texts
// and marks, what the dialog offers and refuses, and adding and deleting in one transaction.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CAppealAddTaskDlg.h"
#include "CAppealTaskPage.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTask.h"
#include "CTaskArray.h"
#include "CTasksConfig.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "DemoScheme.h"
#include "DialogItems.h"
#include "NextModal.h"
#include "PageFixture.h"

namespace TaskPageTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;

/// A mark entry from its four bytes.
CAppealChanges::task_data_t Entry(unsigned char m1, unsigned char m2, unsigned char previous,
                                  unsigned char next) {
    // The four bytes are copied in order into the entry's storage: m1 first, then m2, previous and
    // next. ValuesAndMarksOfTheRows reads the last two back in columns 3 and 4.
    const unsigned char bytes[4] = {m1, m2, previous, next};
    CAppealChanges::task_data_t entry;
    std::memcpy(&entry, bytes, sizeof entry);
    return entry;
}

// Builds on the database fixture and adds two choice tasks to the first variant of the language
// subject, which the dialog tests then use.
class TaskPage : public PageTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Fixture::SetUp can skip the test when there is no test database, or stop at a failed
        // ASSERT, which returns only from that function. This check keeps the code below from
        // using members that were never built.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The language gets two choice tasks: one of two items checked as a single choice, one
        // of four.
        language = Subject(Scheme::UnifiedTestTypeCode, Scheme::LanguageSubjectCode);
        ASSERT_TRUE(language);
        _smart_ptr_t<SCHEME::CVariant> variant = language->GetVariants()->Get(0ul);
        // Each tuple holds the task number, its item count (set as the number parameter) and the
        // check value passed to the demo task. Task 1 has two items and task 2 has four, which is
        // why the dialog shows two or four boxes.
        for (auto [number, items, check] : {std::tuple{1L, 2L, 1L}, std::tuple{2L, 4L, 2L}}) {
            _smart_ptr_t<SCHEME::CTask> task = QorTest::Demo::Detail::Task(
                9000 + number, variant->GetVariantID(), 100 + number, 0, number, check, "1");
            task->SetNumberParam(items);
            variant->GetTasks()->Add(task);
        }
        // The variant and the subject both get an A-task amount of 2, matching the two tasks just
        // added.
        variant->SetTaskAmountA(2);
        language->SetTaskAmountA(2);
    }

    // Takes the first test type with the given code and looks the subject up by code there. An
    // unknown test type gives an empty pointer.
    _smart_ptr_t<SCHEME::CSubject> Subject(long testTypeCode, long subjectCode) {
        for (const auto& testType : *scheme->GetTestTypes())
            if (testType->GetTestTypeCode() == testTypeCode)
                return testType->GetSubjects()->GetByCode(subjectCode);
        return _smart_ptr_t<SCHEME::CSubject>();
    }

    /// A changed task of the appeal, in memory.
    static _smart_ptr_t<CAppealTask> Task(const CAppeal& appeal, long type, long number,
                                          const char* oldValue = "1", const char* newValue = "2") {
        // The plain record is filled and then assigned into a new CAppealTask. The task gets a
        // fresh ID, and its region and AppealFK come from the appeal, so it belongs to that
        // appeal.
        APPEALTASK plain;
        plain.REGIONCODE = appeal.GetREGIONCODE();
        plain.AppealTaskID = CGuid::New();
        plain.AppealFK = appeal.GetAppealID();
        plain.TaskTypeCode = type;
        plain.TaskNumber = number;
        plain.OldValue = oldValue;
        plain.NewValue = newValue;
        _smart_ptr_t<CAppealTask> task(new CAppealTask());
        *task = plain;
        return task;
    }

    // Builds the page as its dialog does: Host::Show sets the window type before Create and calls
    // UpdatePage last. A read-only value of 1 hides Add. Tests that build several pages delete
    // each one after use.
    CAppealTaskPage* Page(const CAppeal* appeal, long windowType = 1, int readOnly = 0) {
        return host.Show(std::make_unique<CAppealTaskPage>(scheme.get(), &results->Register(),
                                                           connection.get(), readOnly),
                         CAppealTaskPage::IDD, appeal, windowType);
    }
    static CReportCtrl* List(QWidget* page) {
        return PageTest::List(page, CAppealTaskPage::IdList);
    }
    static std::vector<CString> Column(QWidget* page, int column) {
        return PageTest::Column(page, CAppealTaskPage::IdList, column);
    }

    /// The add-dialog as the page opens it, initialised.
    std::unique_ptr<CAppealAddTaskDlg> Dialog(const CAppeal* appeal, long windowType = 1) {
        // The dialog is never shown. Its appeal and window type are set before InitDialog, which
        // fills the combos from them.
        auto dialog = std::make_unique<CAppealAddTaskDlg>();
        dialog->appeal = appeal;
        dialog->windowType = windowType;
        dialog->InitDialog();
        return dialog;
    }
    static QComboBox* Combo(QWidget* dialog, UINT id) {
        return static_cast<QComboBox*>(QorControl::GetDlgItem(dialog, id));
    }
    static std::vector<CString> Entries(QWidget* dialog, UINT id) {
        std::vector<CString> texts;
        for (int i = 0; i < Combo(dialog, id)->count(); ++i)
            texts.push_back(QorControl::FromQt(Combo(dialog, id)->itemText(i)));
        return texts;
    }
    /// Chooses the entry whose item data is `value` and runs the combo's handler.
    static void Choose(CAppealAddTaskDlg& dialog, UINT id, long value) {
        // Item data is matched as a qlonglong QVariant. When no entry matches, the ASSERT ends
        // only Choose, and the failure is recorded.
        QComboBox* combo = Combo(&dialog, id);
        const int index = combo->findData(QVariant::fromValue(static_cast<qlonglong>(value)));
        ASSERT_GE(index, 0) << id << " has no entry " << value;
        // After the index changes, the matching handler is called directly so that the dialog
        // refreshes its dependent controls. Any id other than IdTaskType counts as the number
        // combo.
        combo->setCurrentIndex(index);
        if (id == CAppealAddTaskDlg::IdTaskType)
            dialog.OnSelchangeTaskType();
        else
            dialog.OnSelchangeTaskNumber();
    }

    PageTest::Host host;
    _smart_ptr_t<SCHEME::CSubject> language;
};

// ---- row texts ------------------------------------------------------------------------------

TEST_F(TaskPage, CaptionsOfEveryWindowTypeAndTestType) {
    // Three appeals cover the captions: a composition on the interview exam, a composition on the
    // written exam, and a result appeal on the language exam.
    CAppeal* interview = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
    CAppeal* written = Appeal(AppealUtils::Composition, Scheme::WrittenExamID);
    CAppeal* result = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(interview && written && result);
    // The language's configuration names one exercise of the oral tasks and one criterion.
    SCHEME::CTasksConfig* config = language->GetTasksConfig();
    ASSERT_TRUE(config);
    // The added exercise and criterion give the result appeal's type-3 rows the captions "Задание
    // №30" and "Задание №30 [к9]" below.
    ASSERT_TRUE(config->AddExersise("30", "устная часть", 3, 60, -1, 8));
    ASSERT_TRUE(config->AddCriterion(60, "к9", "критерий", 9, -1, -1));
    // A case is an appeal, a window type, a task type code, a task number and the expected
    // first-column text. In window type 3, interview criteria 1 to 5 get a two-digit prefix and 6
    // does not. In window type 1, the caption is a type letter plus two digits: type 1, number 2
    // gives "B02", and type 0 in window type 2 with number 12 gives "A12".
    struct Case {
        CAppeal* appeal;
        long windowType;
        long type;
        long number;
        const char* caption;
    };
    // clang-format off
    const Case cases[] = {
        {interview, 3, 0, 1,  "Зачёт/незачёт"},
        {interview, 3, 1, 1,  "Сумма баллов"},
        {interview, 3, 2, 1,  "01 Критерий №1"},
        {interview, 3, 2, 5,  "05 Критерий №5"},
        {interview, 3, 2, 6,  "Критерий №7"},
        {interview, 3, 3, 1,  "01 (З:  1.1) [Ч1]"},
        {interview, 3, 3, 2,  "02 (З:  1.2) [Ч2]"},
        {interview, 3, 3, 3,  "03 (З:  1.3) [Ч3]"},
        {interview, 3, 3, 4,  "04 (З:  2.1) [П1]"},
        {interview, 3, 3, 5,  "05 (З:  2.2) [П2]"},
        {interview, 3, 3, 6,  "06 (З:  2.3) [П3]"},
        {interview, 3, 3, 7,  "07 (З:  3.1) [М1]"},
        {interview, 3, 3, 8,  "08 (З:  3.2) [М2]"},
        {interview, 3, 3, 9,  "09 (З:  4.1) [Д1]"},
        {interview, 3, 3, 10, "10 (З:  5.1) [Р1]"},
        {interview, 3, 3, 11, "11 (З:  5.2) [Р2]"},
        {interview, 3, 3, 12, "12 (З:  5.3) [Р3]"},
        {interview, 3, 3, 13, "13 (З:  5.4) [Р4]"},
        {interview, 3, 3, 14, "14 (З:  5.5) [Р5]"},
        {interview, 3, 3, 15, "Критерий №15"},
        {interview, 3, 4, 1,  ""},
        {written,   3, 2, 1,  "К1"},
        {written,   3, 2, 5,  "К5"},
        {written,   3, 2, 6,  "З/НЗ"},
        {written,   3, 2, 7,  "Т1"},
        {written,   3, 2, 8,  "Т2"},
        {result,    1, 3, 8,  "Задание №30"},
        {result,    1, 3, 9,  "Задание №30 [к9]"},
        {result,    1, 1, 2,  "B02"},
        {result,    1, 2, 1,  "C01"},
        {result,    2, 0, 12, "A12"},
        {interview, 1, 3, 1,  "D01"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The task array is cleared so that each page shows only this case's task, and the column
        // is compared as one row.
        c.appeal->GetTasks()->Clear();
        c.appeal->GetTasks()->Add(Task(*c.appeal, c.type, c.number));
        CAppealTaskPage* page = Page(c.appeal, c.windowType);
        EXPECT_EQ(Column(page, 0), std::vector<CString>{c.caption})
            << "window type " << c.windowType << ", type " << c.type << ", number " << c.number;
        // Each page is deleted before the next is built on the same host.
        delete page;
    }
}

TEST_F(TaskPage, OralPartTasksAreTheOralSubjects) {
    // A language result with an oral part and an oral-subject answer sheet D. Its type-3 task is
    // captioned with the oral prefix, "{устн} D02", while the type-2 task stays "C02", in
    // insertion order.
    const auto result = results->AddResult(Scheme::LanguageExamID, "Устинов");
    ASSERT_FALSE(result.humanTestId.IsEmpty());
    ASSERT_TRUE(results->AddOralPart(result));
    ASSERT_TRUE(AddOralSheet(result.humanTestId, Scheme::UnifiedTestTypeCode,
                             Scheme::OralLanguageSubjectCode));
    ASSERT_FALSE(results->AddAppeal(result, AppealUtils::AppealOnResult, 11).IsEmpty());
    CAppeal* appeal = Load(result.humanTestId, AppealUtils::AppealOnResult);
    ASSERT_TRUE(appeal);
    // The hosting dialog reads the oral part; the page finds it then.
    CString error;
    // The subtests must be loaded before Page, since UpdatePage looks for the oral part then.
    ASSERT_TRUE(appeal->GetHumanTest()->LoadSubtests(Db(), &error)) << error.GetString();
    ASSERT_TRUE(appeal->GetHumanTest()->GetSubTest());
    appeal->GetTasks()->Add(Task(*appeal, 3, 2));
    appeal->GetTasks()->Add(Task(*appeal, 2, 2));
    CAppealTaskPage* page = Page(appeal);
    EXPECT_EQ(Column(page, 0), (std::vector<CString>{"{устн} D02", "C02"}));
}

TEST_F(TaskPage, ValuesAndMarksOfTheRows) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    // Three tasks of types 0, 1 and 2, so rows 0, 1 and 2 in that order.
    appeal->GetTasks()->Add(Task(*appeal, 0, 1, "5", "3"));
    appeal->GetTasks()->Add(Task(*appeal, 1, 1, "123", "45"));
    appeal->GetTasks()->Add(Task(*appeal, 2, 1, "1", "2"));
    // Type-A values are bit masks shown one position per item, bit 0 first. In window type 1, 5
    // sets bits 0 and 2, giving "x0x00", and 3 gives "xx000". Window type 3 shows two characters
    // ("x0", "xx") and cuts "123" to "12". Mark entries match rows by index, and an entry with 255
    // in either mark byte shows no marks. Example: Entry(0, 1, 0, 2) on row 1 gives previous 0 and
    // next 2.
    struct Case {
        long windowType;
        std::vector<CAppealChanges::task_data_t> entries;
        std::vector<CString> oldValues, newValues, previous, next;
    };
    // clang-format off
    const Case cases[] = {
        // No mark record: no marks.
        {1, {}, {"x0x00", "123", "1"}, {"xx000", "45", "2"}, {"", "", ""}, {"", "", ""}},
        // A shorter vector and a marker byte 255 leave the marks out.
        {1, {Entry(0, 0, 4, 5), Entry(255, 0, 7, 8)},
            {"x0x00", "123", "1"}, {"xx000", "45", "2"}, {"4", "", ""}, {"5", "", ""}},
        {1, {Entry(1, 255, 7, 8), Entry(0, 1, 0, 2), Entry(2, 2, 9, 1)},
            {"x0x00", "123", "1"}, {"xx000", "45", "2"}, {"", "0", "9"}, {"", "2", "1"}},
        // A review shows two characters.
        {3, {}, {"x0", "12", "1"}, {"xx", "45", "2"}, {"", "", ""}, {"", "", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The mark record is set before each page is built, so UpdatePage reads this case's
        // entries.
        appeal->GetChanges()->SetTasksInfo(c.entries);
        CAppealTaskPage* page = Page(appeal, c.windowType);
        EXPECT_EQ(Column(page, 1), c.oldValues);
        EXPECT_EQ(Column(page, 2), c.newValues);
        EXPECT_EQ(Column(page, 3), c.previous);
        EXPECT_EQ(Column(page, 4), c.next);
        // Each row's item data is its CAppealTask pointer, compared as DWORD_PTR. Row 1 holds the
        // array's second task.
        EXPECT_EQ(List(page)->GetItemData(1),
                  reinterpret_cast<DWORD_PTR>(appeal->GetTasks()->Get(1ul).get()));
        delete page;
    }
}

TEST_F(TaskPage, HeadingsNameAndActivityByWindowTypeAndAppealType) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    // Window type 3 gives criterion headings and the page name for criteria. Window type 1 with
    // read-only 1 gives answer and score headings, and Add is hidden.
    CAppealTaskPage* review = Page(appeal, 3);
    EXPECT_EQ(List(review)->GetHeaderText(0), "Критерий");
    EXPECT_EQ(List(review)->GetHeaderText(1), "Старое назначение");
    EXPECT_EQ(review->PageName(), "Измененные критерии");
    CAppealTaskPage* page = Page(appeal, 1, 1);
    EXPECT_EQ(List(page)->GetHeaderText(2), "Новый ответ");
    EXPECT_EQ(List(page)->GetHeaderText(4), "Новый балл");
    EXPECT_EQ(page->PageName(), "Измененные задания");
    EXPECT_TRUE(page->GetDlgItem(CAppealTaskPage::IdAdd)->isHidden());
    // PageActive reads the appeal's type at call time, so changing the type after the page exists
    // changes the result. Types 2 and 6 give 0; the others give 1.
    for (long type : {1L, 2L, 3L, 4L, 5L, 6L}) {
        appeal->SetAppealTypeCode(type);
        EXPECT_EQ(page->PageActive(), type == 2 || type == 6 ? 0 : 1) << type;
    }
}

// ---- the add-dialog -------------------------------------------------------------------------

TEST_F(TaskPage, DialogOffersTheSubjectsTaskTypes) {
    CAppeal* interview = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
    CAppeal* language = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(interview && language);
    // The interview composition offers two task types and the language result appeal offers three,
    // in the order shown.
    EXPECT_EQ(Entries(Dialog(interview).get(), CAppealAddTaskDlg::IdTaskType),
              (std::vector<CString>{"Задание с развернутым ответом", "Задание с устным ответом"}));
    EXPECT_EQ(Entries(Dialog(language).get(), CAppealAddTaskDlg::IdTaskType),
              (std::vector<CString>{"Критерии", "Задание с кратким ответом",
                                    "Задание с развернутым ответом"}));
    // Oral answers offer type D to a subject without oral tasks unless there are none or 100.
    for (long answers : {0L, 1L, 100L}) {
        // Each pass inserts the given number of type-3 answers for a new result before the appeal
        // is loaded. Only the case with a single answer adds a fourth type to the combo with id
        // 5058.
        const auto result = results->AddResult(Scheme::LanguageExamID, "Орлов");
        ASSERT_FALSE(result.humanTestId.IsEmpty());
        for (long number = 1; number <= answers; ++number)
            ASSERT_TRUE(AppealTest::Exec(
                Db(),
                "INSERT INTO dbo.res_Answers (HumanTestFK, REGION, TaskTypeCode, TaskNumber, "
                "AnswerValue) VALUES (?, ?, 3, ?, '1')",
                {CDatabaseParam(result.humanTestId), CDatabaseParam(region->withAreas),
                 CDatabaseParam(number)}));
        ASSERT_FALSE(results->AddAppeal(result, AppealUtils::AppealOnResult, 11).IsEmpty());
        CAppeal* appeal = Load(result.humanTestId, AppealUtils::AppealOnResult);
        ASSERT_TRUE(appeal);
        const std::vector<CString> types = Entries(Dialog(appeal).get(), 5058);
        EXPECT_EQ(types.size(), answers == 1 ? 4u : 3u) << answers;
    }
}

TEST_F(TaskPage, DialogNumbersPerWindowType) {
    CAppeal* interview = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
    CAppeal* written = Appeal(AppealUtils::Composition, Scheme::WrittenExamID);
    CAppeal* language = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(interview && written && language);
    // A review of another test type offers eight numbers at most.
    Subject(Scheme::WrittenTestTypeCode, Scheme::CompositionSubjectCode)->SetTaskAmountC(10);
    struct Case {
        CAppeal* appeal;
        long windowType;
        long type;
        std::vector<CString> numbers;
    };
    // clang-format off
    const Case cases[] = {
        {interview, 3, 2, {"01 Критерий №1", "02 Критерий №2", "03 Критерий №3", "04 Критерий №4",
                           "05 Критерий №5"}},
        {written,   3, 2, {"Критерий №1", "Критерий №2", "Критерий №3", "Критерий №4",
                           "Критерий №5", "Результат", "Требование №7", "Требование №8"}},
        {language,  1, 1, {"Задание №01 (B01)", "Задание №02 (B02)", "Задание №03 (B03)"}},
        {language,  1, 2, {"Критерий (C01)", "Критерий (C02)"}},
        {interview, 1, 2, {"Критерий (C01)", "Критерий (C02)", "Критерий (C03)", "Критерий (C04)",
                           "Критерий (C05)"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A type is chosen first because the number combo is filled by the type handler.
        auto dialog = Dialog(c.appeal, c.windowType);
        Choose(*dialog, CAppealAddTaskDlg::IdTaskType, c.type);
        EXPECT_EQ(Entries(dialog.get(), CAppealAddTaskDlg::IdTaskNumber), c.numbers)
            << "window type " << c.windowType << ", type " << c.type;
    }
    // None of these cases shows a message box.
    EXPECT_TRUE(notifier.Boxes().empty());

    // With variant code 999 the dialog finds no variant. The number list stays empty and a
    // "variant not found" box is shown.
    language->GetHumanTest()->SetVariantCode(999);
    auto dialog = Dialog(language);
    Choose(*dialog, CAppealAddTaskDlg::IdTaskType, 1);
    EXPECT_TRUE(Entries(dialog.get(), CAppealAddTaskDlg::IdTaskNumber).empty());
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_EQ(notifier.Boxes().back().text, "Вариант не найден!");
}

TEST_F(TaskPage, DialogShowsTheStoredAnswerAndTheChoiceBoxes) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    // The dialog opens on type A, task 1, with old value "0" and AppealFK already preset. Task 1
    // has two items, so each pane shows its first two boxes and hides the other two.
    auto dialog = Dialog(appeal, 3);
    EXPECT_EQ(dialog->windowTitle(), QorTest::ToQt("Добавление критерия для пересмотра"));
    EXPECT_EQ(dialog->appealTask.AppealFK, appeal->GetAppealID());
    // The first type is A, task 1 of two items: two boxes in each pane, the hint shown.
    EXPECT_EQ(dialog->appealTask.TaskTypeCode, 0);
    EXPECT_EQ(dialog->appealTask.OldValue, "0");
    EXPECT_TRUE(dialog->GetDlgItem(CAppealAddTaskDlg::IdNewValue)->isHidden());
    for (auto* pane : {&dialog->oldPane, &dialog->newPane})
        for (long k = 0; k < 4; ++k)
            EXPECT_EQ(pane->Button(k)->isHidden(), k >= 2) << k;
    EXPECT_FALSE(dialog->GetDlgItem(CAppealAddTaskDlg::IdHint)->isHidden());
    EXPECT_EQ(QorControl::GetWindowText(dialog->GetDlgItem(CAppealAddTaskDlg::IdHint)),
              "Зач. Незач.");
    // Task 2 has four items, so all four boxes of the new pane are shown.
    Choose(*dialog, CAppealAddTaskDlg::IdTaskNumber, 2);
    for (long k = 0; k < 4; ++k)
        EXPECT_FALSE(dialog->newPane.Button(k)->isHidden()) << k;
    // Types B and C show the stored answer, "0" for a detailed task without one.
    Choose(*dialog, CAppealAddTaskDlg::IdTaskType, 1);
    EXPECT_EQ(QorControl::GetWindowText(dialog->GetDlgItem(CAppealAddTaskDlg::IdOldValue)), "1");
    EXPECT_TRUE(dialog->GetDlgItem(CAppealAddTaskDlg::IdHint)->isHidden());
    Choose(*dialog, CAppealAddTaskDlg::IdTaskType, 2);
    Choose(*dialog, CAppealAddTaskDlg::IdTaskNumber, 2);
    EXPECT_EQ(QorControl::GetWindowText(dialog->GetDlgItem(CAppealAddTaskDlg::IdOldValue)), "0");

    // The title depends on the appeal type: a regional recheck gets the recheck title, unlike the
    // window-type-3 criterion title above.
    CAppeal* recheck = Appeal(AppealUtils::RegionalRecheck, Scheme::LanguageExamID);
    ASSERT_TRUE(recheck);
    EXPECT_EQ(Dialog(recheck)->windowTitle(), QorTest::ToQt("Добавление задания перепроверки"));
    CAppeal* review = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
    ASSERT_TRUE(review);
    auto reviewDialog = Dialog(review);
    EXPECT_EQ(QorControl::GetWindowText(reviewDialog->GetDlgItem(15020)), "Тип");
    EXPECT_EQ(QorControl::GetWindowText(reviewDialog->GetDlgItem(15021)), "Выберите критерий");
}

// Each case enters the new value and validates it with UpdateData(TRUE). The value is accepted
// exactly when the case has no refusal, and the refusal is the box shown during that call. Type-A
// masks: "4" is bit 2, a third item of a two-item task; "3" is bits 0 and 1, two items where task
// 1 takes one; "11" is bits 0, 1 and 3 of the four items of task 2, which is accepted. Type C
// accepts one digit for language and 2 to 3 for the written exam.
TEST_F(TaskPage, CheckNewValue) {
    CAppeal* language = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    CAppeal* written = Appeal(AppealUtils::AppealOnResult, Scheme::WrittenExamID);
    ASSERT_TRUE(language && written);
    const char* const digits =
        "Поле может содержать только цифры.\nПоле может содержать не более 1 символа.";
    struct Case {
        CAppeal* appeal;
        long type;
        long number;
        const char* value;  // the mask for type A
        const char* refusal;
    };
    // clang-format off
    const Case cases[] = {
        {language, 1, 1, "",    "Введите поле <Стало>."},
        {language, 0, 1, "0",   "Введите поле <Стало>."},
        {language, 1, 1, "1",   "Значение поля <Стало> совпадает со значением поля <Было>."},
        {language, 0, 1, "4",   "В поле выбран несуществующий пункт задания.\nВ задании существует 2 пункта."},
        {language, 0, 1, "3",   "В поле выбрано больше одного пункта."},
        {language, 0, 1, "2",   nullptr},
        {language, 0, 2, "11",  nullptr},
        {language, 1, 2, "abc", "Поле должно состоять из символов алфавита '0123456789'."},
        {language, 1, 2, "905", nullptr},
        {language, 2, 1, "10",  digits},
        {language, 2, 1, "x",   digits},
        {language, 2, 1, "9",   nullptr},
        {language, 2, 1, "0",   nullptr},
        {written,  2, 1, "0",   "Значение поля должно быть в диапазоне от 2 до 3."},
        {written,  2, 1, "4",   "Значение поля должно быть в диапазоне от 2 до 3."},
        {written,  2, 1, "3",   nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto dialog = Dialog(c.appeal);
        Choose(*dialog, CAppealAddTaskDlg::IdTaskType, c.type);
        Choose(*dialog, CAppealAddTaskDlg::IdTaskNumber, c.number);
        if (c.type == 0)
            dialog->newPane.SetWindowTextA(c.value);
        else
            QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddTaskDlg::IdNewValue), c.value);
        // The box count is taken before the check, so a box left from an earlier case does not
        // count as this case's refusal.
        const size_t boxes = notifier.Boxes().size();
        const BOOL accepted = dialog->UpdateData(TRUE);
        const CString shown =
            notifier.Boxes().size() > boxes ? notifier.Boxes().back().text : CString();
        EXPECT_EQ(accepted, c.refusal ? FALSE : TRUE)
            << c.type << "/" << c.number << " " << c.value;
        EXPECT_EQ(shown, CString(c.refusal ? c.refusal : ""))
            << c.type << "/" << c.number << " " << c.value;
        // An accepted value is copied unchanged into appealTask.NewValue; a type-A mask stays in
        // its decimal text.
        if (accepted) {
            EXPECT_EQ(dialog->appealTask.NewValue, c.value);
        }
    }
    // A task the appeal has already.
    language->GetTasks()->Add(Task(*language, 2, 2));
    auto dialog = Dialog(language);
    Choose(*dialog, CAppealAddTaskDlg::IdTaskType, 2);
    Choose(*dialog, CAppealAddTaskDlg::IdTaskNumber, 2);
    QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddTaskDlg::IdNewValue), "5");
    EXPECT_FALSE(dialog->UpdateData(TRUE));
    EXPECT_EQ(notifier.Boxes().back().text, "Такое задание уже существует.");
}

TEST_F(TaskPage, ChoicePaneRoundTripsEveryMask) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    auto dialog = Dialog(appeal);
    // Each mask from 0 to 15 is written as decimal text. Button k is checked exactly when bit k is
    // set, and reading back gives the same text. Boxes hidden on task 1's pane still keep their
    // state.
    for (int mask = 0; mask < 16; ++mask) {
        dialog->newPane.SetWindowTextA(FormatWithInt("%d", mask));
        for (long k = 0; k < 4; ++k)
            EXPECT_EQ(dialog->newPane.Button(k)->isChecked(), (mask >> k & 1) != 0) << mask;
        CString value;
        dialog->newPane.GetWindowTextA(value);
        EXPECT_EQ(value, FormatWithInt("%d", mask));
    }
    // The old pane's boxes are disabled and the new pane's are enabled.
    EXPECT_FALSE(dialog->oldPane.Button(0)->isEnabled());
    EXPECT_TRUE(dialog->newPane.Button(0)->isEnabled());
}

// ---- storing --------------------------------------------------------------------------------

TEST_F(TaskPage, AddAndDeleteEachInOneTransaction) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    const CString id = appeal->GetAppealID().AsText();
    // Counts the rows of this appeal for task B02 with new value '7'.
    const char* const count =
        "SELECT COUNT(*) FROM dbo.ac_AppealTasks WHERE AppealFK = CAST(? AS uuid) AND "
        "TaskTypeCode = 1 AND TaskNumber = 2 AND NewValue = '7'";
    CAppealTaskPage* page = Page(appeal);
    for (int run = 0; run < 2; ++run) {
        // The dialog steps are queued before OnAdd, which opens the modal dialog and blocks until
        // it closes.
        QorTest::OnNextModal([](QDialog& shown) {
            auto& dialog = static_cast<CAppealAddTaskDlg&>(shown);
            Choose(dialog, CAppealAddTaskDlg::IdTaskType, 1);
            Choose(dialog, CAppealAddTaskDlg::IdTaskNumber, 2);
            QorControl::SetWindowText(dialog.GetDlgItem(CAppealAddTaskDlg::IdNewValue), "7");
            PageTest::ClickOk(&dialog);
        });
        // The first run stores one row and one task and shows the row "B02" with "7". It also sets
        // the host's stored-change flag, and the transaction count is back at 0. The second run's
        // dialog refuses the same task.
        page->OnAdd();
        if (run == 0) {
            ASSERT_EQ(Count(count, id), 1);
            ASSERT_EQ(appeal->GetTasks()->Size(), 1u);
            EXPECT_EQ(Column(page, 0), std::vector<CString>{"B02"});
            EXPECT_EQ(Column(page, 2), std::vector<CString>{"7"});
            EXPECT_EQ(host.GetIsModified(), 1);
            EXPECT_EQ(connection->GetTransactionsCount(), 0);
        }
    }
    // The second run is refused by the dialog: the same task exists.
    EXPECT_EQ(notifier.Boxes().back().text, "Такое задание уже существует.");
    EXPECT_EQ(appeal->GetTasks()->Size(), 1u);

    // Deleting asks first; No keeps the task.
    List(page)->SetSelectionMark(0);
    notifier.Answer(IDNO);
    page->OnDelete();
    const _smart_ptr_t<CAppealTask> task = appeal->GetTasks()->Get(0ul);
    // The expected text uses the task type's name, or an empty string when the task has none,
    // followed by the number 02.
    const CString name = task->GetTaskType() ? task->GetTaskType()->name : CString();
    EXPECT_EQ(notifier.Boxes().back().text, "Удалить задание '" + name + "02'?");
    EXPECT_EQ(Count(count, id), 1);
    notifier.Answer(IDYES);
    // Yes removes the database row, the task and the list row together.
    page->OnDelete();
    EXPECT_EQ(Count(count, id), 0);
    EXPECT_EQ(appeal->GetTasks()->Size(), 0u);
    EXPECT_EQ(List(page)->GetItemCount(), 0);

    // Nothing selected.
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Выберите задание для удаления.");
}

TEST_F(TaskPage, ReviewAsksForTheCriterion) {
    CAppeal* appeal = Appeal(AppealUtils::Composition, Scheme::InterviewExamID);
    ASSERT_TRUE(appeal);
    // In the review window type, the question names the criterion by its number, and No keeps the
    // task.
    appeal->GetTasks()->Add(Task(*appeal, 3, 4));
    CAppealTaskPage* page = Page(appeal, 3);
    List(page)->SetSelectionMark(0);
    notifier.Answer(IDNO);
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Удалить критерий №'4'?");
    EXPECT_EQ(appeal->GetTasks()->Size(), 1u);
}

TEST_F(TaskPage, StoreFailureRollsBackAndLeavesTheListAsItWas) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    // The appeal's ID is swapped for a fresh one before the add, so the insert has no stored
    // appeal to refer to. The stored ID is restored right after OnAdd, before any ASSERT can end
    // the test, so TearDown and the count below see the stored appeal.
    CAppealTaskPage* page = Page(appeal);
    // An appeal that is not stored: the task's row has nothing to belong to.
    const CGuid stored = appeal->GetAppealID();
    appeal->SetAppealID(CGuid::New());
    QorTest::OnNextModal([](QDialog& shown) {
        auto& dialog = static_cast<CAppealAddTaskDlg&>(shown);
        // Only the type is chosen, so the number stays at the first entry the handler filled.
        Choose(dialog, CAppealAddTaskDlg::IdTaskType, 2);
        QorControl::SetWindowText(dialog.GetDlgItem(CAppealAddTaskDlg::IdNewValue), "5");
        PageTest::ClickOk(&dialog);
    });
    page->OnAdd();
    appeal->SetAppealID(stored);
    ASSERT_FALSE(notifier.Boxes().empty());
    // The failure shows an error box, and nothing is left behind: no task, no row, flag 0, no open
    // transaction and no stored row.
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_FALSE(notifier.Boxes().back().text.IsEmpty());
    EXPECT_EQ(appeal->GetTasks()->Size(), 0u);
    EXPECT_EQ(List(page)->GetItemCount(), 0);
    EXPECT_EQ(host.GetIsModified(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM dbo.ac_AppealTasks WHERE AppealFK = CAST(? AS uuid)",
                    stored.AsText()),
              0);
}

TEST_F(TaskPage, ARowWhoseTaskLeftTheArrayIsNotDeleted) {
    CAppeal* appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
    ASSERT_TRUE(appeal);
    _smart_ptr_t<CAppealTask> task = Task(*appeal, 1, 3);
    appeal->GetTasks()->Add(task);
    CAppealTaskPage* page = Page(appeal);
    // The task leaves the array after the page has shown its row. The row's item data then points
    // to a task the array no longer holds, so delete reports it, and the row and the flag stay as
    // they were.
    appeal->GetTasks()->Del(task);
    List(page)->SetSelectionMark(0);
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Объект не найден в массиве.");
    EXPECT_EQ(List(page)->GetItemCount(), 1);
    EXPECT_EQ(host.GetIsModified(), 0);
}

}  // namespace
}  // namespace TaskPageTest
