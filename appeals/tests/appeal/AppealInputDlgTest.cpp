// The appeal input dialog: its pages by test type and subject, its texts by appeal and window
// type, completing the input, the commission's decline flag, and the criteria entered through
// the interview review (scripted here), on the test server.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "AppealDialogFixture.h"
#include "AppealFixture.h"
#include "CAppealAppendixPage.h"
#include "CAppealBarcodePage.h"
#include "CAppealDecisionPage.h"
#include "CAppealInputDlg.h"
#include "CEditEx.h"
#include "CKorvaneSettings.h"
#include "CObjectAppendix.h"
#include "CReportCtrl.h"
#include "CAppealTaskPage.h"
#include "ModalRun.h"
#include "TempDir.h"

namespace AppealInputDlgTest {
namespace {

using AppealDialogTest::CountedPage;
using AppealDialogTest::Entries;
using Kind = CAppealInputDlg::PageKind;
using QorControl::GetWindowText;
namespace Scheme = AppealTest::AppealScheme;

// Gives each page kind the name its counted page reports, so one table serves both the created
// kinds and the combo box entries; the empty string after the switch is returned only for a value
// outside the enumeration.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Barcode:
            return "Штрихкоды";
        case Kind::Appendix:
            return "Приложения";
        case Kind::FinalInterviewTask:
            return "Измененные критерии";
        case Kind::Task:
            return "Задания";
        case Kind::Decision:
            return "Решение";
        case Kind::ConflictCommission:
            return "Конфликтная комиссия";
    }
    return "";
}

/// The input dialog with counted pages in place of the real ones and a scripted review.
class TestInputDlg : public CAppealInputDlg {
public:
    using CAppealInputDlg::chat;
    using CAppealInputDlg::pages;
    // Each kind passed to CreatePage, in call order, so a test sees the dialog's page plan without
    // building the library's pages.
    std::vector<Kind> created;
    // The records RunInterviewReview hands back in place of an operator's review, copied over the
    // dialog's own records on each call.
    std::vector<APPEALTASK> review;
    // What the scripted review returns; the review test switches it to IDCANCEL to check that a
    // review ended otherwise stores nothing.
    INT_PTR reviewResult = IDOK;

protected:
    // Records the kind and returns a CountedPage named by KindName whose PageActive answer is 1,
    // created with id 7000 as a child of this dialog, so every created page reports itself active.
    CAppealDataPage* CreatePage(Kind kind) override {
        created.push_back(kind);
        auto* page = new CountedPage(KindName(kind), 1);
        page->Create(7000, this);
        return page;
    }
    // Replaces the records with the scripted ones instead of opening a review window, and returns
    // reviewResult as the review's own result.
    INT_PTR RunInterviewReview(std::vector<APPEALTASK>& records) override {
        records = review;
        return reviewResult;
    }
};

// Fixture without the database: the appeal and its human test exist only in memory, which is
// enough for the dialog's choice of pages and texts.
class AppealInputDlg : public ::testing::Test {
protected:
    /// An appeal of `type` on a human test of `testType` and `subject`.
    void Prepare(long type, long testType, long subject) {
        // Each call builds a new human test and hands it to the appeal's smart pointer, so the
        // loop cases reuse one fixture appeal with fresh test type and subject.
        auto* test = new CHumanTest;
        test->SetTestTypeCode(testType);
        test->SetSubjectCode(subject);
        appeal.SetHumanTest(_smart_ptr_t<CHumanTest>(test));
        appeal.SetAppealTypeCode(type);
    }
    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    CAppeal appeal;
};

