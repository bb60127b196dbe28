// The process, submit and view dialogs on fixture appeals of the test server, offscreen: the
// decision codes and the comment rule, the comment stored once in the current condition, paging
// through appeals, and the page sets by dialog and appeal type.
#include <gtest/gtest.h>

#include <memory>

#include <QtTest/QTest>

#include "AppealDialogFixture.h"
#include "AppealPageSet.h"
#include "CAppealAppendix.h"
#include "CAppealDataPage.h"
#include "CAppealProcessDlg.h"
#include "CAppealSubmitDlg.h"
#include "CAppealViewDlg.h"
#include "CChat.h"
#include "ModalRun.h"
#include "CRecordset.h"
#include "UtilTables.h"

namespace AppealDecisionDlgsTest {
namespace {

using AppealTest::AppealScheme::WrittenExamID;
using QorControl::GetWindowText;

// An existing thread with one message, set as the appeal's comment; tests compare threads through
// Messages.
const char kThread[] =
    "<chat><answer><level>1</level><operator>op</operator><time>01-02 03:04</time>"
    "<message>Первое сообщение</message></answer></chat>";

/// The messages of a stored thread.
std::vector<CString> Messages(const CString& thread) {
    // Only the message texts are kept, so comparisons ignore each answer's level, operator and
    // time.
    CChat chat;
    chat.Read(thread);
    std::vector<CString> texts;
    for (const auto& message : chat.GetMessages())
        texts.push_back(message.message);
    return texts;
}

void Click(QWidget* dialog, UINT id) {
    // A real mouse click, so the button's handler runs as it does for a user.
    QTest::mouseClick(QorControl::GetDlgItem(dialog, id), Qt::LeftButton);
}

void Type(QWidget* dialog, const CString& text) {
    QWidget* edit = QorControl::GetDlgItem(dialog, CAppealBaseDlg::IdChat);
    // Appends to what the chat edit already holds instead of replacing it.
    QorControl::SetWindowText(edit, GetWindowText(edit) + text);
}

// Worked: the process dialog shows Barcode, Appendix and Task for type 1, and type 2 adds
// Decision. The submit dialog adds NewAppendix. The view dialog with type 5 and test type 9 shows
// FinalInterviewTask where the process dialog keeps Task.
TEST(AppealPageSets, ByDialogAndAppealType) {
    using namespace AppealPages;
    // clang-format off
    const struct { Host host; long type; long testType; std::vector<Kind> pages; } cases[] = {
        {ProcessDialog, 1, 4, {Barcode, Appendix, Task}},
        {ProcessDialog, 2, 4, {Barcode, Appendix, Task, Decision}},
        {ProcessDialog, 5, 9, {Barcode, Appendix, Task}},
        {SubmitDialog, 1, 4, {Barcode, Appendix, NewAppendix, Task}},
        {SubmitDialog, 2, 4, {Barcode, Appendix, NewAppendix, Task, Decision}},
        {SubmitDialog, 4, 4, {Barcode, Appendix, NewAppendix, Task}},
        {ViewDialog, 1, 4, {Barcode, Appendix, Task}},
        {ViewDialog, 2, 4, {Barcode, Appendix, Task, Decision}},
        {ViewDialog, 5, 9, {Barcode, Appendix, FinalInterviewTask}},
        {ViewDialog, 0, 0, {Barcode, Appendix, Task}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(PageSet(c.host, c.type, c.testType), c.pages) << c.host << " " << c.type;
}

// Each kind a page set names is made as its own page, so no listed tab is left out.
TEST(AppealPageSets, EveryKindIsMadeAsItsPage) {
    using namespace AppealPages;
    // A Qt application must exist before any page widget is made.
    QorTest::App();
    CAppealAppendixArray newAppendixes;
    Objects objects;
    // Only the new appendix array is supplied in the objects.
    objects.newAppendixes = &newAppendixes;
    // clang-format off
    const struct { Kind kind; const char* name; } cases[] = {
        {Barcode,            "Имена файлов, номера изображений и штрих-коды"},
        {Appendix,           "Приложения"},
        {NewAppendix,        "Новые приложения"},
        {Task,               nullptr},
        {FinalInterviewTask, nullptr},
        {Decision,           nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The unique_ptr owns each page, so every case deletes its page.
        std::unique_ptr<CAppealDataPage> page(Create(c.kind, 0, objects));
        ASSERT_NE(page, nullptr) << c.kind;
        if (c.name)
            EXPECT_EQ(page->PageName(), CString(c.name)) << c.kind;
        else
            EXPECT_NE(page->PageName(), CString("Page")) << c.kind;
    }
}

class AppealDecisionDlgs : public AppealDialogTest::AppealDb {
protected:
    // The process dialog takes its fields directly while the submit dialog takes them through
    // setters. Both get the same scheme, register and connection before InitDialog.
    void Host(CAppealProcessDlg& dialog, CAppeal& appeal) {
        dialog.appeal = &appeal;
        dialog.scheme = &Scheme();
        dialog.regionArray = &Register();
        dialog.SetConnectionDB(connection.get());
    }
    void Host(CAppealSubmitDlg& dialog, CAppeal& appeal) {
        dialog.SetAppeal(&appeal);
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
    }
    CString StoredComment(const CAppeal& appeal) {
        // Reads the comment straight from the table, past the dialog and the appeal object, so
        // tests see what was stored; with no row the result is empty.
        CRecordset rs(&db);
        // The identifier is bound as text and cast to uuid in the SQL.
        rs.SetParameters({CDatabaseParam(appeal.GetAppealID().AsText())});
        CString error, value;
        EXPECT_TRUE(UTIL::OpenTable(&rs, "[]", CRecordset::forwardOnly,
                                    "SELECT AppealComment FROM dbo.ac_Appeals WHERE AppealID = "
                                    "CAST(? AS uuid)",
                                    CRecordset::readOnly, &error))
            << error.GetString();
        if (!rs.IsEOF())
            rs.GetFieldValue(short(0), value);
        return value;
    }
};

TEST_F(AppealDecisionDlgs, ProcessDecisionsAndTheCommentRule) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal);
    // The thread is set only on the object; nothing is written to the table here.
    appeal->SetAppealComment(kThread);
    {  // Satisfy with nothing typed: the thread as it was.
        CAppealProcessDlg dialog;
        Host(dialog, *appeal);
        dialog.InitDialog();
        // Satisfy with nothing typed closes with IDOK and result code 100, and the comment keeps
        // the thread's messages unchanged.
        EXPECT_EQ(QorTest::RunModal(dialog, [&] { Click(&dialog, CAppealProcessDlg::IdSatisfy); }),
                  IDOK);
        EXPECT_EQ(dialog.result.ResultCode, 100);
        EXPECT_EQ(Messages(dialog.result.Comment), Messages(kThread));
    }
    {  // Abort, then Enter and Escape.
        CAppealProcessDlg dialog;
        Host(dialog, *appeal);
        dialog.InitDialog();
        // Abort ends the dialog with 3 and leaves result code 0.
        EXPECT_EQ(QorTest::RunModal(dialog, [&] { Click(&dialog, CAppealProcessDlg::IdAbort); }),
                  3);
        EXPECT_EQ(dialog.result.ResultCode, 0);
    }
    {
        CAppealProcessDlg dialog;
        Host(dialog, *appeal);
        dialog.InitDialog();
        EXPECT_EQ(QorTest::RunModal(dialog,
                                    [&] {
                                        // Return does not close the dialog; only Escape ends it,
                                        // with IDCANCEL.
                                        QTest::keyClick(&dialog, Qt::Key_Return);
                                        EXPECT_TRUE(dialog.isVisible());
                                        QTest::keyClick(&dialog, Qt::Key_Escape);
                                    }),
                  IDCANCEL);
        // Detain and RequestSubmit stay hidden for this appeal.
        EXPECT_FALSE(dialog.GetDlgItem(CAppealProcessDlg::IdDetain)->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.GetDlgItem(CAppealProcessDlg::IdRequestSubmit)->isVisibleTo(&dialog));
    }
    // A decline needs a comment: an empty thread and nothing typed is refused.
    appeal->SetAppealComment("");
    CAppealProcessDlg dialog;
    Host(dialog, *appeal);
    dialog.InitDialog();
    // With an empty thread and nothing typed, decline leaves the dialog open and shows a prompt,
    // even though result code 101 is already set.
    EXPECT_EQ(QorTest::RunModal(dialog, [&] { Click(&dialog, CAppealProcessDlg::IdDecline); }),
              QorTest::LeftOpen);
    ASSERT_FALSE(notifier.Boxes().empty());
    EXPECT_EQ(notifier.Boxes().back().text, "Введите комментарий.");
    EXPECT_EQ(dialog.result.ResultCode, 101);
}

TEST_F(AppealDecisionDlgs, SubmitStoresTheCommentOnceInTheCurrentCondition) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal);
    CAppealSubmitDlg dialog;
    Host(dialog, *appeal);
    dialog.InitDialog();
    const int result = QorTest::RunModal(dialog, [&] {
        // Submitting before anything is typed neither closes the dialog nor stores anything.
        Click(&dialog, CAppealSubmitDlg::IdSubmit);  // no effect
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(StoredComment(*appeal).IsEmpty());
        Type(&dialog, "Проверено");
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
        // A second click must not store the message again: one message is stored, the condition
        // stays 12, and the dialog reports it was modified.
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
    });
    EXPECT_EQ(result, QorTest::LeftOpen);
    EXPECT_EQ(Messages(StoredComment(*appeal)), std::vector<CString>{"Проверено"});
    EXPECT_EQ(appeal->GetConditionCode(), 12);
    EXPECT_EQ(dialog.GetIsModified(), 1);
    ASSERT_GE(notifier.Boxes().size(), 1u);
    EXPECT_EQ(notifier.Boxes().back().text, "Комментарий успешно внесен в базу данных.");
}

TEST_F(AppealDecisionDlgs, SubmitRetriedAfterAFailedStoreStoresOneMessage) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal);
    CAppealSubmitDlg dialog;
    Host(dialog, *appeal);
    dialog.InitDialog();
    QorTest::RunModal(dialog, [&] {
        Type(&dialog, "Повтор");
        // Closing the connection makes the first store fail; after reopening, the second click
        // stores the message once, not twice.
        connection->Close();  // the store fails
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
        EXPECT_TRUE(StoredComment(*appeal).IsEmpty());
        CString error;
        ASSERT_EQ(connection->Open(&error), 1) << error.GetString();
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
    });
    EXPECT_EQ(Messages(StoredComment(*appeal)), std::vector<CString>{"Повтор"});
    // At least two boxes: the failed store's and the success.
    ASSERT_GE(notifier.Boxes().size(), 2u);
    EXPECT_EQ(notifier.Boxes().back().text, "Комментарий успешно внесен в базу данных.");
}

