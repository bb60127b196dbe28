/*
 * Shows the variant change of an appeal, lets the user add one through CAppealAddVariantDlg or
 * delete it, and stores each change in a database transaction. The appeal holds one variant
 * object: the page lists it as a single row when it has an identifier, and enables Add or Delete
 * to match. OnAdd copies the dialog's result into that object and clears it again when storing
 * fails, so the page never shows an unsaved variant. The dialog fills the old code from the test,
 * offers the subject's variants as new codes and checks the entered codes on save.
 */
#include "CAppealVariantPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CSubject.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "PageLayout.h"

using QorControl::ToQt;

// ---- the page -------------------------------------------------------------------------------

CAppealVariantPage::CAppealVariantPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                       CConnectionDB* connection, int readOnly, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    // The shared helper builds the list and both buttons, and the handlers below reach them
    // through these members.
    const AppealPages::ListPageControls controls =
        AppealPages::MakeListPage(this, IdList, IdAdd, IdDelete);
    m_list = controls.list;
    m_add = controls.add;
    m_delete = controls.remove;
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

CAppealVariantPage::~CAppealVariantPage() = default;

BOOL CAppealVariantPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    m_list->SetExtendedStyle(CReportCtrl::LVS_EX_FULLROWSELECT | CReportCtrl::LVS_EX_GRIDLINES |
                             CReportCtrl::LVS_EX_FLATSB);
    // Two columns only: old and new variant codes.
    m_list->InsertColumn(0, "Старый вариант", CReportCtrl::LVCFMT_LEFT, 150);
    m_list->InsertColumn(1, "Новый вариант", CReportCtrl::LVCFMT_LEFT, 150);
    if (readOnly) {
        m_add->hide();
        m_delete->hide();
    }
    AppealPages::PlaceListPage(this, {m_list, m_add, m_delete}, readOnly);
    return TRUE;
}

void CAppealVariantPage::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    AppealPages::PlaceListPage(this, {m_list, m_add, m_delete}, readOnly);
}

// Variants can be changed only in appeals of type 1.
int CAppealVariantPage::PageActive() {
    return appeal && appeal->GetAppealTypeCode() == 1 ? 1 : 0;
}

CString CAppealVariantPage::PageName() {
    return "Измененный вариант";
}

void CAppealVariantPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    m_list->DeleteAllItems();
    if (!appeal)
        return;
    _smart_ptr_t<CAppealVariantData> variant = appeal->GetVariant();
    // A variant object without an identifier counts as absent. OnDelete and a failed OnAdd clear
    // the object back to that state.
    const bool present = variant && !variant->GetAppealVariantID().IsNull();
    if (present) {
        // Codes are shown with three zero-padded digits, for example 7 as "007".
        m_list->InsertItem(0,
                           FormatWithInt("%03d", static_cast<int>(variant->GetOldVariantCode())));
        m_list->SetItemText(0, 1,
                            FormatWithInt("%03d", static_cast<int>(variant->GetNewVariantCode())));
    }
    const bool declined = appeal->GetDeclinedByCommittee() != 0;
    // An appeal holds at most one variant change: Add works only while none is present and Delete
    // only while one is. An appeal the committee declined allows neither.
    m_add->setEnabled(!declined && !present);
    m_delete->setEnabled(!declined && present);
}

void CAppealVariantPage::OnAdd() {
    if (!appeal || !connection || !scheme || !regionArray)
        return;
    CAppealAddVariantDlg dialog(this);
    dialog.appeal = appeal;
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается новый вариант...", this);
    // The dialog's result overwrites the appeal's own variant object before storing.
    _smart_ptr_t<CAppealVariantData> variant = appeal->GetVariant();
    *variant = dialog.appealVariant;
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) ||
        !variant->InsertAppealVariantData(connection->GetConnection(), &error) ||
        !variant->InitAppealVariantData(*scheme, *regionArray, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Clears the object so the appeal again shows no variant after a failed insert,
        // initialisation or commit.
        variant->ClearAppealVariantData();
        notice.ErrorBox(error);
        return;
    }
    // Rebuilds the row and switches the buttons from Add to Delete.
    UpdatePage(appeal);
    notice.Close();
    ChangeStored();
}

