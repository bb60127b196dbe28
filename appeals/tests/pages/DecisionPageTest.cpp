// The commission's decision page and its dialog on appeals on procedure loaded from the test
// server.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>

#include "CAppealDecisionPage.h"
#include "CHumanTest.h"
#include "NextModal.h"
#include "PageFixture.h"
#include "TypeText.h"

namespace DecisionPageTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;
using PageTest::Column;

class DecisionPage : public PageTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // An appeal on procedure without decision data (the fixture gives each appeal a row).
        const auto result = results->AddResult(Scheme::LanguageExamID, "Кузнецов");
        ASSERT_FALSE(result.humanTestId.IsEmpty());
        const CString id = results->AddAppeal(result, AppealUtils::AppealOnProcedure, 11);
        ASSERT_FALSE(id.IsEmpty());
        // Deletes the decision row of the new appeal so that the page starts with no decision: Add
        // is enabled and Delete is disabled until a test stores one.
        ASSERT_TRUE(AppealTest::Exec(
            Db(), "DELETE FROM dbo.ac_AppealDecisions WHERE AppealID = CAST(? AS uuid)",
            {CDatabaseParam(id)}));
        // The appeal is loaded only after the delete, so the object matches the database without
        // the decision row.
        appeal = Load(result.humanTestId, AppealUtils::AppealOnProcedure);
        ASSERT_TRUE(appeal);
    }

    // Shows a fresh decision page for the loaded appeal in the host. readOnly goes straight to the
    // page's constructor.
    CAppealDecisionPage* Page(int readOnly = 0) {
        return host.Show(std::make_unique<CAppealDecisionPage>(scheme.get(), &results->Register(),
                                                               connection.get(), readOnly),
                         CAppealDecisionPage::IDD, appeal);
    }
    static bool Enabled(QWidget* page, UINT id) {
        return QorControl::GetDlgItem(page, id)->isEnabled();
    }
    // Counts rows of this appeal that hold the number and chairman Add types by default. 1 means
    // that decision was written, and 0 means it was deleted or never stored.
    long Stored() {
        return Count(
            "SELECT COUNT(*) FROM dbo.ac_AppealDecisions WHERE AppealID = CAST(? AS "
            "uuid) AND DecisionNumber = '12-К' AND Responsible = 'Петров П.П.'",
            appeal->GetAppealID().AsText());
    }
    // The handler must be queued before OnAdd, because OnAdd opens the dialog modally and only
    // returns after it closes. The handler fills the number and chairman, then presses OK.
    void Add(CAppealDecisionPage* page, const char* number = "12-К") {
        QorTest::OnNextModal([number](QDialog& dialog) {
            QorControl::SetWindowText(
                QorControl::GetDlgItem(&dialog, CAppealAddDecisionDlg::IdNumber), number);
            QorControl::SetWindowText(
                QorControl::GetDlgItem(&dialog, CAppealAddDecisionDlg::IdResponsible),
                "Петров П.П.");
            PageTest::ClickOk(&dialog);
        });
        page->OnAdd();
    }
    // Builds the dialog without the page and fixes today at 01.07.2026, so the date default and
    // the date checks don't depend on the clock. today is set before InitDialog, which uses it for
    // the picker's start date.
    std::unique_ptr<CAppealAddDecisionDlg> Dialog(int readOnly = 0) {
        auto dialog = std::make_unique<CAppealAddDecisionDlg>();
        dialog->appeal = appeal;
        dialog->readOnly = readOnly;
        dialog->today = [] { return QDate(2026, 7, 1); };
        dialog->InitDialog();
        return dialog;
    }
    static QDateEdit* Picker(QWidget* dialog) {
        return static_cast<QDateEdit*>(
            QorControl::GetDlgItem(dialog, CAppealAddDecisionDlg::IdDate));
    }

    PageTest::Host host;
    CAppeal* appeal = nullptr;
};

