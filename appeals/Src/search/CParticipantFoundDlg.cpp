/*
 * Shows the caller's `participants` in a single-selection report list, one row per participant
 * with its school, names and document. Each row's item data holds the participant's address. OK or
 * a double-click on a selected row stores that address in `chosen` and closes the dialog with
 * IDOK.
 */
#include "CParticipantFoundDlg.h"

#include <QVBoxLayout>

#include "CReportCtrl.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "SearchLayout.h"

using QorControl::ToQt;

CParticipantFoundDlg::CParticipantFoundDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Выбор найденного участника"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(list, IdList);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list, 1);
    QorControl::Search::AddOkCancel(this, layout, "Выбрать", "Отменить");
    QorControl::Search::ResizeInDialogUnits(this, 320, 220);
    // The handler ignores the clicked row and column and goes through the selection mark.
    list->SetDoubleClickHandler([this](int, int) { OnDblclkList(); });
}

CParticipantFoundDlg::~CParticipantFoundDlg() = default;

// OnInitDialog dereferences `participants`.
std::vector<AppealFrame::HostObject> CParticipantFoundDlg::RequiredObjects() const {
    return {{"participants", participants}};
}

CReportCtrl* CParticipantFoundDlg::List() const {
    return static_cast<CReportCtrl*>(GetDlgItem(IdList));
}

BOOL CParticipantFoundDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    CReportCtrl* list = List();
    list->SetExtendedStyle(CReportCtrl::LVS_EX_GRIDLINES | CReportCtrl::LVS_EX_FULLROWSELECT |
                           CReportCtrl::LVS_EX_FLATSB);
    // clang-format off
    const struct { const char* caption; int width; } columns[] = {
        {"Учреждение", 80}, {"Фамилия", 80}, {"Имя", 80}, {"Отчество", 80},
        {"Серия документа", 40}, {"Номер документа", 80},
    };
    // clang-format on
    int column = 0;
    for (const auto& c : columns)
        list->InsertColumn(column++, c.caption, CReportCtrl::LVCFMT_LEFT, c.width);
    // Row numbers follow the order of `participants`. Each row is inserted with empty text and
    // then filled by _UpdateItem.
    long row = 0;
    for (const auto& participant : *participants) {
        list->InsertItem(int(row), CString());
        _UpdateItem(row++, participant.get());
    }
    return TRUE;
}

// The item data set here is what OnOK reads back. The school column is left blank when the
// participant has no school.
void CParticipantFoundDlg::_UpdateItem(long row, const CParticipant* participant) {
    CReportCtrl* list = List();
    const int r = int(row);
    list->SetItemData(r, reinterpret_cast<DWORD_PTR>(participant));
    const RBD::CSchool* school = participant->GetSchool();
    list->SetItemText(r, 0, school ? school->ToString() : CString());
    list->SetItemText(r, 1, participant->GetSurname());
    list->SetItemText(r, 2, participant->GetName());
    list->SetItemText(r, 3, participant->GetSecondName());
    list->SetItemText(r, 4, participant->GetDocumentSeries());
    list->SetItemText(r, 5, participant->GetDocumentNumber());
}

void CParticipantFoundDlg::OnOK() {
    const int mark = List()->GetSelectionMark();
    // With no selection the mark is -1, so the message is shown and the dialog stays open.
    if (mark < 0) {
        AppealFrame::ShowInfo("Выберите участника.");
        return;
    }
    // The row's data is the participant this dialog put there, inside the caller's array.
    chosen = reinterpret_cast<CParticipant*>(List()->GetItemData(mark));
    EndDialog(IDOK);
}

void CParticipantFoundDlg::OnDblclkList() {
    // A double-click with nothing selected does nothing, so the message is not shown.
    if (List()->GetSelectionMark() < 0)
        return;
    OnOK();
}