void CAppealVariantPage::OnDelete() {
    if (!appeal || !connection)
        return;
    if (!AppealFrame::AskYesNo("Удалить апелляционные данные на вариант?", true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется вариант...", this);
    _smart_ptr_t<CAppealVariantData> variant = appeal->GetVariant();
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) ||
        !variant->DeleteAppealVariantData(connection->GetConnection(), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        notice.ErrorBox(error);
        return;
    }
    // The object is cleared only after the commit, so a failed delete keeps the variant listed.
    variant->ClearAppealVariantData();
    UpdatePage(appeal);
    notice.Close();
    ChangeStored();
}

// ---- the dialog -----------------------------------------------------------------------------

CAppealAddVariantDlg::CAppealAddVariantDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    // An editable combo box with NoInsert lets the user type a code without adding the typed text
    // to the list.
    setWindowTitle(ToQt("Добавление апелляционного варианта"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* oldVariant = new QLineEdit(this);
    auto* newVariant = new QComboBox(this);
    newVariant->setEditable(true);
    newVariant->setInsertPolicy(QComboBox::NoInsert);
    QorControl::SetDlgCtrlID(oldVariant, IdOldVariant);
    QorControl::SetDlgCtrlID(newVariant, IdNewVariant);
    form->addRow(ToQt("Старый вариант"), oldVariant);
    form->addRow(ToQt("Новый вариант"), newVariant);
    layout->addLayout(form);
    QorControl::Search::AddOkCancel(this, layout, "Добавить", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 188, 82);
}

CAppealAddVariantDlg::~CAppealAddVariantDlg() = default;

BOOL CAppealAddVariantDlg::OnInitDialog() {
    if (!appeal)
        return CAppealDialog::OnInitDialog();
    // The variant takes the appeal's region code and identifier, so the stored variant is keyed by
    // its appeal.
    appealVariant.REGIONCODE = appeal->GetREGIONCODE();
    appealVariant.AppealVariantID = appeal->GetAppealID();
    _smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest();
    // The old code is shown from the test, and DoDataExchange reads it back from this field on
    // save.
    if (humanTest)
        QorControl::SetWindowText(
            GetDlgItem(IdOldVariant),
            FormatWithInt("%03d", static_cast<int>(humanTest->GetVariantCode())));
    // The entries sorted by their texts, as the sorted combo box of the template keeps them.
    auto* combo = static_cast<QComboBox*>(GetDlgItem(IdNewVariant));
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    if (subject && subject->GetVariants())
        for (const _smart_ptr_t<SCHEME::CVariant>& variant : *subject->GetVariants())
            if (variant)
                combo->addItem(
                    ToQt(FormatWithInt("%03d", static_cast<int>(variant->GetVariantCode()))),
                    QVariant::fromValue(static_cast<qlonglong>(variant->GetVariantCode())));
    // Sorting by text matches numeric order for codes 0 to 999, because every entry has three
    // zero-padded digits.
    combo->model()->sort(0);
    // Selects the first code when there is one. Otherwise no item is selected.
    combo->setCurrentIndex(combo->count() ? 0 : -1);
    return TRUE;
}

void CAppealAddVariantDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    // Nothing is pushed to the controls. Only saving reads the fields and validates them.
    if (!pDX->m_bSaveAndValidate)
        return;
    int oldCode = static_cast<int>(appealVariant.OldVariantCode);
    int newCode = static_cast<int>(appealVariant.NewVariantCode);
    // Both fields are read as integers through int copies of the long codes, so "007" gives 7.
    DDX_Text(pDX, IdOldVariant, oldCode);
    DDX_Text(pDX, IdNewVariant, newCode);
    appealVariant.OldVariantCode = oldCode;
    appealVariant.NewVariantCode = newCode;
    _CheckOldVariantCode(pDX, appealVariant.OldVariantCode);
    _CheckNewVariantCode(pDX, appealVariant.NewVariantCode);
}

// The old code is not checked: it was filled from the test.
void CAppealAddVariantDlg::_CheckOldVariantCode(CDataExchange*, long) {}

void CAppealAddVariantDlg::_CheckNewVariantCode(CDataExchange* pDX, long code) {
    if (!pDX->m_bSaveAndValidate)
        return;
    // For example, an old code of 12 rejects a new code of 12.
    if (code == appealVariant.OldVariantCode)
        AppealFrame::FailCheck(pDX, IdNewVariant,
                               "Новый номер варианта должен отличаться от старого.",
                               MB_ICONINFORMATION);
    _smart_ptr_t<CHumanTest> humanTest =
        appeal ? appeal->GetHumanTest() : _smart_ptr_t<CHumanTest>();
    const SCHEME::CSubject* subject = humanTest ? humanTest->GetSubject() : nullptr;
    // The new code must be one of the subject's variants, so an appeal without a test or subject
    // fails this check.
    if (!subject || !subject->GetVariants() || !subject->GetVariants()->GetByCode(code))
        AppealFrame::FailCheck(pDX, IdNewVariant, "Введите существующий номер варианта.",
                               MB_ICONINFORMATION);
}
