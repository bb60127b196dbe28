// The variant change page and its add-dialog on appeals loaded from the test server.
#include <gtest/gtest.h>

#include <QComboBox>

#include "CAppealVariantPage.h"
#include "CSubject.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "NextModal.h"
#include "PageFixture.h"

namespace VariantPageTest {
namespace {

namespace Scheme = AppealTest::AppealScheme;
using PageTest::Column;

// Each test gets an appeal on its result for the language exam, whose own variant the tests read
// as 506, and a variant 7 added to that exam's subject, so the add dialog has a valid new variant
// to offer.
class VariantPage : public PageTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        appeal = Appeal(AppealUtils::AppealOnResult, Scheme::LanguageExamID);
        ASSERT_TRUE(appeal);
        // A second variant of the language, numbered below 100.
        auto* subject = const_cast<SCHEME::CSubject*>(appeal->GetHumanTest()->GetSubject());
        // GetSubject hands out a const pointer. The cast lets the variant be added to the very
        // subject that the page and the dialog read, so the dialog lists it.
        _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
        variant->SetVariantCode(7);
        subject->GetVariants()->Add(variant);
    }

    // The page is built on the fixture's scheme, result register and connection. It is handed to
    // the host as a unique_ptr and shown bound to the appeal, and the host's page is returned.
    CAppealVariantPage* Page(int readOnly = 0) {
        return host.Show(std::make_unique<CAppealVariantPage>(scheme.get(), &results->Register(),
                                                              connection.get(), readOnly),
                         CAppealVariantPage::IDD, appeal);
    }
    static bool Enabled(QWidget* page, UINT id) {
        return QorControl::GetDlgItem(page, id)->isEnabled();
    }
    // Counts the rows that record this appeal's change from 506 to 7. The ID goes in as text and
    // is cast to uuid in the query. The count is 1 after a stored add and 0 after a delete or a
    // failed add.
    long Stored() {
        return Count(
            "SELECT COUNT(*) FROM dbo.ac_AppealVariants WHERE AppealFK = CAST(? AS uuid)"
            " AND OldVariantCode = 506 AND NewVariantCode = 7",
            appeal->GetAppealID().AsText());
    }
    /// Runs the page's add with the new variant typed into the dialog.
    void Add(CAppealVariantPage* page, const char* code) {
        // The handler must be registered before OnAdd, because OnAdd opens the dialog modally. It
        // types the code into the new-variant field and presses OK. The lambda keeps only the
        // pointer, so code must outlive the call.
        QorTest::OnNextModal([code](QDialog& dialog) {
            QorControl::SetWindowText(
                QorControl::GetDlgItem(&dialog, CAppealAddVariantDlg::IdNewVariant), code);
            PageTest::ClickOk(&dialog);
        });
        page->OnAdd();
    }

    PageTest::Host host;
    CAppeal* appeal = nullptr;
};

// With no change stored, the list is empty, Add is on and Delete is off. The change below is
// written straight into the appeal without storing it, and it shows as one row with the new code
// padded to three digits: 7 reads "007".
TEST_F(VariantPage, RowAndButtonsByChangeAndDeclinedFlag) {
    CAppealVariantPage* page = Page();
    EXPECT_EQ(page->PageName(), "Измененный вариант");
    EXPECT_EQ(PageTest::List(page, CAppealVariantPage::IdList)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(page, CAppealVariantPage::IdAdd));
    EXPECT_FALSE(Enabled(page, CAppealVariantPage::IdDelete));

    APPEALVARIANT change;
    change.REGIONCODE = appeal->GetREGIONCODE();
    change.AppealVariantID = CGuid::New();
    change.OldVariantCode = 506;
    change.NewVariantCode = 7;
    *appeal->GetVariant() = change;
    struct Case {
        int declined;
        bool add, remove;
    };
    // Declined 0 leaves only Delete on, and declined 1 turns both buttons off. The last case
    // leaves the flag at 1, which is why Add stays off below once the change is cleared.
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}}) {
        appeal->SetDeclinedByCommittee(c.declined);
        page->UpdatePage(appeal);
        EXPECT_EQ(Column(page, CAppealVariantPage::IdList, 0), std::vector<CString>{"506"});
        EXPECT_EQ(Column(page, CAppealVariantPage::IdList, 1), std::vector<CString>{"007"});
        EXPECT_EQ(Enabled(page, CAppealVariantPage::IdAdd), c.add) << c.declined;
        EXPECT_EQ(Enabled(page, CAppealVariantPage::IdDelete), c.remove) << c.declined;
    }
    appeal->GetVariant()->ClearAppealVariantData();
    page->UpdatePage(appeal);
    EXPECT_FALSE(Enabled(page, CAppealVariantPage::IdAdd));

    // PageActive is 1 only for appeal type 1 among types 1 to 5.
    for (long type : {1L, 2L, 3L, 4L, 5L}) {
        appeal->SetAppealTypeCode(type);
        EXPECT_EQ(page->PageActive(), type == 1 ? 1 : 0) << type;
    }
}