// The comment would have replaced the other station's thread: it is refused, the dialog shows
// the stored thread with the answer still typed below it, and a retry adds the answer to it.
TEST_F(AppealDecisionDlgs, ChangingTheCommentAfterAnotherStationMovedTheAppealReportsNoSuccess) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal);
    CAppealSubmitDlg dialog;
    Host(dialog, *appeal);
    dialog.InitDialog();
    // Another station moves the stored appeal to condition 20 with kThread as its comment, while
    // the dialog still holds the earlier state.
    MoveElsewhere(*appeal, 20, kThread);
    QorTest::RunModal(dialog, [&] {
        Type(&dialog, "Своё");
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
        ASSERT_FALSE(notifier.Boxes().empty());
        // The refusal shows an error icon; the stored thread is untouched, the object now has
        // condition 20, and nothing counts as modified.
        EXPECT_EQ(notifier.Boxes().back().text, kChangedElsewhere);
        EXPECT_EQ(notifier.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONERROR));
        EXPECT_EQ(StoredComment(*appeal), kThread);
        EXPECT_EQ(appeal->GetConditionCode(), 20);
        EXPECT_EQ(dialog.GetIsModified(), 0);
        // The retry appends the typed answer after the other station's message.
        Click(&dialog, CAppealSubmitDlg::IdChangeComment);
    });
    EXPECT_EQ(Messages(StoredComment(*appeal)), (std::vector<CString>{"Первое сообщение", "Своё"}));
    EXPECT_EQ(notifier.Boxes().back().text, "Комментарий успешно внесен в базу данных.");
}