// Each case fixes the test type, subject, appeal type and window type; the expected kinds are in
// creation order, and the IdPages combo box must list the same names in that order.
TEST_F(AppealInputDlg, PagesByTestTypeSubjectAppealTypeAndWindowType) {
    struct Case {
        long testType, subject, appealType, windowType;
        std::vector<Kind> pages;
    };
    // clang-format off
    const Case cases[] = {
        {4, 25, 1, 1, {Kind::Barcode, Kind::Appendix}},
        {9, 20, 1, 1, {Kind::Barcode, Kind::Appendix, Kind::FinalInterviewTask, Kind::ConflictCommission}},
        {5, 25, 1, 2, {Kind::Barcode, Kind::Appendix, Kind::Task}},
        {4, 9, 2, 1, {Kind::Barcode, Kind::Appendix, Kind::Task, Kind::Decision, Kind::ConflictCommission}},
        {4, 9, 1, 3, {Kind::Barcode, Kind::Appendix, Kind::Task}},
        {5, 20, 4, 2, {Kind::Barcode, Kind::Appendix, Kind::Task, Kind::ConflictCommission}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Labels any failure in the loop with the case as testType/subject/appealType/windowType.
        SCOPED_TRACE(testing::Message() << c.testType << "/" << c.subject << "/" << c.appealType
                                        << "/" << c.windowType);
        Prepare(c.appealType, c.testType, c.subject);
        // A fresh dialog per case, so `created` holds only this case's pages.
        TestInputDlg dialog;
        dialog.SetAppeal(&appeal);
        dialog.SetWindowType(c.windowType);
        // The pages are created during InitDialog, so `created` is read only after it.
        dialog.InitDialog();
        EXPECT_EQ(dialog.created, c.pages);
        std::vector<CString> names;
        for (Kind kind : c.pages)
            names.push_back(KindName(kind));
        // Entries reads the combo box texts as shown; the expected names come from KindName, as
        // the counted pages report them.
        EXPECT_EQ(Entries(dialog.GetDlgItem(CAppealInputDlg::IdPages)), names);
    }
}

// Each case gives the caption, the two label texts and the decline flag's text for an appeal type
// and window type, and whether the flag and the input button are visible for that test type.
TEST_F(AppealInputDlg, TextsByAppealTypeAndWindowType) {
    struct Case {
        long appealType, windowType, testType;
        const char *caption, *typeLabel, *idLabel, *declined;
        bool declinedShown, inputShown;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 5, "Ввод данных для апелляции", "Тип апелляции", "ID апелляции", "Отклонена по решению апелляционной комиссии", true, false},
        {1, 1, 9, "Ввод данных для апелляции", "Тип апелляции", "ID апелляции", "Отклонена по решению апелляционной комиссии", true, true},
        {3, 2, 9, "Ввод данных для перепроверки", "Тип перепроверки", "ID перепроверки", "Отклонена по решению предметной комиссии", false, true},
        {4, 2, 5, "Ввод данных для перепроверки", "Тип перепроверки", "ID перепроверки", "Отклонена по решению предметной комиссии", true, false},
        {2, 3, 5, "Ввод данных для пересмотра", "Тип пересмотра", "ID пересмотра", "Отклонен по решению апелляционной комиссии", true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.appealType << "/" << c.windowType << "/" << c.testType);
        // The subject is fixed at 20 here; only the appeal type, window type and test type vary.
        Prepare(c.appealType, c.testType, 20);
        TestInputDlg dialog;
        dialog.SetAppeal(&appeal);
        dialog.SetWindowType(c.windowType);
        // Unlike the page test, this one also requires InitDialog to report success.
        EXPECT_TRUE(dialog.InitDialog());
        EXPECT_EQ(QorControl::GetWindowText(&dialog), c.caption);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealInputDlg::IdTypeLabel)), c.typeLabel);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealInputDlg::IdIdLabel)), c.idLabel);
        EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealInputDlg::IdDeclined)), c.declined);
        // isVisibleTo(&dialog) judges visibility relative to the dialog, which holds even though
        // the dialog is never shown on screen.
        EXPECT_EQ(dialog.GetDlgItem(CAppealInputDlg::IdDeclined)->isVisibleTo(&dialog),
                  c.declinedShown);
        // "Ввод" only for the final interview, whatever the appeal type.
        EXPECT_EQ(dialog.GetDlgItem(CAppealInputDlg::IdAddCriteria)->isVisibleTo(&dialog),
                  c.inputShown);
    }
}