// Covers the whole lifecycle: empty page, add, the declined-by-committee lock, delete with
// confirmation, and the appeal types that activate the page.
TEST_F(DecisionPage, AddAndDeleteEachInOneTransaction) {
    CAppealDecisionPage* page = Page();
    EXPECT_EQ(page->PageName(), "Решение апелляционной комиссии");
    EXPECT_TRUE(Enabled(page, CAppealDecisionPage::IdAdd));
    EXPECT_FALSE(Enabled(page, CAppealDecisionPage::IdDelete));
    Add(page);
    ASSERT_EQ(Stored(), 1);
    EXPECT_EQ(Column(page, CAppealDecisionPage::IdList, 0), std::vector<CString>{"12-К"});
    // The dialog opened by OnAdd keeps its own today, so the stored date is checked against the
    // real current date in the list's dd.MM.yyyy form.
    EXPECT_EQ(
        Column(page, CAppealDecisionPage::IdList, 1),
        std::vector<CString>{CString(
            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1().constData())});
    EXPECT_EQ(Column(page, CAppealDecisionPage::IdList, 2), std::vector<CString>{"Петров П.П."});
    EXPECT_FALSE(Enabled(page, CAppealDecisionPage::IdAdd));
    EXPECT_TRUE(Enabled(page, CAppealDecisionPage::IdDelete));
    // The host is marked modified, and no transaction stays open after the store.
    EXPECT_EQ(host.GetIsModified(), 1);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    // The exam of the result, found by test type, subject name and date.
    EXPECT_EQ(appeal->GetDecision()->GetExamID(), Scheme::LanguageExamID);

    // When the committee declines the appeal, the decision stays listed but both buttons lock. The
    // flag is cleared again before the delete steps.
    appeal->SetDeclinedByCommittee(1);
    page->UpdatePage(appeal);
    EXPECT_EQ(PageTest::List(page, CAppealDecisionPage::IdList)->GetItemCount(), 1);
    EXPECT_FALSE(Enabled(page, CAppealDecisionPage::IdAdd));
    EXPECT_FALSE(Enabled(page, CAppealDecisionPage::IdDelete));
    appeal->SetDeclinedByCommittee(0);

    // The queued No answers the confirmation box, so the row must survive. The Yes that follows
    // removes it and re-enables Add.
    notifier.Answer(IDNO);
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Удалить данные решения апелляционной комиссии?");
    EXPECT_EQ(Stored(), 1);
    notifier.Answer(IDYES);
    page->OnDelete();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(PageTest::List(page, CAppealDecisionPage::IdList)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(page, CAppealDecisionPage::IdAdd));

    // Of the type codes 1 to 5, only 2 activates the page.
    for (long type : {1L, 2L, 3L, 4L, 5L}) {
        appeal->SetAppealTypeCode(type);
        EXPECT_EQ(page->PageActive(), type == 2 ? 1 : 0) << type;
    }
}

TEST_F(DecisionPage, AResultWithoutItsExamStoresTheEmptyExamsId) {
    // Moving the result's exam date off the exam makes the lookup by type, subject and date find
    // nothing. The stored exam id then equals that of a default-constructed CExam.
    appeal->GetHumanTest()->SetExamDate("2026.06.11");
    Add(Page());
    ASSERT_EQ(Stored(), 1);
    EXPECT_EQ(appeal->GetDecision()->GetExamID(), SCHEME::CExam().GetExamID());
}

TEST_F(DecisionPage, StoreFailureRollsBackAndClearsTheDecision) {
    CAppealDecisionPage* page = Page();
    // A number longer than the stored column takes.
    Add(page, "12345678901234567890123456789012345");
    ASSERT_FALSE(notifier.Boxes().empty());
    // The failure shows an error box and leaves no trace. The in-memory decision is cleared, the
    // list is empty, the host is unmodified, no transaction is open and no row exists, which shows
    // the store ran in one rolled-back transaction.
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_TRUE(appeal->GetDecision()->GetAppealDecisionID().IsNull());
    EXPECT_TRUE(appeal->GetDecision()->GetDecisionNumber().IsEmpty());
    EXPECT_EQ(PageTest::List(page, CAppealDecisionPage::IdList)->GetItemCount(), 0);
    EXPECT_EQ(host.GetIsModified(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM dbo.ac_AppealDecisions WHERE AppealID = CAST(? AS uuid)",
                    appeal->GetAppealID().AsText()),
              0);
}