TEST_F(AppealDecisionDlgs, SubmitNewAppendixesStayForTheHostAndReviewTexts) {
    const _smart_ptr_t<CAppeal> appeal = NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    ASSERT_TRUE(appeal);
    CAppealSubmitDlg dialog;
    Host(dialog, *appeal);
    // Window type 3 turns the title and labels into the review texts checked below.
    dialog.SetWindowType(3);
    // An appendix added before InitDialog is still there after Escape, for the host to use.
    dialog.GetNewAppendixes().Add(_smart_ptr_t<CAppealAppendix>(new CAppealAppendix));
    dialog.InitDialog();
    EXPECT_EQ(QorTest::RunModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }),
              IDCANCEL);
    EXPECT_EQ(QorControl::FromQt(dialog.windowTitle()), "Подтверждение пересмотра");
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealSubmitDlg::IdSubmit)),
              "Подтвердить пересмотр");
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealSubmitDlg::IdAppealTypeLabel)),
              "Тип пересмотра");
    EXPECT_EQ(dialog.GetNewAppendixes().Size(), 1u);
}

TEST_F(AppealDecisionDlgs, ViewPagesThroughTheArray) {
    CAppealArray appeals;
    // Conditions 100, 101 and 100 on result, then one procedure appeal, give four pages; viewing
    // starts at index 1.
    for (long condition : {100, 101, 100})
        appeals.Add(NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, condition));
    appeals.Add(NewAppeal(WrittenExamID, AppealUtils::AppealOnProcedure, 100));
    CAppealViewDlg dialog;
    dialog.SetAppealArray(&appeals);
    dialog.SetAppeal(appeals.Get(1).get());
    dialog.SetScheme(&Scheme());
    dialog.SetRegionArray(&Register());
    dialog.SetConnectionDB(connection.get());
    dialog.InitDialog();
    auto id = [&] { return GetWindowText(dialog.GetDlgItem(CAppealBaseDlg::IdAppealType)); };
    auto enabled = [&](UINT control) { return dialog.GetDlgItem(control)->isEnabled(); };
    auto marks = [&] { return dialog.GetDlgItem(CAppealViewDlg::IdOldMark)->isVisibleTo(&dialog); };
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealViewDlg::IdId)),
              appeals.Get(1)->GetAppealID().AsText());
    // In the middle of the array both directions are enabled.
    EXPECT_TRUE(enabled(CAppealViewDlg::IdPrevious));
    EXPECT_TRUE(enabled(CAppealViewDlg::IdNext));
    EXPECT_FALSE(marks());  // condition 101
    // From index 0, Previous is disabled; the old mark fields show for this satisfied result
    // appeal.
    Click(&dialog, CAppealViewDlg::IdPrevious);
    EXPECT_FALSE(enabled(CAppealViewDlg::IdPrevious));
    EXPECT_TRUE(marks());  // type 1, satisfied
    // Without a mark change record the fields are empty.
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealViewDlg::IdOldMark)), "");
    // Four Next clicks from index 0 pass the last page at index 3, so the extra click is ignored
    // and Next ends disabled.
    for (int i = 0; i < 4; ++i)
        Click(&dialog, CAppealViewDlg::IdNext);
    EXPECT_FALSE(enabled(CAppealViewDlg::IdNext));
    // The last appeal is a procedure appeal, and its mark fields stay hidden.
    EXPECT_FALSE(marks());  // type 2, satisfied
    EXPECT_EQ(id(), "Апелляция по процедуре");
}