// Database fixture: its helpers read the stored rows through `db`, not through the dialogs' own
// connection, so they see what the dialog actually stored.
class AppealInputDlgDb : public AppealDialogTest::AppealDb {
protected:
    // Reads the appeal's stored AppealCondition through CountRows, which yields the value the
    // query selects; the tests compare it with 10, 11 and 12.
    long Condition(const CAppeal& appeal) {
        return AppealTest::CountRows(
            db, "SELECT AppealCondition FROM dbo.ac_Appeals WHERE AppealID = ?",
            {CDatabaseParam(appeal.GetAppealID().AsText())});
    }
    // Reads the stored DeclinedByCommittee value of the appeal's row the same way; the tests
    // expect 0 or 1.
    long Declined(const CAppeal& appeal) {
        return AppealTest::CountRows(
            db, "SELECT DeclinedByCommittee FROM dbo.ac_Appeals WHERE AppealID = ?",
            {CDatabaseParam(appeal.GetAppealID().AsText())});
    }
    // Counts the appeal's task rows; `filter` is appended as raw SQL after the AppealFK condition,
    // so any filter must start with " AND".
    long Tasks(const CAppeal& appeal, const char* filter = "") {
        return AppealTest::CountRows(
            db, CString("SELECT COUNT(*) FROM dbo.ac_AppealTasks WHERE AppealFK = ?") + filter,
            {CDatabaseParam(appeal.GetAppealID().AsText())});
    }
    // Gives the dialog the appeal, the scheme, the register and the dialogs' own connection;
    // called before InitDialog so its pages and actions work on that session.
    void Attach(CAppealInputDlg& dialog, CAppeal& appeal) {
        dialog.SetAppeal(&appeal);
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
    }
    /// A stored task of the appeal; the appeal is loaded again to have it.
    _smart_ptr_t<CAppeal> WithTask(const _smart_ptr_t<CAppeal>& appeal, long type, long number,
                                   const char* value) {
        // Stores a task of the given type and number with OldValue '1' and NewValue `value` under
        // a new id, through `db`.
        EXPECT_TRUE(
            DbTest::Exec(db,
                         "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, AppealFK, "
                         "TaskTypeCode, TaskNumber, OldValue, NewValue) "
                         "VALUES (?, ?, ?, ?, ?, '1', ?)",
                         {CDatabaseParam(appeal->GetREGIONCODE()),
                          CDatabaseParam(AppealTest::RegionFixture::NewId()),
                          CDatabaseParam(appeal->GetAppealID().AsText()), CDatabaseParam(type),
                          CDatabaseParam(number), CDatabaseParam(value)}));
        // The passed appeal object is not changed; the returned copy, loaded again, is the one
        // that has the new task.
        return Load(appeal->GetHumanTestFK().AsText(), appeal->GetAppealID().AsText());
    }
};

// The library's own pages, inactive ones (the task page of an appeal on procedure) included.
TEST_F(AppealInputDlgDb, RealPagesAreCreatedInPlanOrder) {
    // Each case gives an exam, an appeal type, a window type and the library pages' names in
    // creation order.
    struct Case {
        long exam, appealType, windowType;
        std::vector<CString> names;
    };
    // clang-format off
    const Case cases[] = {
        {Scheme::WrittenExamID, 2, 1, {"Имена файлов, номера изображений и штрих-коды", "Приложения", "Измененные задания", "Решение апелляционной комиссии", "Информация об эксперте"}},
        {Scheme::InterviewExamID, 1, 3, {"Имена файлов, номера изображений и штрих-коды", "Приложения", "Измененные критерии"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exam << "/" << c.appealType << "/" << c.windowType);
        // Both appeals start in condition 11.
        const _smart_ptr_t<CAppeal> appeal = NewAppeal(c.exam, c.appealType, 11);
        ASSERT_TRUE(appeal);
        // The local subclass only exposes `pages`; CreatePage is not overridden, so the library's
        // own pages are built.
        struct RealPagesDlg : CAppealInputDlg {
            using CAppealInputDlg::pages;
        } dialog;
        dialog.SetAppeal(appeal.get());
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
        dialog.SetWindowType(c.windowType);
        dialog.InitDialog();
        std::vector<CString> names;
        // Names in the order of `pages`: the written-exam appeal of type 2 in window type 1 gets
        // five pages, the interview appeal in window type 3 gets three.
        for (CAppealDataPage* page : dialog.pages)
            names.push_back(page->PageName());
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(AppealInputDlgDb, CompletingIsRefusedBeforeSheetsArePrintedAndForWrongTasks) {
    // An appeal in condition 10 is refused with the printing message, and its stored condition
    // stays 10.
    _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 1, 10);
    ASSERT_TRUE(appeal);
    {
        TestInputDlg dialog;
        Attach(dialog, *appeal);
        dialog.InitDialog();
        // Clicking a button of a dialog that is not shown still runs the handler at once, before
        // the next line.
        static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdComplete))->click();
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Для апелляции не зарегистрирована печать бланков.\n");
        // MB_ICONMASK isolates the icon bits of the box type, so only the error icon is compared.
        EXPECT_EQ(notifier.Boxes()[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
        EXPECT_EQ(Condition(*appeal), 10);
    }
    // A task the variant does not have.
    appeal = WithTask(NewAppeal(Scheme::WrittenExamID, 1, 11, "Петров"), 2, 99, "1");
    ASSERT_TRUE(appeal);
    TestInputDlg dialog;
    Attach(dialog, *appeal);
    dialog.InitDialog();
    static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdComplete))->click();
    // The notifier keeps every box of the test, so the refusal here is the second box.
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    CString error;
    // Calls CheckTasks directly to get the error text the dialog is expected to append after its
    // fixed prefix.
    EXPECT_FALSE(appeal->CheckTasks(&error));
    EXPECT_EQ(notifier.Boxes()[1].text,
              "Ошибка при проверке заданий для апелляции!\nНеверно введены данные:\r\n" + error);
    // The refused completion leaves the stored condition at 11.
    EXPECT_EQ(Condition(*appeal), 11);
}