TEST_F(DecisionPage, DialogTextsLimitsAndReadOnly) {
    auto dialog = Dialog();
    // No decision date yet: the picker starts on today.
    EXPECT_EQ(Picker(dialog.get())->date(), QDate(2026, 7, 1));
    for (UINT id :
         {UINT(CAppealAddDecisionDlg::IdNumber), UINT(CAppealAddDecisionDlg::IdResponsible)}) {
        auto* edit = static_cast<QLineEdit*>(dialog->GetDlgItem(id));
        // Typing 120 characters leaves 100 in both the number and the chairman field, so each
        // field caps input at 100.
        QorTest::TypeText(edit, QString(120, QLatin1Char('7')));
        EXPECT_EQ(edit->text().size(), 100) << id;
    }
    struct Case {
        const char* number;
        const char* chairman;
        const char* refusal;
    };
    // clang-format off
    const Case cases[] = {
        {"",   "Петров", "Введите поле <Номер решения КК>."},
        {"12", "",       "Введите поле <Председатель КК>."},
        {"12", "Петров", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddDecisionDlg::IdNumber), c.number);
        QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddDecisionDlg::IdResponsible),
                                  c.chairman);
        const size_t boxes = notifier.Boxes().size();
        // UpdateData(TRUE) validates and copies the fields into appealDecision. On refusal it
        // returns FALSE and shows a box.
        EXPECT_EQ(dialog->UpdateData(TRUE), c.refusal ? FALSE : TRUE);
        EXPECT_EQ(notifier.Boxes().size() > boxes ? notifier.Boxes().back().text : CString(),
                  CString(c.refusal ? c.refusal : ""));
    }
    // After the last, accepted case the record holds the typed values, and its id is the appeal's
    // own id.
    EXPECT_EQ(dialog->appealDecision.DecisionNumber, "12");
    EXPECT_EQ(dialog->appealDecision.Responsible, "Петров");
    EXPECT_EQ(dialog->appealDecision.AppealDecisionID, appeal->GetAppealID());

    // Stored data shown read-only, without OK.
    appeal->GetDecision()->SetDecision("5-А", COleDateTime(2026, 6, 20, 0, 0, 0), "Иванов", 0);
    auto shown = Dialog(1);
    EXPECT_EQ(QorControl::GetWindowText(shown->GetDlgItem(CAppealAddDecisionDlg::IdNumber)), "5-А");
    EXPECT_EQ(QorControl::GetWindowText(shown->GetDlgItem(CAppealAddDecisionDlg::IdResponsible)),
              "Иванов");
    EXPECT_EQ(Picker(shown.get())->date(), QDate(2026, 6, 20));
    // In read-only mode the fields are disabled and OK is hidden, so the shown data can't be
    // submitted.
    EXPECT_FALSE(Picker(shown.get())->isEnabled());
    EXPECT_FALSE(shown->GetDlgItem(CAppealAddDecisionDlg::IdNumber)->isEnabled());
    EXPECT_TRUE(shown->GetDlgItem(IDOK)->isHidden());
}

TEST_F(DecisionPage, DecisionDateBetweenTheExamAndToday) {
    // The language exam was on 10.06.2026; today is 01.07.2026.
    struct Case {
        const char* examDate;
        QDate date;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"2026.06.10", QDate(2026, 7, 1),   true},
        {"2026.06.10", QDate(2026, 7, 2),   false},
        {"2026.06.10", QDate(2026, 6, 10),  true},
        {"2026.06.10", QDate(2026, 6, 9),   false},
        {"",           QDate(2025, 1, 1),   true},
        {"неизвестно", QDate(2025, 1, 1),   true},
        {"неизвестно", QDate(2027, 1, 1),   false},
    };
    // clang-format on
    for (const Case& c : cases) {
        appeal->GetHumanTest()->SetExamDate(c.examDate);
        // A new dialog per case, with number and chairman filled, so that only the date can cause
        // a refusal.
        auto dialog = Dialog();
        QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddDecisionDlg::IdNumber), "1");
        QorControl::SetWindowText(dialog->GetDlgItem(CAppealAddDecisionDlg::IdResponsible), "П");
        Picker(dialog.get())->setDate(c.date);
        const size_t boxes = notifier.Boxes().size();
        EXPECT_EQ(dialog->UpdateData(TRUE), c.accepted ? TRUE : FALSE)
            << c.examDate << " " << c.date.toString().toStdString();
        EXPECT_EQ(notifier.Boxes().size() > boxes ? notifier.Boxes().back().text : CString(),
                  CString(c.accepted ? "" : "Введите корректную дату решения КК."));
    }
}

}  // namespace
}  // namespace DecisionPageTest
