/*
 * Shows an appeal's committee decision as a one-row list with add and delete buttons, and supplies
 * the dialog that collects a new decision. The page is active only for appeals of type code 2.
 * UpdatePage fills the list from the appeal's decision object, and enables add or delete depending
 * on whether a decision is stored and whether the committee declined the appeal. OnAdd runs
 * CAppealAddDecisionDlg, whose DoDataExchange validates the number, date and chairman and gathers
 * them into appealDecision; OnAdd then copies that into the appeal's decision and inserts it
 * inside a transaction. OnDelete removes the decision the same way after a confirmation, and both
 * report the outcome through ChangeStored or ChangedElsewhere.
 */
#include "CAppealDecisionPage.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CExam.h"
#include "CExamArray.h"
#include "CHumanTest.h"
#include "CReportCtrl.h"
#include "CScheme.h"
#include "CSubject.h"
#include "PageLayout.h"

using QorControl::ToQt;

namespace {

bool DecisionHasDate(const COleDateTime& date) {
    // A zero COleDateTime falls in 1899, so it counts as no date, as does any status other than
    // valid.
    return date.GetStatus() == COleDateTime::valid && date.GetYear() > 1900;
}

QDate ToQDate(const COleDateTime& date) {
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay());
}

/// The exam date of a result as the register or the scheme writes it; invalid when it reads as
/// no date.
QDate ExamDate(const CString& text) {
    // Only the first ten characters are parsed, so a time part after a yyyy-MM-dd date is dropped.
    // The text is read as Latin-1.
    const QString date = QString::fromLatin1(text.Left(10).GetString());
    // The formats are tried in order and the first valid parse wins. Text that matches none yields
    // an invalid QDate, which the date check treats as no exam date.
    for (const char* format : {"yyyy.MM.dd", "yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate parsed = QDate::fromString(date, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return QDate();
}

}  // namespace

// ---- the page -------------------------------------------------------------------------------

CAppealDecisionPage::CAppealDecisionPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                         CConnectionDB* connection, int readOnly, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent) {
    // MakeListPage creates the list and both buttons under the given IDs. The page keeps pointers
    // to them for later layout and enabling.
    const AppealPages::ListPageControls controls =
        AppealPages::MakeListPage(this, IdList, IdAdd, IdDelete);
    list = controls.list;
    m_add = controls.add;
    m_delete = controls.remove;
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

CAppealDecisionPage::~CAppealDecisionPage() = default;

BOOL CAppealDecisionPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_FULLROWSELECT | CReportCtrl::LVS_EX_GRIDLINES |
                           CReportCtrl::LVS_EX_FLATSB);
    list->InsertColumn(0, "Номер решения КК", CReportCtrl::LVCFMT_LEFT, 100);
    list->InsertColumn(1, "Дата решения КК", CReportCtrl::LVCFMT_LEFT, 100);
    list->InsertColumn(2, "Ответственный", CReportCtrl::LVCFMT_LEFT, 160);
    // In read-only mode the buttons are hidden, and PlaceListPage receives readOnly so it can lay
    // out the page accordingly.
    if (readOnly) {
        m_add->hide();
        m_delete->hide();
    }
    AppealPages::PlaceListPage(this, {list, m_add, m_delete}, readOnly);
    return TRUE;
}

void CAppealDecisionPage::resizeEvent(QResizeEvent* event) {
    CAppealDataPage::resizeEvent(event);
    // Placing the controls again after the base handles the resize keeps the list and buttons
    // fitted to the new size.
    AppealPages::PlaceListPage(this, {list, m_add, m_delete}, readOnly);
}

int CAppealDecisionPage::PageActive() {
    return appeal && appeal->GetAppealTypeCode() == 2 ? 1 : 0;
}

CString CAppealDecisionPage::PageName() {
    return "Решение апелляционной комиссии";
}

void CAppealDecisionPage::UpdatePage(const CAppeal* appeal) {
    CAppealDataPage::UpdatePage(appeal);
    // The list is cleared first, so a missing appeal or decision leaves it empty.
    list->DeleteAllItems();
    if (!appeal)
        return;
    _smart_ptr_t<CAppealDecisionData> decision = appeal->GetDecision();
    // A decision object whose ID is null counts as not stored.
    const bool present = decision && !decision->GetAppealDecisionID().IsNull();
    if (present) {
        list->InsertItem(0, decision->GetDecisionNumber());
        list->SetItemText(0, 1, decision->GetDecisionDate().Format("%d.%m.%Y"));
        list->SetItemText(0, 2, decision->GetResponsible());
    }
    const bool declined = appeal->GetDeclinedByCommittee() != 0;
    // Once the committee has declined the appeal, both buttons are disabled. Otherwise add is
    // offered only when no decision is stored, and delete only when one is.
    m_add->setEnabled(!declined && !present);
    m_delete->setEnabled(!declined && present);
}