TEST_F(AppealInputDlgDb, NoToTheQuestionStoresNothingAndARetryStoresTheAnswerOnce) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 1, 11);
    ASSERT_TRUE(appeal);
    TestInputDlg dialog;
    Attach(dialog, *appeal);
    // Answers are queued in order: IDNO for the first question, IDYES for the second.
    notifier.Answer(IDNO);
    notifier.Answer(IDYES);
    // RunModal runs the lambda while the dialog is modal; the second, accepted click closes it,
    // and its result is IDOK.
    const INT_PTR result = QorTest::RunModal(dialog, [&] {
        QWidget* edit = dialog.GetDlgItem(CAppealInputDlg::IdChat);
        // Appends to whatever the chat edit already shows, as an operator typing an answer would.
        QorControl::SetWindowText(edit, GetWindowText(edit) + "Проверено");
        auto* complete = static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdComplete));
        complete->click();
        // After the No answer nothing is stored, the dialog is not marked modified and it stays
        // open.
        EXPECT_EQ(Condition(*appeal), 11);
        EXPECT_EQ(dialog.GetIsModified(), 0);
        EXPECT_TRUE(dialog.isVisible());
        complete->click();
    });
    EXPECT_EQ(result, IDOK);
    // Three boxes: the question, the question again and the completion message; the second
    // question is not checked.
    ASSERT_EQ(notifier.Boxes().size(), 3u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Вы уверены, что хотите изменить апелляцию?");
    EXPECT_EQ(notifier.Boxes()[2].text, "Ввод данных для апелляции завершен");
    // The stored and the in-memory condition both move from 11 to 12.
    EXPECT_EQ(Condition(*appeal), 12);
    EXPECT_EQ(appeal->GetConditionCode(), 12);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    // The typed text must appear in the stored comment exactly once: the attempt answered No must
    // not have added it.
    const CString comment = appeal->GetAppealComment();
    const int first = comment.Find("Проверено");
    EXPECT_GE(first, 0);
    EXPECT_LT(comment.Find("Проверено", first + 1), 0) << comment.GetString();
    // No transaction is left open on the dialogs' connection.
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

TEST_F(AppealInputDlgDb, PrintingRegisteredOnTheBarcodePageIsSeenByTheInputDialog) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 1, 10);
    ASSERT_TRUE(appeal);
    // Station settings built by default, handed to the dialog through SetSettings.
    CKorvaneSettings station;
    struct RealPagesDlg : CAppealInputDlg {
        using CAppealInputDlg::pages;
    } dialog;
    Attach(dialog, *appeal);
    dialog.SetSettings(&station);
    // IDOK answers the printing box, IDYES the completion question.
    notifier.Answer(IDOK);
    notifier.Answer(IDYES);
    const INT_PTR result = QorTest::RunModal(dialog, [&] {
        // The ternary keeps the first page that casts to CAppealBarcodePage.
        CAppealBarcodePage* page = nullptr;
        for (CAppealDataPage* p : dialog.pages)
            page = page ? page : dynamic_cast<CAppealBarcodePage*>(p);
        ASSERT_TRUE(page);
        static_cast<QPushButton*>(
            QorControl::GetDlgItem(page, CAppealBarcodePage::IDC_REGISTRATE_PRINT))
            ->click();
        // Registering the printing moves the stored condition from 10 to 11; the completion that
        // follows in the same dialog is accepted, so the input dialog acts on the new condition.
        EXPECT_EQ(Condition(*appeal), 11);
        QWidget* edit = dialog.GetDlgItem(CAppealInputDlg::IdChat);
        QorControl::SetWindowText(edit, GetWindowText(edit) + "Проверено");
        static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdComplete))->click();
    });
    EXPECT_EQ(result, IDOK);
    std::vector<CString> texts;
    for (const auto& box : notifier.Boxes())
        texts.push_back(box.text);
    // The whole sequence of boxes, so no refusal came between printing and completing.
    EXPECT_EQ(texts, (std::vector<CString>{"Печать бланков успешно зарегистрирована.",
                                           "Вы уверены, что хотите изменить апелляцию?",
                                           "Ввод данных для апелляции завершен"}));
    EXPECT_EQ(Condition(*appeal), 12);
}

