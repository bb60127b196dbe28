/*
 * Shows the experts assigned to an appeal's conflict commission in a report beside Add, Remove and
 * Process buttons; Process is always hidden. The appeal type picks the columns: types 1, 3 and 4
 * drop the protocol number and date, and type 2 drops the three name columns. LoadDataCC fills
 * experts from the database and UpdateCCReport redraws the list from that array. Adding through
 * CExpertSelectDlg and removing each change the database, call ChangeStored, then reload and
 * redraw.
 */
#include "CConflictComissionPage.h"

#include <QGridLayout>
#include <QPushButton>

#include "CAppeal.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CExpertSelectDlg.h"
#include "CReportCtrl.h"
#include "DialogItems.h"
#include "ExpertStatements.h"
#include "RecordLoading.h"

using QorControl::ToQt;

CConflictComissionPage::CConflictComissionPage(SCHEME::CScheme* scheme,
                                               RBD::CRegionArray* regionArray,
                                               CConnectionDB* connection, int readOnly,
                                               const CAppeal* appeal, QWidget* parent)
    : CAppealDataPage(scheme, regionArray, connection, readOnly, parent), pageAppeal(appeal) {
    // The list spans rows 0 to 3 of column 0 and the buttons are stacked in column 1; stretching
    // row 3 keeps the buttons at the top. Each click calls its handler through the member pointer
    // in the table.
    auto* grid = new QGridLayout(this);
    list = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(list, IdList);
    grid->addWidget(list, 0, 0, 4, 1);
    // clang-format off
    const struct { const char* text; UINT id; void (CConflictComissionPage::*handler)(); } buttons[] = {
        {"Добавить", IdAdd, &CConflictComissionPage::OnAddCC},
        {"Удалить", IdRemove, &CConflictComissionPage::OnRemoveCC},
        {"Обработать", IdProcess, &CConflictComissionPage::OnProcess},
    };
    // clang-format on
    int row = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(ToQt(b.text), this);
        QorControl::SetDlgCtrlID(button, b.id);
        grid->addWidget(button, row++, 1);
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, handler = b.handler] { (this->*handler)(); });
    }
    grid->setRowStretch(3, 1);
}

CConflictComissionPage::~CConflictComissionPage() = default;

BOOL CConflictComissionPage::OnInitDialog() {
    CAppealDataPage::OnInitDialog();
    // Without an appeal the type is 0 and both column groups are shown.
    const long type = pageAppeal ? pageAppeal->GetAppealTypeCode() : 0;
    if (type == 1 || type == 3 || type == 4)
        hideProtocol = 1;
    else if (type == 2)
        hideNames = 1;

    list->SetExtendedStyle(0x11A1);
    // The column index runs on, so with names hidden the protocol columns are 0 and 1.
    int column = 0;
    if (!hideNames) {
        for (const char* heading : {"Фамилия", "Имя", "Отчество"})
            list->InsertColumn(column++, heading, CReportCtrl::LVCFMT_LEFT, 150);
    }
    if (!hideProtocol) {
        for (const char* heading : {"Номер протокола", "Дата решения"})
            list->InsertColumn(column++, heading, CReportCtrl::LVCFMT_LEFT, 150);
    }
    // Adding and removing are allowed only when readOnly is 0.
    GetDlgItem(IdAdd)->setEnabled(readOnly == 0);
    GetDlgItem(IdRemove)->setEnabled(readOnly == 0);
    GetDlgItem(IdProcess)->setVisible(false);

    CString error;
    // A failed load shows the error and returns FALSE before any row is drawn.
    if (!LoadDataCC(&error)) {
        AppealFrame::ShowError(error);
        return FALSE;
    }
    UpdateCCReport();
    return TRUE;
}

int CConflictComissionPage::LoadDataCC(CString* error) {
    // A page made without its appeal has no rows.
    if (!pageAppeal) {
        experts = CAppealExpertArray();
        return 1;
    }
    return experts.LoadAppealExpertArray(pageAppeal->GetAppealID(), *connection, error);
}

void CConflictComissionPage::UpdateCCReport() {
    list->DeleteAllItems();
    for (const auto& expert : experts) {
        // Each row is inserted at the top, so the list shows experts in reverse of their array
        // order; item data holds the expert for OnRemoveCC.
        const int row = list->InsertItem(0, CString(), reinterpret_cast<DWORD_PTR>(expert.get()));
        int column = 0;
        if (!hideNames) {
            const CString name = expert->GetExpertName();
            // The name is cut at spaces into at most three columns: "A B C D" fills three and
            // drops D, while "A B" leaves the third blank. Tokenize sets start to -1 after the
            // last word, which ends the loop.
            int start = 0;
            for (CString word = name.Tokenize(" ", start); start >= 0 && column < 3;
                 word = name.Tokenize(" ", start))
                list->SetItemText(row, column++, word);
            // Fixing column at 3 puts the protocol columns after the name columns whatever the
            // word count.
            column = 3;
        }
        if (!hideProtocol) {
            list->SetItemText(row, column, expert->GetDecisionNumber());
            list->SetItemText(row, column + 1, expert->GetDecisionDate());
        }
    }
}

void CConflictComissionPage::OnAddCC() {
    // The appeal the dialog shows, or the page's own before the dialog handed one over.
    const CAppeal* current = appeal ? appeal : pageAppeal;
    if (!current)
        return;
    CDatabase& database = *connection;
    CString error;
    long count = 0;
    // One expert per appeal: a count of one or more for the appeal's region and id stops the
    // dialog from opening.
    if (!QorUseLoad::ReadLong(database, ExpertStatements::For(database.GetDialect()).countByRegion,
                              {CDatabaseParam(current->GetREGIONCODE()),
                               CDatabaseParam(current->GetAppealID().AsText())},
                              count, &error)) {
        AppealFrame::ShowError(error);
        return;
    }
    if (count >= 1) {
        AppealFrame::ShowNotice("Уже есть назначенный эксперт.");
        return;
    }
    CExpertSelectDlg dialog(this, connection, 2, 0);
    dialog.SetAppeal(current);
    if (dialog.DoModal() != IDOK)
        return;
    ChangeStored();
    if (!LoadDataCC(&error)) {
        AppealFrame::ShowError(error);
        return;
    }
    UpdateCCReport();
}

void CConflictComissionPage::OnRemoveCC() {
    const int row = list->GetSelectionMark();
    const auto* expert =
        row < 0 ? nullptr : reinterpret_cast<const CAppealExpert*>(list->GetItemData(row));
    if (!expert) {
        AppealFrame::ShowInfo(hideNames ? "Выберите протокол для удаления."
                                        : "Выберите эксперта для удаления.");
        return;
    }
    CDatabase& database = *connection;
    CString error;
    // The row is deleted by the region, appeal id and expert id of the selected expert.
    if (!QorUseLoad::Execute(
            database, ExpertStatements::For(database.GetDialect()).remove,
            {CDatabaseParam(expert->GetRegion()), CDatabaseParam(expert->GetAppealID().AsText()),
             CDatabaseParam(expert->GetExpertID().AsText())},
            &error)) {
        AppealFrame::ShowError(error);
        return;
    }
    ChangeStored();
    // The text is taken from expert before LoadDataCC reloads experts, the array that expert
    // points into.
    AppealFrame::ShowNotice(
        hideNames ? FormatWithText("Решение '%s' успешно удалено.", expert->GetDecisionNumber())
                  : FormatWithText("Эксперт '%s' успешно удален.", expert->GetExpertName()));
    if (!LoadDataCC(&error)) {
        AppealFrame::ShowError(error);
        return;
    }
    UpdateCCReport();
}