void CAppealDecisionPage::OnAdd() {
    // The connection is needed for the insert. The scheme is needed for the exam lookup and,
    // together with regionArray, for initialising the decision.
    if (!appeal || !connection || !scheme || !regionArray)
        return;
    CAppealAddDecisionDlg dialog(this);
    dialog.appeal = appeal;
    if (dialog.DoModal() != IDOK)
        return;
    AppealFrame::CWaitNotice notice("Создается решение апелляционной комиссии...", this);
    // The exam of the result; one the scheme lacks gives the empty exam's ID.
    _smart_ptr_t<SCHEME::CExam> exam;
    if (_smart_ptr_t<CHumanTest> humanTest = appeal->GetHumanTest())
        if (humanTest->GetSubject() && scheme->GetExams())
            exam = scheme->GetExams()->GetByNameAndDate(humanTest->GetTestTypeCode(),
                                                        humanTest->GetSubject()->GetSubjectName(),
                                                        humanTest->GetExamDate());
    // If there is no human test, no subject or no exam list, or the lookup finds no exam, the ID
    // of a default-constructed exam is stored.
    dialog.appealDecision.ExamID = exam ? exam->GetExamID() : SCHEME::CExam().GetExamID();
    // The dialog's values overwrite the appeal's own decision object before the insert, which is
    // why a failure below must clear it again.
    _smart_ptr_t<CAppealDecisionData> decision = appeal->GetDecision();
    *decision = dialog.appealDecision;
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    // The || chain stops at the first failing step and leaves that step's message in error.
    // Initialisation runs before commit, so its failure also rolls back the insert.
    if (!transaction.Begin(&error) ||
        !decision->InsertAppealDecisionData(connection->GetConnection(), &error) ||
        !decision->InitAppealDecisionData(*scheme, *regionArray, &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Clearing keeps a decision that was not stored from showing on the page.
        decision->ClearAppealDecisionData();
        // The commit's outcome may be unknown, or another station changed the appeal: the
        // page shows what is stored.
        ChangedElsewhere();
        notice.ErrorBox(error);
        return;
    }
    // Refreshing shows the new row, turns add off and turns delete on.
    UpdatePage(appeal);
    notice.Close();
    ChangeStored();
}

void CAppealDecisionPage::OnDelete() {
    if (!appeal || !connection)
        return;
    if (!AppealFrame::AskYesNo("Удалить данные решения апелляционной комиссии?", true))
        return;
    AppealFrame::CWaitNotice notice("Удаляется решение апелляционной комиссии...", this);
    _smart_ptr_t<CAppealDecisionData> decision = appeal->GetDecision();
    AppealFrame::CTransactionScope transaction(*connection);
    CString error;
    if (!transaction.Begin(&error) ||
        !decision->DeleteAppealDecisionData(connection->GetConnection(), &error) ||
        !transaction.Commit(&error)) {
        transaction.Rollback();
        // Another station deleted the decision, or the commit's outcome is unknown.
        ChangedElsewhere();
        notice.ErrorBox(error);
        return;
    }
    // The in-memory decision is cleared only after the commit succeeds. It is cleared before
    // UpdatePage, so the list empties and add is enabled again.
    decision->ClearAppealDecisionData();
    UpdatePage(appeal);
    notice.Close();
    ChangeStored();
}

// ---- the dialog -----------------------------------------------------------------------------

CAppealAddDecisionDlg::CAppealAddDecisionDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Добавление данных решения КК"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* number = new QLineEdit(this);
    auto* date = new QDateEdit(this);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto* chairman = new QLineEdit(this);
    // The hidden edit only carries IdHidden and is never added to the form.
    auto* hidden = new QLineEdit(this);
    hidden->hide();
    QorControl::SetDlgCtrlID(number, IdNumber);
    QorControl::SetDlgCtrlID(date, IdDate);
    QorControl::SetDlgCtrlID(chairman, IdResponsible);
    QorControl::SetDlgCtrlID(hidden, IdHidden);
    form->addRow(ToQt("Номер решения КК"), number);
    form->addRow(ToQt("Дата решения КК"), date);
    form->addRow(ToQt("Председатель КК"), chairman);
    layout->addLayout(form);
    QorControl::Search::AddOkCancel(this, layout, "Добавить", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 293, 97);
}