// `early` stays in condition 10 and `printed` in 11; the second needs another surname for its own
// result.
TEST_F(AppealInputDlgDb, DeclineFlagIsRefusedIn10AndStoredBothWaysIn11) {
    const _smart_ptr_t<CAppeal> early = NewAppeal(Scheme::WrittenExamID, 1, 10);
    const _smart_ptr_t<CAppeal> printed = NewAppeal(Scheme::WrittenExamID, 1, 11, "Петров");
    ASSERT_TRUE(early && printed);
    {
        TestInputDlg dialog;
        Attach(dialog, *early);
        dialog.InitDialog();
        // IdDeclined is a checkbox; on the condition-10 appeal the click is refused and the box
        // reverts to unchecked; its message, unlike the completion refusal, has no trailing
        // newline.
        auto* box = static_cast<QCheckBox*>(dialog.GetDlgItem(CAppealInputDlg::IdDeclined));
        box->click();
        EXPECT_FALSE(box->isChecked());
        ASSERT_EQ(notifier.Boxes().size(), 1u);
        EXPECT_EQ(notifier.Boxes()[0].text, "Для апелляции не зарегистрирована печать бланков.");
        EXPECT_EQ(Declined(*early), 0);
        EXPECT_EQ(dialog.GetIsModified(), 0);
    }
    // On the printed appeal each click is stored at once: the first stores 1 and marks the dialog
    // modified, the second stores 0.
    TestInputDlg dialog;
    Attach(dialog, *printed);
    dialog.InitDialog();
    auto* box = static_cast<QCheckBox*>(dialog.GetDlgItem(CAppealInputDlg::IdDeclined));
    box->click();
    EXPECT_EQ(Declined(*printed), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(dialog.GetIsModified(), 1);
    box->click();
    EXPECT_EQ(Declined(*printed), 0);
    EXPECT_FALSE(box->isChecked());
    // Still the single box from the first block: neither stored click shows any box.
    EXPECT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

// Another station moved or deleted the appeal after this dialog read it: nothing is reported
// stored, the operator's answer stays typed, and the dialog shows what is stored.
TEST_F(AppealInputDlgDb, CompletingAfterAnotherStationChangedTheAppealReportsNoSuccess) {
    // The chat text the other station stores as the appeal's comment.
    const CString otherThread =
        "<chat><answer><level>2</level><operator>other</operator><time>01-02 03:04</time>"
        "<message>Соседняя станция</message></answer></chat>";
    // clang-format off
    const struct { const char* surname; bool deleted; } cases[] = {
        {"Иванов", false},
        {"Петров", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surname);
        // The notifier accumulates over the loop, so each case counts its boxes from here.
        const size_t before = notifier.Boxes().size();
        const _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 1, 11, c.surname);
        ASSERT_TRUE(appeal);
        TestInputDlg dialog;
        Attach(dialog, *appeal);
        dialog.InitDialog();
        // The change happens after InitDialog, so the dialog completes from the copy it read
        // before.
        if (c.deleted)
            DeleteElsewhere(*appeal);
        else
            MoveElsewhere(*appeal, 12, otherThread);
        QWidget* edit = dialog.GetDlgItem(CAppealInputDlg::IdChat);
        QorControl::SetWindowText(edit, GetWindowText(edit) + "Проверено");
        // One IDYES for the question; the two new boxes are that question and then the refusal.
        notifier.Answer(IDYES);
        static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdComplete))->click();
        ASSERT_EQ(notifier.Boxes().size(), before + 2);
        EXPECT_EQ(notifier.Boxes().back().text, kChangedElsewhere);
        EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
        // The refused completion leaves the dialog unmodified and the typed answer still in the
        // edit.
        EXPECT_EQ(dialog.GetIsModified(), 0);
        EXPECT_GE(GetWindowText(edit).Find("Проверено"), 0);
        EXPECT_EQ(connection->GetTransactionsCount(), 0);
        // With the row deleted there is no stored appeal left to compare.
        if (c.deleted)
            continue;
        // The moved case: the dialog read the appeal again, so its copy holds condition 12 and the
        // other thread, and the edit shows the other station's message beside the typed text.
        EXPECT_EQ(Condition(*appeal), 12);
        EXPECT_EQ(appeal->GetConditionCode(), 12);
        EXPECT_EQ(appeal->GetAppealComment(), otherThread);
        EXPECT_GE(GetWindowText(edit).Find("Соседняя станция"), 0);
    }
}