TEST_F(VariantPage, DialogOffersTheSubjectsVariantsAndRefusesOthers) {
    struct Case {
        const char* typed;
        const char* refusal;
    };
    // clang-format off
    const Case cases[] = {
        {"506", "Новый номер варианта должен отличаться от старого."},
        {"777", "Введите существующий номер варианта."},
        {"7",   nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts a fresh dialog. The old-variant field shows 506, and the combo lists
        // exactly the subject's two variants, 007 then 506. Typing 506 is refused as unchanged,
        // 777 is refused as unknown, and 7 passes without a box.
        CAppealAddVariantDlg dialog;
        dialog.appeal = appeal;
        dialog.InitDialog();
        EXPECT_EQ(QorControl::GetWindowText(dialog.GetDlgItem(CAppealAddVariantDlg::IdOldVariant)),
                  "506");
        auto* combo =
            static_cast<QComboBox*>(dialog.GetDlgItem(CAppealAddVariantDlg::IdNewVariant));
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(QorControl::FromQt(combo->itemText(0)), "007");
        EXPECT_EQ(QorControl::FromQt(combo->itemText(1)), "506");
        QorControl::SetWindowText(combo, c.typed);
        // The box count is taken first, so only a box raised by this UpdateData counts. With no
        // new box, shown stays empty and must match the empty expectation.
        const size_t boxes = notifier.Boxes().size();
        EXPECT_EQ(dialog.UpdateData(TRUE), c.refusal ? FALSE : TRUE) << c.typed;
        const CString shown =
            notifier.Boxes().size() > boxes ? notifier.Boxes().back().text : CString();
        EXPECT_EQ(shown, CString(c.refusal ? c.refusal : "")) << c.typed;
    }
}

TEST_F(VariantPage, AddAndDeleteEachInOneTransaction) {
    // Adding 7 stores one row, shows 007, marks the host modified and leaves no transaction open.
    CAppealVariantPage* page = Page();
    Add(page, "7");
    ASSERT_EQ(Stored(), 1);
    EXPECT_EQ(Column(page, CAppealVariantPage::IdList, 1), std::vector<CString>{"007"});
    EXPECT_EQ(host.GetIsModified(), 1);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);

    // Answering No to the confirmation keeps the row. Answering Yes removes it, clears the
    // variant's ID, empties the list and turns Add back on.
    notifier.Answer(IDNO);
    page->OnDelete();
    EXPECT_EQ(notifier.Boxes().back().text, "Удалить апелляционные данные на вариант?");
    EXPECT_EQ(Stored(), 1);
    notifier.Answer(IDYES);
    page->OnDelete();
    EXPECT_EQ(Stored(), 0);
    EXPECT_TRUE(appeal->GetVariant()->GetAppealVariantID().IsNull());
    EXPECT_EQ(PageTest::List(page, CAppealVariantPage::IdList)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(page, CAppealVariantPage::IdAdd));
}

TEST_F(VariantPage, StoreFailureRollsBackAndClearsTheVariant) {
    CAppealVariantPage* page = Page();
    // An appeal that is not stored: the change has nothing to belong to.
    const CGuid stored = appeal->GetAppealID();
    // A fresh ID that no stored appeal has makes the insert fail. The real ID is put back right
    // after Add, so Stored() queries the real appeal.
    appeal->SetAppealID(CGuid::New());
    Add(page, "7");
    appeal->SetAppealID(stored);
    ASSERT_FALSE(notifier.Boxes().empty());
    // The box type combines the button and icon flags, so only the error-icon bits are compared.
    EXPECT_EQ(notifier.Boxes().back().type & MB_ICONERROR, UINT(MB_ICONERROR));
    // A failed add leaves nothing behind: the ID and new code are cleared, the list is empty, Add
    // is on, the host is unmodified, no transaction is open and no row is stored.
    EXPECT_TRUE(appeal->GetVariant()->GetAppealVariantID().IsNull());
    EXPECT_EQ(appeal->GetVariant()->GetNewVariantCode(), 0);
    EXPECT_EQ(PageTest::List(page, CAppealVariantPage::IdList)->GetItemCount(), 0);
    EXPECT_TRUE(Enabled(page, CAppealVariantPage::IdAdd));
    EXPECT_EQ(host.GetIsModified(), 0);
    EXPECT_EQ(connection->GetTransactionsCount(), 0);
    EXPECT_EQ(Stored(), 0);
}

}  // namespace
}  // namespace VariantPageTest