CAppealAddDecisionDlg::~CAppealAddDecisionDlg() = default;

BOOL CAppealAddDecisionDlg::OnInitDialog() {
    auto* number = static_cast<QLineEdit*>(GetDlgItem(IdNumber));
    auto* chairman = static_cast<QLineEdit*>(GetDlgItem(IdResponsible));
    auto* date = static_cast<QDateEdit*>(GetDlgItem(IdDate));
    number->setMaxLength(100);
    chairman->setMaxLength(100);
    // Today is the default, replaced below when the stored decision has a date.
    date->setDate(today());
    if (appeal) {
        appealDecision.REGIONCODE = appeal->GetREGIONCODE();
        // The decision takes the appeal's ID as its own ID, along with the appeal's region code.
        appealDecision.AppealDecisionID = appeal->GetAppealID();
        if (_smart_ptr_t<CAppealDecisionData> decision = appeal->GetDecision()) {
            QorControl::SetWindowText(number, decision->GetDecisionNumber());
            QorControl::SetWindowText(chairman, decision->GetResponsible());
            // An appeal without a decision date starts on today's.
            if (DecisionHasDate(decision->GetDecisionDate()))
                date->setDate(ToQDate(decision->GetDecisionDate()));
        }
    }
    // A read-only dialog still shows the values, but disables editing and hides the OK button.
    for (QWidget* control : {static_cast<QWidget*>(number), static_cast<QWidget*>(date),
                             static_cast<QWidget*>(chairman)})
        control->setEnabled(readOnly == 0);
    GetDlgItem(IDOK)->setVisible(readOnly == 0);
    return TRUE;
}

void CAppealAddDecisionDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    auto* date = static_cast<QDateEdit*>(GetDlgItem(IdDate));
    DDX_Text(pDX, IdNumber, decisionNumber);
    _CheckDecisionNumber(pDX, decisionNumber);
    // When saving, the picked date becomes decisionDate at midnight. When loading, the picker
    // changes only if decisionDate holds a real date; otherwise it keeps the date set in
    // OnInitDialog.
    if (pDX->m_bSaveAndValidate) {
        const QDate picked = date->date();
        decisionDate = COleDateTime(picked.year(), picked.month(), picked.day(), 0, 0, 0);
    } else if (DecisionHasDate(decisionDate)) {
        date->setDate(ToQDate(decisionDate));
    }
    _CheckDecisionDate(pDX, decisionDate);
    DDX_Text(pDX, IdResponsible, responsible);
    _CheckResponsible(pDX, responsible);
    // appealDecision is refreshed in both directions of the exchange, and OnAdd reads it after
    // DoModal returns.
    appealDecision.DecisionNumber = decisionNumber;
    appealDecision.DecisionDate = decisionDate;
    appealDecision.Responsible = responsible;
}

void CAppealAddDecisionDlg::_CheckDecisionNumber(CDataExchange* pDX, CString number) {
    // Checks act only when saving; an empty number is reported on the number field.
    if (pDX->m_bSaveAndValidate && number.IsEmpty())
        AppealFrame::FailCheck(pDX, IdNumber, "Введите поле <Номер решения КК>.",
                               MB_ICONINFORMATION);
}

void CAppealAddDecisionDlg::_CheckDecisionDate(CDataExchange* pDX, COleDateTime date) {
    if (!pDX->m_bSaveAndValidate)
        return;
    // A decision comes after the exam and not after today.
    bool plausible = DecisionHasDate(date) && ToQDate(date).isValid() && ToQDate(date) <= today();
    // The exam-date limit applies only when the appeal has a human test whose date parses. For
    // example, a decision dated on the exam day passes, while one dated the day before fails, as
    // does any date after today.
    if (plausible && appeal && appeal->GetHumanTest()) {
        const QDate exam = ExamDate(appeal->GetHumanTest()->GetExamDate());
        plausible = !exam.isValid() || ToQDate(date) >= exam;
    }
    if (!plausible)
        AppealFrame::FailCheck(pDX, IdDate, "Введите корректную дату решения КК.",
                               MB_ICONINFORMATION);
}

void CAppealAddDecisionDlg::_CheckResponsible(CDataExchange* pDX, CString text) {
    // The chairman's name follows the same rule as the number: it may not be empty when saving.
    if (pDX->m_bSaveAndValidate && text.IsEmpty())
        AppealFrame::FailCheck(pDX, IdResponsible, "Введите поле <Председатель КК>.",
                               MB_ICONINFORMATION);
}