TEST_F(AppealInputDlgDb, DecliningAfterAnotherStationMovedTheAppealStoresNothing) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 1, 11);
    ASSERT_TRUE(appeal);
    TestInputDlg dialog;
    Attach(dialog, *appeal);
    dialog.InitDialog();
    // Moved to 12 with an empty comment, after the dialog read the appeal in 11.
    MoveElsewhere(*appeal, 12, "");
    auto* box = static_cast<QCheckBox*>(dialog.GetDlgItem(CAppealInputDlg::IdDeclined));
    box->click();
    // The only box is the refusal; nothing is stored and the checkbox reverts.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, kChangedElsewhere);
    EXPECT_EQ(Declined(*appeal), 0);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(dialog.GetIsModified(), 0);
    // The dialog now holds the stored condition and refuses as it does for it.
    EXPECT_EQ(appeal->GetConditionCode(), 12);
    // The second click is refused with the printing message, as the first block of the previous
    // test shows for condition 10, and still stores nothing.
    box->click();
    ASSERT_EQ(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes()[1].text, "Для апелляции не зарегистрирована печать бланков.");
    EXPECT_EQ(Declined(*appeal), 0);
}

TEST_F(AppealInputDlgDb, ReviewRecordsAreStoredEachInItsOwnTransaction) {
    // An interview appeal in condition 11 with one stored task of type 3, number 1, value "0".
    const _smart_ptr_t<CAppeal> appeal =
        WithTask(NewAppeal(Scheme::InterviewExamID, 1, 11), 3, 1, "0");
    ASSERT_TRUE(appeal && appeal->GetTasks() && appeal->GetTasks()->Size() == 1);
    // The id of the stored task, reused below for an insert that must fail on the key.
    const CGuid duplicate = appeal->GetTasks()->Get(0)->GetAppealTaskID();
    // Builds a review record; judging by the results checked below, code 1 updates by type and
    // number, code 3 inserts under the given id and code 2 stores nothing.
    auto record = [&](long code, long type, long number, const char* value, CGuid id) {
        APPEALTASK task;
        task.Code = code;
        task.REGIONCODE = appeal->GetREGIONCODE();
        task.AppealTaskID = id;
        task.AppealFK = appeal->GetAppealID();
        task.TaskTypeCode = type;
        task.TaskNumber = number;
        task.NewValue = value;
        return task;
    };
    const CGuid added(AppealTest::RegionFixture::NewId());
    TestInputDlg dialog;
    Attach(dialog, *appeal);
    dialog.review = {
        record(1, 3, 1, "1", CGuid(CString())),  // update
        record(1, 3, 9, "1", CGuid(CString())),  // no such task: nothing written
        record(3, 3, 2, "1", duplicate),         // insert failing on the key
        record(3, 3, 3, "1", added),             // insert
        record(2, 3, 4, "1", CGuid(AppealTest::RegionFixture::NewId())),  // nothing
    };
    // The scripted records are set before InitDialog, and the review runs only when the input
    // button is clicked.
    dialog.InitDialog();
    auto* input = static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdAddCriteria));
    // The input button is visible for this appeal on the interview exam.
    ASSERT_TRUE(input->isVisibleTo(&dialog));
    // The criteria page is found by the name KindName gives FinalInterviewTask; the cast holds
    // because TestInputDlg creates only CountedPage objects.
    CountedPage* criteria = nullptr;
    for (CAppealDataPage* page : dialog.pages)
        if (page->PageName() == "Измененные критерии")
            criteria = static_cast<CountedPage*>(page);
    ASSERT_TRUE(criteria);
    // Baseline of refreshes after InitDialog, so only the review's refreshes are counted.
    const int updates = criteria->updates;
    input->click();
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    // Two rows remain: task 1 updated to '1' and the inserted task 3; the update of task 9 and the
    // failing insert write nothing.
    EXPECT_EQ(Tasks(*appeal), 2);
    EXPECT_EQ(Tasks(*appeal, " AND TaskNumber = 1 AND NewValue = '1'"), 1);
    EXPECT_EQ(Tasks(*appeal, " AND TaskNumber = 3"), 1);
    // Memory as stored: the update and the insert, not the failed record.
    ASSERT_EQ(appeal->GetTasks()->Size(), 2u);
    EXPECT_EQ(appeal->GetTasks()->GetByNumber(3, 1)->GetNewValue(), "1");
    EXPECT_TRUE(appeal->GetTasks()->GetByNumber(3, 3));
    EXPECT_FALSE(appeal->GetTasks()->GetByNumber(3, 2));
    // Once after the stores, once for the appeal read again after the failed insert.
    EXPECT_EQ(criteria->updates, updates + 2);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    // One error box: the failed insert.
    size_t errors = 0;
    // Counts boxes with the error icon, whatever else the review showed.
    for (const auto& box : notifier.Boxes())
        errors += (box.type & MB_ICONMASK) == MB_ICONERROR;
    EXPECT_EQ(errors, 1u);
    // A review ended otherwise stores nothing.
    dialog.reviewResult = IDCANCEL;
    input->click();
    EXPECT_EQ(Tasks(*appeal), 2);
}