TEST_F(AppealDecisionDlgs, ViewOfAnEmptyArrayOrAnAppealNotInIt) {
    for (long windowType : {1, 3}) {
        CAppealArray none;
        CAppealViewDlg dialog;
        dialog.SetAppealArray(&none);
        dialog.SetScheme(&Scheme());
        dialog.SetRegionArray(&Register());
        dialog.SetConnectionDB(connection.get());
        dialog.SetWindowType(windowType);
        // With an empty array the dialog does not open: it returns IDCANCEL and names the deleted
        // item by window type.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_FALSE(notifier.Boxes().empty());
        EXPECT_EQ(notifier.Boxes().back().text,
                  windowType == 3 ? "Пересмотр был удалён." : "Апелляция была удалена.");
    }
    CAppealArray appeals;
    appeals.Add(NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12));
    appeals.Add(NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12));
    const _smart_ptr_t<CAppeal> elsewhere =
        NewAppeal(WrittenExamID, AppealUtils::AppealOnResult, 12);
    CAppealViewDlg dialog;
    dialog.SetAppealArray(&appeals);
    dialog.SetAppeal(elsewhere.get());
    dialog.SetScheme(&Scheme());
    dialog.SetRegionArray(&Register());
    dialog.SetConnectionDB(connection.get());
    dialog.InitDialog();
    // For an appeal not in the array, the dialog shows the array's second appeal, not the one
    // passed in.
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(CAppealViewDlg::IdId)),
              appeals.Get(1)->GetAppealID().AsText());
}

}  // namespace
}  // namespace AppealDecisionDlgsTest