TEST_F(AppealInputDlgDb, ReviewRecordOfATaskDeletedElsewhereWasRefusedOnEveryRetry) {
    const _smart_ptr_t<CAppeal> appeal =
        WithTask(NewAppeal(Scheme::InterviewExamID, 1, 11), 3, 1, "0");
    ASSERT_TRUE(appeal && appeal->GetTasks() && appeal->GetTasks()->Size() == 1);
    // An update record with no ids: it names its task only by type and number.
    APPEALTASK update;
    update.Code = 1;
    update.TaskTypeCode = 3;
    update.TaskNumber = 1;
    update.NewValue = "1";
    TestInputDlg dialog;
    Attach(dialog, *appeal);
    dialog.review = {update};
    dialog.InitDialog();
    // Every task of the appeal is deleted after the dialog read it.
    ASSERT_TRUE(DbTest::Exec(db, "DELETE FROM dbo.ac_AppealTasks WHERE AppealFK = CAST(? AS uuid)",
                             {CDatabaseParam(appeal->GetAppealID().AsText())}));
    auto* input = static_cast<QPushButton*>(dialog.GetDlgItem(CAppealInputDlg::IdAddCriteria));
    input->click();
    // The update is refused, and the appeal read again has no tasks.
    ASSERT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes()[0].text, "Задание апелляции удалено другой станцией.");
    EXPECT_EQ(appeal->GetTasks()->Size(), 0u);
    // The appeal as stored has no such task: the retry writes nothing and is not refused.
    input->click();
    // No new box on the retry, no rows, the dialog unmodified and no transaction left open.
    EXPECT_EQ(notifier.Boxes().size(), 1u);
    EXPECT_EQ(Tasks(*appeal), 0);
    EXPECT_EQ(dialog.GetIsModified(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
}

// Another station deleted the row a page shows and stored another one. The refusal reads the
// appeal again: the page shows the stored row, and the second try deletes that one instead of
// repeating the refusal.
TEST_F(AppealInputDlgDb, PageRetryAfterAnotherStationDeletedTheRowRepeatedTheRefusal) {
    // Appendix files go to a temporary folder set as the default for this test.
    QorTest::TempDir view;
    CObjectAppendix::SetDefaultFolder(view.Text());
    // Per page: its list id, the column showing the stored text, the refusal message, the table
    // and its appeal column, and the insert used to store a row.
    struct Case {
        const char* page;
        UINT list;
        int column;  // the column that shows the stored text
        const char* refusal;
        const char* table;
        const char* key;     // the column naming the appeal
        const char* insert;  // values: region, the row's text, the appeal
    };
    // clang-format off
    const Case cases[] = {
        {"Измененные задания", CAppealTaskPage::IdList, 2, "Задание апелляции удалено другой станцией.", "ac_AppealTasks", "AppealFK",
         "INSERT INTO dbo.ac_AppealTasks (REGION, AppealTaskID, TaskTypeCode, TaskNumber, OldValue, NewValue, AppealFK) "
         "VALUES (?, gen_random_uuid(), 1, 2, '1', ?, CAST(? AS uuid))"},
        {"Решение апелляционной комиссии", CAppealDecisionPage::IdList, 0, "Решение комиссии удалено другой станцией.", "ac_AppealDecisions", "AppealID",
         "INSERT INTO dbo.ac_AppealDecisions (REGION, DecisionNumber, DecisionDate, Responsible, AppealID, ParticipantFK) "
         "SELECT ?, ?, '2026-07-01', 'Орлов О.О.', a.AppealID, h.ParticipantFK FROM dbo.ac_Appeals AS a "
         "JOIN dbo.res_HumanTests AS h ON h.HumanTestID = a.HumanTestFK WHERE a.AppealID = CAST(? AS uuid)"},
        {"Приложения", CAppealAppendixPage::IdList, 0, "Приложение удалено другой станцией.", "ac_AppealAppendixes", "AppealFK",
         "INSERT INTO dbo.ac_AppealAppendixes (REGION, AppealAppendixID, FileName, FileData, AppealFK) "
         "VALUES (?, gen_random_uuid(), ?, convert_to('content', 'UTF8'), CAST(? AS uuid))"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const size_t before = notifier.Boxes().size();
        // A written-exam appeal of type 2 has task, decision and appendix pages.
        _smart_ptr_t<CAppeal> appeal = NewAppeal(Scheme::WrittenExamID, 2, 11);
        ASSERT_TRUE(appeal);
        const CString id = appeal->GetAppealID().AsText();
        // The shared FROM and WHERE tail used for both the delete and the count.
        const CString rows =
            CString(" FROM dbo.") + c.table + " WHERE " + c.key + " = CAST(? AS uuid)";
        // Parameters in the order region, text, appeal, matching each insert's placeholders.
        auto store = [&](const char* text) {
            return DbTest::Exec(db, c.insert,
                                {CDatabaseParam(appeal->GetREGIONCODE()), CDatabaseParam(text),
                                 CDatabaseParam(id)});
        };
        ASSERT_TRUE(store("7"));
        // Loaded again so the page shows the stored row "7".
        appeal = Load(appeal->GetHumanTestFK().AsText(), id);
        ASSERT_TRUE(appeal);
        struct RealPagesDlg : CAppealInputDlg {
            using CAppealInputDlg::pages;
        } dialog;
        Attach(dialog, *appeal);
        dialog.InitDialog();
        CAppealDataPage* page = nullptr;
        for (CAppealDataPage* p : dialog.pages)
            page = p->PageName() == c.page ? p : page;
        ASSERT_TRUE(page);
        auto* list = static_cast<CReportCtrl*>(QorControl::GetDlgItem(page, c.list));
        // Control 5040 of each page, clicked to delete the selected row.
        auto* remove = static_cast<QPushButton*>(QorControl::GetDlgItem(page, 5040));
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, c.column), "7");

        // Another station deletes the shown row and stores a new one, "8".
        ASSERT_TRUE(DbTest::Exec(db, "DELETE" + rows, {CDatabaseParam(id)}));
        ASSERT_TRUE(store("8"));
        // Each try selects row 0 and answers IDYES to the question.
        for (int attempt = 0; attempt < 2; ++attempt) {
            list->SetSelectionMark(0);
            notifier.Answer(IDYES);
            remove->click();
        }
        // The question, the refusal, the question again: nothing after the second try.
        ASSERT_EQ(notifier.Boxes().size(), before + 3);
        EXPECT_EQ(notifier.Boxes()[before + 1].text, c.refusal);
        EXPECT_EQ(notifier.Boxes()[before + 2].type & MB_ICONMASK, UINT(MB_ICONQUESTION));
        // The second try is stored: the dialog is modified, the list and the table are empty, and
        // no transaction is left open.
        EXPECT_EQ(dialog.GetIsModified(), 1);
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_EQ(AppealTest::CountRows(db, "SELECT COUNT(*)" + rows, {CDatabaseParam(id)}), 0);
        EXPECT_EQ(connection->GetTransactionsCount(), 0);
    }
    // Clears the default folder set at the start before the temporary folder goes away with
    // `view`.
    CObjectAppendix::SetDefaultFolder(CString());
}

}  // namespace
}  // namespace AppealInputDlgTest
